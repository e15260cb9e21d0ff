/*
 * Counts player statistics over the catalogue and shows them: a sortable, searchable player table,
 * then for one player a totals line, six breakdown tables and a monthly chart, with CSV export.
 * Recount copies the entries' counted fields in timer slices, QtConcurrent counts the copy, and
 * Counted installs the result. asked_ and running_ number the requests, so a count that ends after
 * a newer request is dropped and redone. settle_ holds recounts back while the catalogue keeps
 * changing. The shown page is found again by name in each new count.
 */
#include "statistics/StatisticsForm.h"

#include <QAbstractTableModel>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>
#include <span>

#include "catalogue/DateTime.h"
#include "catalogue/FileIo.h"
#include "platform/CodePages.h"
#include "desktop/Prompter.h"
#include "statistics/AliasRules.h"
#include "statistics/Csv.h"

namespace tallowin {
namespace {

// A pause after the last change of the catalogue before counting again: adding a folder
// changes it many times in a row.
constexpr int kSettleMs = 250;
// Entries copied for a count between two events: a few milliseconds' work.
constexpr std::size_t kGatherSlice = 8192;

// A string_view need not end in a null character, so its size is passed along.
QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// When WinPercent has no value the cell shows "-"; 52.34 shows as "52.3%".
QString Percent(const GameRecord& r) {
    const auto percent = r.WinPercent();
    return percent ? QString::number(*percent, 'f', 1) + QLatin1Char('%') : QStringLiteral("-");
}

// Year is padded to four digits and month and day to two, so every date has the same width; no
// date gives empty text.
QString DayText(const std::optional<TDateTime>& date) {
    if (!date) return {};
    int year = 0, month = 0, day = 0;
    DecodeDate(*date, year, month, day);
    return QStringLiteral("%1-%2-%3")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

// The roles the tables sort by: numbers as numbers.
constexpr int kSortRole = Qt::UserRole;

}  // namespace

// A read-only table over one shared PlayerStatistics. Display text comes from DisplayRole, and raw
// values from kSortRole for the sorting proxy.
class PlayerTableModel final : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    enum Column { kName, kGames, kWins, kLosses, kWinPercent, kRace, kFirst, kLast, kColumns };

    // A full reset, since a new count can change the number and order of players; the proxy and
    // the view reread everything.
    void Set(std::shared_ptr<const PlayerStatistics> st) {
        beginResetModel();
        st_ = std::move(st);
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        // Before the first count there are no statistics and so no rows.
        return parent.isValid() || !st_ ? 0 : static_cast<int>(st_->Players().size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : kColumns;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        static const char* const kHeaders[] = {"Player", "Games", "Wins",       "Losses",
                                               "Win %",  "Race",  "First game", "Last game"};
        // Keeps section inside kHeaders.
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
            section >= kColumns)
            return {};
        return QString::fromLatin1(kHeaders[section]);
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!st_ || !index.isValid()) return {};
        const PlayerSummary& p = st_->Players()[static_cast<std::size_t>(index.row())];
        // Sort values: case-folded names so that case is ignored, numbers as numbers, -1 for a
        // missing percent so it sorts below 0%, and -1e9 for a missing date so such rows still
        // compare as numbers.
        if (role == kSortRole) {
            switch (index.column()) {
                case kName:
                    return Utf8(p.name).toCaseFolded();
                case kGames:
                    return p.record.games;
                case kWins:
                    return p.record.wins;
                case kLosses:
                    return p.record.losses;
                case kWinPercent:
                    return p.record.WinPercent().value_or(-1.0);
                case kRace:
                    return p.mostPlayedRace;
                case kFirst:
                    return p.firstGame.value_or(-1e9);
                case kLast:
                    return p.lastGame.value_or(-1e9);
                default:
                    return {};
            }
        }
        // The tooltip appears only when the summary lists more than one name.
        if (role == Qt::ToolTipRole && index.column() == kName && p.names.size() > 1) {
            QStringList names;
            for (const auto& n : p.names) names << Utf8(n);
            return QStringLiteral("Counted under: ") + names.join(QStringLiteral(", "));
        }
        // The accessible text is the display text, so screen readers read what is shown.
        if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
        switch (index.column()) {
            case kName:
                return Utf8(p.name);
            case kGames:
                return QString::number(p.record.games);
            case kWins:
                return QString::number(p.record.wins);
            case kLosses:
                return QString::number(p.record.losses);
            case kWinPercent:
                return Percent(p.record);
            case kRace:
                return Utf8(RaceRowName(p.mostPlayedRace));
            case kFirst:
                return DayText(p.firstGame);
            case kLast:
                return DayText(p.lastGame);
            default:
                return {};
        }
    }

private:
    std::shared_ptr<const PlayerStatistics> st_;
};

