#include <QDockWidget>
#include <QItemSelectionModel>
#include <QToolButton>

#include "app/MainForm.h"
#include "search/ListFilterModel.h"
#include "view/GamePanel.h"
#include "view/ReplayListView.h"
#include "view/TextCodec.h"

namespace tallowin {
namespace {

// What the panel was asked to show when no row is current: no file name is this.
const std::string kNoRow(1, '\0');

}  // namespace

// The Game panel: how the game of the current row went, read from its replay when shown.
// Nothing of it goes into the catalogue.

void TMainForm::BuildGamePanel() {
    GameDock = new QDockWidget(QStringLiteral("Game"), this);
    GameDock->setObjectName(QStringLiteral("GameDock"));  // its place is saved by this name
    GameDock->setAllowedAreas(Qt::BottomDockWidgetArea | Qt::TopDockWidgetArea |
                              Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    Game = new GamePanel(GameDock);
    GameDock->setWidget(Game);
    addDockWidget(Qt::BottomDockWidgetArea, GameDock);
    GameDock->hide();  // until the user opens it; a later start shows it as it was left

    GamePanelBtn->setCheckable(true);
    connect(GameDock->toggleViewAction(), &QAction::toggled, GamePanelBtn,
            &QToolButton::setChecked);
    // Shown again, from the button, the key or its own title bar: the current row may have
    // changed meanwhile.
    connect(GameDock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible) ShowCurrentGame();
    });
    connect(ReplayList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TMainForm::ShowCurrentGame);
}

void TMainForm::GamePanelBtnClick() {
    Guarded([this] {
        GameDock->setVisible(GameDock->isHidden());
        GamePanelBtn->setChecked(!GameDock->isHidden());
    });
}

void TMainForm::ShowCurrentGame() {
    if (!Game || !ReplayList || !Filter) return;
    if (GameDock->isHidden()) {
        panelReplay_.reset();  // read again when shown: the file may have changed
        return;
    }
    Guarded([this] {
        const std::optional<std::size_t> row = CurrentRow();
        if (!row) {
            if (panelReplay_ == kNoRow) return;
            panelReplay_ = kNoRow;
            Game->ShowNothing();
            return;
        }
        const std::string& path = catalogue_.Entry(*row).FileName;
        if (panelReplay_ == path) return;
        panelReplay_ = path;
        Game->ShowReplay(path, texts_->CodePage());
    });
}

}  // namespace tallowin
