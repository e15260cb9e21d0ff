#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>

#include "app/MainForm.h"
#include "catalogue/DateTime.h"
#include "platform/LocalClock.h"
#include "search/FilterField.h"
#include "search/ListFilterModel.h"
#include "view/ReplayListModel.h"
#include "view/ReplayListView.h"

namespace tallowin {
namespace {

// "/" in the list goes to the filter, as in browsers and mail readers; typed in the field it
// stays a character (paths hold it).
class SlashToFilter final : public QObject {
public:
    SlashToFilter(QObject* parent, FilterField& field) : QObject(parent), field_(field) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->text() == QLatin1String("/")) {
            field_.setFocus(Qt::ShortcutFocusReason);
            field_.selectAll();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    FilterField& field_;
};

QString Count(std::size_t n) {
    // Grouped by thousands whatever the desktop's language, as "4,210".
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(static_cast<qulonglong>(n));
}

}  // namespace

void TMainForm::BuildFilter() {
    Filter = new ListFilterModel(*model_, this);
    FilterDecodesAsShown();
    ReplayList->setModel(Filter);

    auto* gap = new QWidget(ToolBar);
    gap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    ToolBar->addWidget(gap);
    FilterBox = new FilterField(ToolBar);
    ToolBar->addWidget(FilterBox);
    connect(FilterBox, &FilterField::filterChanged, this, &TMainForm::FilterChanged);
    connect(FilterBox, &FilterField::left, this, [this] { ReplayList->setFocus(); });
    auto* focusFilter = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), this);
    connect(focusFilter, &QShortcut::activated, this, [this] {
        FilterBox->setFocus(Qt::ShortcutFocusReason);
        FilterBox->selectAll();
    });
    ReplayList->installEventFilter(new SlashToFilter(this, *FilterBox));

    FilterCount = new QLabel(this);
    FilterCount->setObjectName(QStringLiteral("FilterCount"));
    FilterCount->hide();
    statusBar()->addPermanentWidget(FilterCount);
    // Rows the filter hides change the total without changing the rows shown.
    for (const QAbstractItemModel* rows : {static_cast<QAbstractItemModel*>(model_),
                                           static_cast<QAbstractItemModel*>(Filter)}) {
        connect(rows, &QAbstractItemModel::rowsInserted, this, &TMainForm::ShowFilterCount);
        connect(rows, &QAbstractItemModel::rowsRemoved, this, &TMainForm::ShowFilterCount);
        connect(rows, &QAbstractItemModel::modelReset, this, &TMainForm::ShowFilterCount);
    }
    connect(Filter, &QAbstractItemModel::layoutChanged, this, &TMainForm::ShowFilterCount);
}

void TMainForm::FilterChanged(const QString& text) {
    Guarded([this, &text] {
        // Dates as the list shows them, besides ISO.
        FilterQuery query = FilterQuery::Parse(text.toStdString(), CurrentFormatSettings(),
                                               platform::CurrentYear());
        FilterBox->ShowErrors(query.Errors());
        ShowFilterProblems();
        Filter->SetQuery(std::move(query));  // its layout change updates the count
        // A keystroke's rows are painted once.
        ReplayList->LayOutNow();
    });
}

void TMainForm::ShowFilterCount() {
    // Only while a query narrows the list; the whole list needs no count. A hidden count is
    // emptied, so that a screen reader walking the status bar never reads an old one, and the
    // new one is written before it shows.
    const bool filtering = !Filter->Query().MatchesEverything();
    const QString text = filtering
                             ? QStringLiteral("%1 of %2 replays")
                                   .arg(Count(Filter->ShownCount()), Count(Filter->TotalCount()))
                             : QString();
    if (FilterCount->text() != text) FilterCount->setText(text);
    FilterCount->setVisible(filtering);
}

void TMainForm::ShowFilterProblems() {
    const QString problems = FilterBox->Problems();
    if (!problems.isEmpty()) {
        // No time limit: it says why the field is red, as long as it is.
        StatusBar->showMessage(problems);
    } else if (!filterProblems_.isEmpty() && StatusBar->currentMessage() == filterProblems_) {
        StatusBar->clearMessage();
    }
    filterProblems_ = problems;
}

TMainForm::AddWatch TMainForm::WatchAdditions() const {
    return {catalogue_.size(), StatusBar->currentMessage()};
}

void TMainForm::ReportHiddenAdditions(const AddWatch& watch) {
    // New entries go to the end of the catalogue.
    std::size_t hidden = 0;
    for (std::size_t i = watch.rowsBefore; i < catalogue_.size(); ++i) hidden += !Filter->IsShown(i);
    if (hidden == 0) return;
    const std::size_t added = catalogue_.size() - watch.rowsBefore;
    const QString note =
        added == 1        ? QStringLiteral("the new entry is hidden by the filter")
        : hidden == added ? QStringLiteral("the %1 new entries are hidden by the filter")
                                .arg(Count(added))
                          : QStringLiteral("%1 of the %2 new entries are hidden by the filter")
                                .arg(Count(hidden), Count(added));
    // The command's own report stays in front.
    const QString status = StatusBar->currentMessage();
    if (status != watch.statusBefore && !status.isEmpty()) {
        ShowStatus(status + QStringLiteral("; ") + note);
    } else {
        ShowStatus(note.left(1).toUpper() + note.mid(1));
    }
}

}  // namespace tallowin