// One row per BreakdownRow; `what` heads the label column, and each row carries the filter that a
// click sends to the main list.
class BreakdownModel final : public QAbstractTableModel {
public:
    BreakdownModel(QString what, QObject* parent)
        : QAbstractTableModel(parent), what_(std::move(what)) {}
    enum Column { kLabel, kGames, kWins, kLosses, kWinPercent, kColumns };

    void Set(std::vector<BreakdownRow> rows) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    // No bounds check: callers pass rows of valid indexes.
    const BreakdownRow& Row(int row) const { return rows_[static_cast<std::size_t>(row)]; }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : kColumns;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        switch (section) {
            case kLabel:
                return what_;
            case kGames:
                return QStringLiteral("Games");
            case kWins:
                return QStringLiteral("Wins");
            case kLosses:
                return QStringLiteral("Losses");
            case kWinPercent:
                return QStringLiteral("Win %");
            default:
                return {};
        }
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        const BreakdownRow& r = Row(index.row());
        // The tooltip shows the filter text a click will send.
        if (role == Qt::ToolTipRole)
            return QStringLiteral("Click to list these games: ") + Utf8(r.filter);
        if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
        switch (index.column()) {
            case kLabel:
                return Utf8(r.label);
            case kGames:
                return QString::number(r.record.games);
            case kWins:
                return QString::number(r.record.wins);
            case kLosses:
                return QString::number(r.record.losses);
            case kWinPercent:
                return Percent(r.record);
            default:
                return {};
        }
    }

private:
    QString what_;
    std::vector<BreakdownRow> rows_;
};

namespace {

// Shared setup for every table: whole-row single selection, no editing, no row header.
QTableView* MakeTable(QAbstractItemModel* model, const QString& name, QWidget* parent) {
    auto* table = new QTableView(parent);
    table->setModel(model);
    table->setAccessibleName(name);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    // Fixed sizes: measuring thousands of rows' contents would cost more than the count.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->horizontalHeader()->setDefaultSectionSize(
        table->fontMetrics().horizontalAdvance(QStringLiteral("Losses")) + 24);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setWordWrap(false);
    return table;
}

// One group per line, names separated by commas.
QString AliasText(const AliasGroups& groups) {
    QStringList lines;
    for (const auto& group : groups) {
        QStringList names;
        for (const auto& name : group) names << Utf8(name);
        lines << names.join(QStringLiteral(", "));
    }
    return lines.join(QLatin1Char('\n'));
}

// Inverse of AliasText. For "Ann, Bob\n\nCarl", the lines give {"Ann","Bob"}, {""} and {"Carl"},
// each name trimmed, before TidyAliasGroups gets them.
AliasGroups AliasGroupsOf(const QString& text) {
    AliasGroups groups;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        std::vector<std::string> names;
        for (const QString& name : line.split(QLatin1Char(',')))
            names.push_back(name.trimmed().toStdString());
        groups.push_back(std::move(names));
    }
    return TidyAliasGroups(groups);
}

}  // namespace

