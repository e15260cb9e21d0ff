#include <QAction>
#include <QMenu>
#include <QToolButton>

#include "app/MainForm.h"
#include "view/ReplayListView.h"

namespace tallowin {

// The list's menu: what can be done with the rows under the pointer, the toolbar's commands for
// them beside those that have no button (the toolbar has no room left).

void TMainForm::BuildListMenu() {
    ListMenu = new QMenu(ReplayList);
    ListMenu->setObjectName(QStringLiteral("ListMenu"));
    const auto add = [this](const QString& text, QKeySequence key, void (TMainForm::*handler)()) {
        QAction* action = ListMenu->addAction(text, this, handler);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetShortcut);  // the list's key handler acts on keys
        return action;
    };
    add(QStringLiteral("&Properties"), QKeySequence(Qt::Key_Return),
        &TMainForm::PropertiesBtnClick);
    add(QStringLiteral("&Explore folder"), QKeySequence(Qt::CTRL | Qt::Key_E),
        &TMainForm::ExploreBtnClick);
    add(QStringLiteral("&Watch replay"), QKeySequence(Qt::CTRL | Qt::Key_W),
        &TMainForm::WatchBtnClick);
    add(QStringLiteral("Read game &facts again"), {}, &TMainForm::ReadFactsBtnClick);
    ListMenu->addSeparator();
    RenameFilesAction = add(QStringLiteral("&Rename and sort files..."), QKeySequence(Qt::Key_F2),
                            &TMainForm::RenameFilesClick);
    UndoRenameAction =
        add(QStringLiteral("&Undo the last rename batch..."), {}, &TMainForm::UndoRenameClick);
    ListMenu->addSeparator();
    add(QStringLiteral("&Delete"), QKeySequence(Qt::Key_Delete), &TMainForm::DeleteBtnClick);
    add(QStringLiteral("Delete &File"), {}, &TMainForm::DeleteFileBtnClick);

    ReplayList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ReplayList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The commands for rows are there when their buttons are.
        const QList<QAction*> actions = ListMenu->actions();
        actions[0]->setEnabled(PropertiesBtn->isEnabled());
        actions[1]->setEnabled(ExploreBtn->isEnabled());
        actions[2]->setEnabled(WatchBtn->isEnabled());
        actions[3]->setEnabled(ReadFactsBtn->isEnabled());
        ListMenu->popup(ReplayList->viewport()->mapToGlobal(at));
    });
}

}  // namespace tallowin