TStatisticsForm::TStatisticsForm(Catalogue& catalogue, Hooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Window), catalogue_(catalogue), hooks_(std::move(hooks)) {
    setWindowTitle(QStringLiteral("Statistics"));
    setObjectName(QStringLiteral("StatisticsForm"));
    resize(960, 600);

    players_ = new PlayerTableModel(this);
    sortedPlayers_ = new QSortFilterProxyModel(this);
    sortedPlayers_->setSourceModel(players_);
    // The proxy sorts by the kSortRole values and filters on the name column's display text,
    // ignoring case.
    sortedPlayers_->setSortRole(kSortRole);
    sortedPlayers_->setFilterKeyColumn(PlayerTableModel::kName);
    sortedPlayers_->setFilterCaseSensitivity(Qt::CaseInsensitive);

    PlayerSearchEdit = new QLineEdit(this);
    PlayerSearchEdit->setPlaceholderText(QStringLiteral("Search players"));
    PlayerSearchEdit->setAccessibleName(QStringLiteral("Search players"));
    PlayerSearchEdit->setClearButtonEnabled(true);
    // The search text filters as a plain substring, not as a pattern.
    connect(PlayerSearchEdit, &QLineEdit::textChanged, sortedPlayers_,
            &QSortFilterProxyModel::setFilterFixedString);
    PlayerTable = MakeTable(sortedPlayers_, QStringLiteral("Players"), this);
    PlayerTable->setColumnWidth(PlayerTableModel::kName, 150);
    PlayerTable->setColumnWidth(PlayerTableModel::kFirst, 90);
    PlayerTable->setColumnWidth(PlayerTableModel::kLast, 90);
    PlayerTable->setSortingEnabled(true);
    // Starts sorted with the most games first.
    PlayerTable->sortByColumn(PlayerTableModel::kGames, Qt::DescendingOrder);
    connect(PlayerTable, &QTableView::doubleClicked, this, &TStatisticsForm::PlayerTableDblClick);

    PlayerCombo = new QComboBox(this);
    PlayerCombo->setEditable(true);
    // NoInsert keeps typed text out of the items, so the list holds only counted players.
    PlayerCombo->setInsertPolicy(QComboBox::NoInsert);
    PlayerCombo->setAccessibleName(QStringLiteral("Player"));
    PlayerCombo->completer()->setCompletionMode(QCompleter::PopupCompletion);
    // The completer matches anywhere in a name and ignores case.
    PlayerCombo->completer()->setFilterMode(Qt::MatchContains);
    PlayerCombo->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    connect(PlayerCombo, &QComboBox::activated, this, &TStatisticsForm::PlayerComboActivated);
    TotalsLabel = new QLabel(this);
    TotalsLabel->setWordWrap(true);
    TotalsLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    BreakdownTabs = new QTabWidget(this);
    BreakdownTabs->setAccessibleName(QStringLiteral("Breakdowns"));
    // This order fixes the indexes: breakdowns_ and BreakdownTables follow it, ShowPage sets
    // breakdowns_[0..5] in it, and ExportBtnClick takes tab i as table i.
    const QString names[] = {QStringLiteral("Race"),  QStringLiteral("Matchup"),
                             QStringLiteral("Map"),   QStringLiteral("Game type"),
                             QStringLiteral("Month"), QStringLiteral("Opponent")};
    for (const QString& name : names) {
        auto* model = new BreakdownModel(name, this);
        breakdowns_.push_back(model);
        QTableView* table = MakeTable(model, QStringLiteral("By ") + name.toLower(), this);
        connect(table, &QTableView::clicked, this, &TStatisticsForm::BreakdownTableClick);
        // activated lets the keyboard open a row's games as well as a click.
        connect(table, &QTableView::activated, this, &TStatisticsForm::BreakdownTableClick);
        table->setColumnWidth(BreakdownModel::kLabel, 170);
        BreakdownTables.push_back(table);
        // The month tab is a splitter with the chart above the table; there is still one tab per
        // name, so tab indexes match table indexes.
        if (name == QStringLiteral("Month")) {
            auto* monthPage = new QSplitter(Qt::Vertical, BreakdownTabs);
            MonthChart = new QChartView(monthPage);
            MonthChart->setRenderHint(QPainter::Antialiasing);
            MonthChart->setMinimumHeight(240);
            MonthChart->setAccessibleName(QStringLiteral("Games and win % by month"));
            monthPage->addWidget(MonthChart);
            monthPage->addWidget(table);
            monthPage->setStretchFactor(0, 3);
            monthPage->setStretchFactor(1, 2);
            BreakdownTabs->addTab(monthPage, name);
        } else {
            BreakdownTabs->addTab(table, name);
        }
    }

    AliasBtn = new QPushButton(QStringLiteral("Aliases..."), this);
    AliasBtn->setToolTip(QStringLiteral("Names that are one player"));
    connect(AliasBtn, &QPushButton::clicked, this, &TStatisticsForm::AliasBtnClick);
    ExportBtn = new QPushButton(QStringLiteral("Export as CSV..."), this);
    ExportBtn->setToolTip(QStringLiteral("Saves the table last used as a CSV file"));
    // The table that has the keyboard keeps it: it is the one exported.
    ExportBtn->setFocusPolicy(Qt::NoFocus);
    connect(ExportBtn, &QPushButton::clicked, this, &TStatisticsForm::ExportBtnClick);
    ExportListBtn = new QPushButton(QStringLiteral("Export the list as CSV..."), this);
    ExportListBtn->setToolTip(
        QStringLiteral("Saves the rows and columns the main list shows, as it shows them"));
    ExportListBtn->setFocusPolicy(Qt::NoFocus);
    // Exporting the main list is left to the hook; without it the button does nothing.
    connect(ExportListBtn, &QPushButton::clicked, this, [this] {
        if (hooks_.exportList) hooks_.exportList();
    });
    StateLabel = new QLabel(this);

    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(PlayerSearchEdit);
    leftLayout->addWidget(PlayerTable);
    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(PlayerCombo);
    rightLayout->addWidget(TotalsLabel);
    rightLayout->addWidget(BreakdownTabs, 1);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(StateLabel, 1);
    buttons->addWidget(AliasBtn);
    buttons->addWidget(ExportBtn);
    buttons->addWidget(ExportListBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);

    // settle_ restarts on each change, so a recount follows kSettleMs after the last one. slice_
    // fires at once but after pending events, which lets the window respond between slices. The
    // watcher's finished signal hands each count to Counted.
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &TStatisticsForm::Recount);
    slice_.setSingleShot(true);
    slice_.setInterval(0);
    connect(&slice_, &QTimer::timeout, this, &TStatisticsForm::GatherSlice);
    connect(&watcher_, &QFutureWatcherBase::finished, this, &TStatisticsForm::Counted);
    // Registered so catalogue changes reach the form; the destructor removes it. The first count
    // then starts at once.
    catalogue_.AddListener(this);
    Recount();
}

TStatisticsForm::~TStatisticsForm() {
    catalogue_.RemoveListener(this);
    // Blocks until a count in progress ends.
    watcher_.waitForFinished();
}

// True while a count runs or a recount waits for the catalogue to settle.
bool TStatisticsForm::Counting() const { return running_ != 0 || settle_.isActive(); }

void TStatisticsForm::ScheduleRecount() {
    // Marks the copy made so far as out of date and restarts the wait. Ten changes 100 ms apart
    // give one Recount 250 ms after the last.
    changedWhileGathering_ = true;
    settle_.start();
}

void TStatisticsForm::Recount() {
    settle_.stop();
    // asked_ numbers each request and running_ holds the number being counted, 0 for none. With
    // count 3 running and two more requests, asked_ becomes 5; Counted sees 3 against 5 and counts
    // again as 6.
    ++asked_;
    if (running_ != 0) return;  // counted again when the running count ends
    running_ = asked_;
    StateLabel->setText(QStringLiteral("Counting..."));
    gathering_.clear();
    // Reserving the whole size once avoids reallocation across slices.
    gathering_.reserve(catalogue_.size());
    changedWhileGathering_ = false;
    // The first slice runs now; slice_ schedules the rest.
    GatherSlice();
}

void TStatisticsForm::GatherSlice() {
    // A change during gathering leaves the copied part out of date, so copying starts again from
    // the first entry.
    if (changedWhileGathering_) {
        gathering_.clear();
        changedWhileGathering_ = false;
    }
    // The thread reads a copy, as the list goes on changing the catalogue; it is taken in
    // slices between events so that the list never waits long, and only with the fields the
    // count reads (not the long paths and comments).
    const std::size_t end = std::min(catalogue_.size(), gathering_.size() + kGatherSlice);
    for (std::size_t i = gathering_.size(); i < end; ++i) {
        const TReplayEntry& e = catalogue_.Entry(i);
        TReplayEntry& facts = gathering_.emplace_back();
        facts.Map = e.Map;
        facts.FileDate = e.FileDate;
        facts.GameType = e.GameType;
        facts.Rating = e.Rating;
        facts.Length = e.Length;
        // Only the slots the game type uses are copied; the others keep their default values.
        const auto used = static_cast<std::size_t>(SlotsInUse(e.GameType));
        for (std::size_t s = 0; s < used; ++s) {
            facts.Winners[s] = e.Winners[s];
            facts.Losers[s] = e.Losers[s];
        }
    }
    // The size is read on each slice, so entries added between slices are still copied.
    if (gathering_.size() < catalogue_.size()) {
        slice_.start();
        return;
    }
    // Both are read as the thread starts: the Western code page and no aliases when the hooks are
    // unset.
    const CodePageNumber codePage = hooks_.codePage ? hooks_.codePage() : kWesternCodePage;
    AliasGroups aliases = hooks_.aliases ? hooks_.aliases() : AliasGroups{};
    // exchange moves the copy into the task and leaves gathering_ empty; the task reads only what
    // it captured, never the form.
    watcher_.setFuture(QtConcurrent::run([entries = std::exchange(gathering_, {}), codePage,
                                          aliases = std::move(aliases)] {
        // A converter of its own: one serves one thread at a time.
        std::shared_ptr<CodePageConverter> converter = platform::OpenCodePage(codePage);
        TextDecoder decode;
        if (converter) {
            // Without a converter, decode stays a default TextDecoder and is passed to Count as it
            // is.
            decode = [converter](std::string_view bytes) { return DisplayText(bytes, *converter); };
        }
        // Made const and shared, so the models and pages read one result without copies.
        return std::shared_ptr<const PlayerStatistics>(
            std::make_shared<PlayerStatistics>(PlayerStatistics::Count(entries, decode, aliases)));
    }));
}

void TStatisticsForm::Counted() {
    // The count is current only if no request came after the one it serves.
    const bool latest = running_ == asked_;
    running_ = 0;
    if (!latest) {
        // The catalogue changed while counting: this count is stale.
        Recount();
        return;
    }
    try {
        // An exception from the count is rethrown by result() and caught here; the earlier
        // statistics stay shown.
        shown_ = watcher_.result();
    } catch (const std::exception& error) {
        StateLabel->setText(QStringLiteral("Could not count: ") + QString::fromUtf8(error.what()));
        return;
    }
    players_->Set(shown_);
    QStringList names;
    for (const PlayerSummary& p : shown_->Players()) names << Utf8(p.name);
    names.sort(Qt::CaseInsensitive);
    // Clearing and refilling the items replaces the edit text, so what was typed is put back.
    const QString typed = PlayerCombo->currentText();
    PlayerCombo->clear();
    PlayerCombo->addItems(names);
    PlayerCombo->setEditText(typed);
    // %L groups digits as the locale does, for example 12,345 in English.
    StateLabel->setText(QStringLiteral("%L1 players in %L2 games")
                            .arg(shown_->Players().size())
                            .arg(shown_->GameCount()));
    // The shown player is looked up again by name; if gone from the new count, the page,
    // breakdowns and totals are cleared. With no page shown, nothing happens.
    if (!pagePlayer_.isEmpty() && !ShowPlayer(pagePlayer_)) {
        page_.reset();
        for (BreakdownModel* model : breakdowns_) model->Set({});
        TotalsLabel->clear();
    }
    // Emitted only after the models, combo and page are up to date.
    emit counted();
}

bool TStatisticsForm::ShowPlayer(const QString& name) {
    if (!shown_) return false;
    const auto player = shown_->Find(name.toStdString());
    if (!player) return false;
    ShowPage(*player);
    return true;
}

// `player` is a row of shown_->Players(), the source model's order; shown_ must be set.
void TStatisticsForm::ShowPage(std::size_t player) {
    page_ = shown_->Page(player);
    const PlayerPage& page = *page_;
    pagePlayer_ = Utf8(page.summary.name);
    PlayerCombo->setEditText(pagePlayer_);
    const GameRecord& r = page.summary.record;
    QString totals = QStringLiteral(
                         "<b>%1</b>: %2 games, %3 won, %4 lost, %5 played without a "
                         "result; win %6")
                         .arg(pagePlayer_.toHtmlEscaped())
                         .arg(r.games)
                         .arg(r.wins)
                         .arg(r.losses)
                         .arg(r.games - r.wins - r.losses)
                         .arg(Percent(r));
    if (page.summary.names.size() > 1) {
        QStringList names;
        for (const auto& n : page.summary.names) names << Utf8(n).toHtmlEscaped();
        totals += QStringLiteral("<br>Counted under: ") + names.join(QStringLiteral(", "));
    }
    if (page.averageLengthSeconds) {
        // Rounded to whole seconds: 3725.4 becomes 3725 and shows as "1:02:05".
        const int seconds = static_cast<int>(std::lround(*page.averageLengthSeconds));
        totals += QStringLiteral("<br>Average length %1:%2:%3")
                      .arg(seconds / 3600)
                      .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                      .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    }
    if (page.averageRating)
        totals += QStringLiteral(", average rating %1").arg(*page.averageRating, 0, 'f', 1);
    TotalsLabel->setText(totals);
    // The plain text of the HTML, so screen readers get no tags.
    TotalsLabel->setAccessibleName(QTextDocumentFragment::fromHtml(totals).toPlainText());
    // The same order as the tab names.
    breakdowns_[0]->Set(page.byRace);
    breakdowns_[1]->Set(page.byMatchup);
    breakdowns_[2]->Set(page.byMap);
    breakdowns_[3]->Set(page.byGameType);
    breakdowns_[4]->Set(page.byMonth);
    breakdowns_[5]->Set(page.opponents);
    ShowMonthChart();
}

// Builds a new chart for each page: bars for games and a line for win %, on one month axis, with
// games on the left axis and percent on the right.
void TStatisticsForm::ShowMonthChart() {
    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    auto* games = new QBarSet(QStringLiteral("Games"));
    auto* winPercent = new QLineSeries;
    winPercent->setName(QStringLiteral("Win %"));
    QStringList months;
    QStringList described;
    // Starting at 1 keeps the games axis at least 0..1, even with no months or no games.
    int most = 1;
    for (const BreakdownRow& row : page_->byMonth) {
        const QString month = Utf8(row.label);
        const auto percent = row.record.WinPercent();
        described << QStringLiteral("%1: %2 games%3")
                         .arg(month)
                         .arg(row.record.games)
                         .arg(percent ? QStringLiteral(", %1% won").arg(*percent, 0, 'f', 1)
                                      : QString());
        *games << row.record.games;
        most = std::max(most, row.record.games);
        // Points go only to months with a percent, at their category position. Months A (50%), B
        // (none) and C (75%) give (0,50) and (2,75), and the line joins A to C across B.
        if (percent) winPercent->append(months.size(), *percent);
        months << month;
    }
    auto* bars = new QBarSeries;
    bars->append(games);
    chart->addSeries(bars);
    chart->addSeries(winPercent);
    auto* monthAxis = new QBarCategoryAxis;
    monthAxis->append(months);
    monthAxis->setLabelsAngle(-90);  // whole months, however many
    chart->addAxis(monthAxis, Qt::AlignBottom);
    bars->attachAxis(monthAxis);
    winPercent->attachAxis(monthAxis);
    auto* gamesAxis = new QValueAxis;
    // With most up to 8, most + 1 ticks fall one per whole game: most 5 gives ticks 0 to 5.
    gamesAxis->setRange(0, most);
    // Whole numbers of games on every line.
    if (most <= 8)
        gamesAxis->setTickCount(most + 1);
    else
        gamesAxis->applyNiceNumbers();
    gamesAxis->setLabelFormat(QStringLiteral("%d"));
    gamesAxis->setTitleText(QStringLiteral("Games"));
    chart->addAxis(gamesAxis, Qt::AlignLeft);
    bars->attachAxis(gamesAxis);
    auto* percentAxis = new QValueAxis;
    percentAxis->setRange(0, 100);
    percentAxis->setLabelFormat(QStringLiteral("%d%%"));
    percentAxis->setTitleText(QStringLiteral("Win %"));
    chart->addAxis(percentAxis, Qt::AlignRight);
    winPercent->attachAxis(percentAxis);
    // setChart gives up ownership of the previous chart, so the old one is deleted here, after the
    // view holds the new one.
    QChart* old = MonthChart->chart();
    MonthChart->setChart(chart);
    delete old;
    // Screen readers get the figures the bars and the line stand for.
    MonthChart->setAccessibleDescription(
        QStringLiteral("Games and win % of %1 by month. ").arg(pagePlayer_) +
        described.join(QStringLiteral("; ")));
}

void TStatisticsForm::PlayerTableDblClick(const QModelIndex& index) {
    if (!index.isValid() || !shown_) return;
    // The index is in the sorted and filtered proxy; mapToSource gives the row in Players() that
    // ShowPage expects.
    ShowPage(static_cast<std::size_t>(sortedPlayers_->mapToSource(index).row()));
}

void TStatisticsForm::PlayerComboActivated(int index) {
    // An index of -1 means no item, so nothing is looked up.
    if (index < 0) return;
    ShowPlayer(PlayerCombo->itemText(index));
}

void TStatisticsForm::BreakdownTableClick(const QModelIndex& index) {
    if (!index.isValid() || !hooks_.showGames) return;
    // Only the breakdown tables are connected here, and their models are all BreakdownModel.
    const auto* model = static_cast<const BreakdownModel*>(index.model());
    hooks_.showGames(Utf8(model->Row(index.row()).filter));
}

void TStatisticsForm::AliasBtnClick() {
    // With no prompter, no dialog is shown.
    if (!hooks_.prompter) return;
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Aliases"));
    auto* hint = new QLabel(QStringLiteral("One player per line: the names it plays under, "
                                           "separated by commas. The first name is shown."),
                            &dialog);
    hint->setWordWrap(true);
    auto* edit = new QPlainTextEdit(&dialog);
    edit->setObjectName(QStringLiteral("AliasEdit"));
    edit->setAccessibleName(QStringLiteral("Alias groups"));
    edit->setPlainText(AliasText(hooks_.aliases ? hooks_.aliases() : AliasGroups{}));
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(hint);
    layout->addWidget(edit);
    layout->addWidget(box);
    // After a problem the dialog reopens with the edited text, until valid groups are accepted or
    // it is cancelled.
    while (hooks_.prompter->Exec(dialog) == QDialog::Accepted) {
        const AliasGroups groups = AliasGroupsOf(edit->toPlainText());
        if (const auto problem = AliasGroupsProblem(groups)) {
            hooks_.prompter->Message(this, Prompter::Icon::Warning, QStringLiteral("Aliases"),
                                     Utf8(*problem), QMessageBox::Ok, QMessageBox::Ok);
            continue;
        }
        // The groups go to the hook; Recount reads aliases through hooks_.aliases as the thread
        // starts.
        if (hooks_.aliasesChanged) hooks_.aliasesChanged(groups);
        Recount();
        return;
    }
}

void TStatisticsForm::ExportBtnClick() {
    // The export buttons take no focus, so the focus widget is still the control used last.
    const QWidget* focus = focusWidget();
    for (std::size_t i = 0; i < BreakdownTables.size(); ++i) {
        // A breakdown table with focus is exported. Otherwise the current tab's table is exported
        // when a page is shown and focus is neither the player table nor the search field. For
        // example, focus in PlayerCombo with the Map tab open exports the map table.
        if (focus == BreakdownTables[i] ||
            (focus != PlayerTable && page_ &&
             BreakdownTabs->currentIndex() == static_cast<int>(i) && focus != PlayerSearchEdit)) {
            ExportTable(*BreakdownTables[i]->model(),
                        BreakdownTabs->tabText(static_cast<int>(i)).toLower());
            return;
        }
    }
    // Exported through the proxy, so rows follow the shown sort and filter.
    ExportTable(*sortedPlayers_, QStringLiteral("players"));
}

void TStatisticsForm::ExportTable(const QAbstractItemModel& model, const QString& what) {
    if (!hooks_.prompter || !hooks_.writer) return;
    try {
        // Empty columns means every column; failures from the file dialog or the writer are shown
        // in a box.
        ExportCsv(model, {}, QStringLiteral("Export %1 as CSV").arg(what), *hooks_.prompter,
                  *hooks_.writer, this);
    } catch (const std::exception& error) {
        ShowErrorBox(*hooks_.prompter, this, QString::fromUtf8(error.what()));
    }
}

// Writes a header record and then one record per row, all as shown text, through the atomic
// writer. Returns false when the save dialog is dismissed; other failures propagate.
bool ExportCsv(const QAbstractItemModel& model, const std::vector<int>& columns,
               const QString& caption, Prompter& prompter, AtomicFileWriter& writer,
               QWidget* parent) {
    const auto file = prompter.SaveFile(parent, caption, {}, QStringLiteral("CSV files (*.csv)"),
                                        QStringLiteral("csv"));
    if (!file) return false;
    std::vector<int> shown = columns;
    if (shown.empty()) {
        // With no columns given, every column of the model is used in order.
        for (int c = 0; c < model.columnCount(); ++c) shown.push_back(c);
    }
    std::string out;
    std::vector<std::string> fields;
    for (const int c : shown)
        fields.push_back(
            model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
    AppendCsvRecord(out, fields);
    for (int r = 0; r < model.rowCount(); ++r) {
        fields.clear();
        for (const int c : shown)
            fields.push_back(model.index(r, c).data(Qt::DisplayRole).toString().toStdString());
        AppendCsvRecord(out, fields);
    }
    // The chosen name is encoded to local bytes, like the program's other paths.
    writer.Replace(QFile::encodeName(*file).toStdString(), out);
    return true;
}

}  // namespace tallowin
