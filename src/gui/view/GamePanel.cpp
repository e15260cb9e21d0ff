/*
 * Shows how one replay's game went: the replay is read and analysed on a one-thread pool, then its
 * players, APM over time, chat and one player's build orders fill the panel. ShowReplay and
 * ShowNothing raise a generation counter, and Start records the generation it ran for. Finished
 * shows a result only when that generation is still current, so a slow read never overwrites a
 * newer choice. While a read runs, only the latest request waits in `pending_`, and it starts as
 * soon as the read finishes. The analysed game is kept in `game_` so the build-order table can
 * switch players without reading again.
 */
#include "view/GamePanel.h"

#include <QAbstractTableModel>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QSplitter>
#include <QStringList>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "catalogue/ReplayEntry.h"
#include "platform/CodePages.h"
#include "platform/EntryPaths.h"
#include "replayfile/EntryMapping.h"
#include "view/QtText.h"

namespace tallowin {
namespace {

using replay::GameAnalysis;
using replay::PlayerAnalysis;

// The colours the game gives the first eight slots; the lines of the chart follow them.
constexpr QRgb kSlotColours[] = {0xF40404, 0x0C48CC, 0x2CB494, 0x88409C,
                                 0xF88C14, 0x703014, 0xCCE0D0, 0xFCFC38};

QColor SlotColour(int slot) {
    // The double modulo maps any int, negative too, onto 0..count-1: with eight colours, slot -1
    // gives 7 and slot 9 gives 1.
    constexpr int count = static_cast<int>(std::size(kSlotColours));
    // White and yellow vanish on the chart's white: a darker shade keeps the hue.
    const QColor colour(kSlotColours[((slot % count) + count) % count]);
    return colour.lightness() > 180 ? colour.darker(160) : colour;
}

QString Clock(std::uint32_t frames) {
    return QString::fromStdString(replay::GameClockText(frames));
}

// Observers come first; a race CatalogueRace cannot map reads as Random, and the name is read with
// its explicit length, so it needs no terminator.
QString RaceName(const PlayerAnalysis& player) {
    if (player.Observer) return QStringLiteral("Observer");
    const std::optional<std::uint8_t> race = replay::CatalogueRace(player.Player.Race);
    if (!race) return QStringLiteral("Random");
    return QString::fromLatin1(kRaceNames[*race].data(),
                               static_cast<qsizetype>(kRaceNames[*race].size()));
}

// This text also names the chart's lines and the build-order choices, so computers are marked
// there as well.
QString PlayerName(const PlayerAnalysis& player) {
    return QString::fromStdString(player.Player.Name) +
           (player.Player.Computer ? QStringLiteral(" (computer)") : QString());
}

// "unit_morph" reads as "Unit morph".
QString KindText(replay::BuildKind kind) {
    QString text = QString::fromLatin1(replay::BuildKindName(kind))
                       .replace(QLatin1Char('_'), QLatin1Char(' '));
    // The guard keeps an empty kind name from indexing past the end.
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text;
}

// Fixed notation with one decimal, so 123.456 shows as "123.5" and 7 as "7.0".
QString Decimal(double value) { return QString::number(value, 'f', 1); }

// The kinds as the build orders' second column names them, for its width.
const replay::BuildKind kKinds[] = {
    replay::BuildKind::Build,         replay::BuildKind::Train,
    replay::BuildKind::UnitMorph,     replay::BuildKind::BuildingMorph,
    replay::BuildKind::Research,      replay::BuildKind::Upgrade,
    replay::BuildKind::CancelBuild,   replay::BuildKind::CancelMorph,
    replay::BuildKind::CancelTrain,   replay::BuildKind::CancelResearch,
    replay::BuildKind::CancelUpgrade, replay::BuildKind::CancelAddon,
};

// Read-only, whole-row selection, no row numbers; the name serves both as object name and
// accessible name.
QTableWidget* MakeTable(const QString& name, const QStringList& headers, QWidget* parent) {
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    table->setObjectName(name);
    table->setAccessibleName(name);
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setWordWrap(false);
    return table;
}

// The table must already have `row`; each cell gets a new item that the table owns, replacing any
// item left from the previous game.
void SetRow(QTableWidget& table, int row, const QStringList& cells) {
    for (int column = 0; column < cells.size(); ++column)
        table.setItem(row, column, new QTableWidgetItem(cells[column]));
}

}  // namespace

// The build orders of one player. A long game gives thousands: a model answers for the rows on
// the screen only, where an item per cell kept the window from answering for tens of
// milliseconds at each row of the list.
class BuildOrderModel final : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The reset brackets the swap so attached views drop every index into the old rows before they
    // go.
    void Show(std::vector<replay::BuildOrderItem> items) {
        beginResetModel();
        items_ = std::move(items);
        endResetModel();
    }
    // A flat table: only the invisible root has rows.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(items_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : 3;
    }
    // Only display text is given; the row indexes `items_` directly, so it relies on the view
    // asking only for rows below rowCount.
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        const replay::BuildOrderItem& item = items_[static_cast<std::size_t>(index.row())];
        switch (index.column()) {
            case 0:
                return Clock(item.Frame);
            case 1:
                return KindText(item.Kind);
            default:
                return QString::fromStdString(item.Name);
        }
    }
    // Vertical headers are hidden, so only the three column titles are answered.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        static const QString names[] = {QStringLiteral("Time"), QStringLiteral("Kind"),
                                        QStringLiteral("Name")};
        return section >= 0 && section < 3 ? names[section] : QVariant();
    }

private:
    std::vector<replay::BuildOrderItem> items_;
};

GamePanel::GamePanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("GamePanel"));
    // With one thread, analyses run strictly one after another; with `busy_` and `pending_` at
    // most one runs and one waits.
    pool_.setMaxThreadCount(1);
    // The watcher reports on the window's thread, so Finished may touch widgets.
    connect(&watcher_, &QFutureWatcherBase::finished, this, &GamePanel::Finished);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    Message = new QLabel(this);
    Message->setObjectName(QStringLiteral("GameMessage"));
    Message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Message->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // also when the game below is hidden
    layout->addWidget(Message);

    content_ = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(content_, 1);

    auto* left = new QSplitter(Qt::Vertical, content_);
    Players = MakeTable(QStringLiteral("Players"),
                        {QStringLiteral("Name"), QStringLiteral("Race"), QStringLiteral("Team"),
                         QStringLiteral("APM"), QStringLiteral("EAPM"), QStringLiteral("Left at"),
                         QStringLiteral("Winner estimate")},
                        left);
    Chat =
        MakeTable(QStringLiteral("Chat"),
                  {QStringLiteral("Time"), QStringLiteral("Player"), QStringLiteral("Text")}, left);

    chart_ = new QChart;
    chart_->legend()->setAlignment(Qt::AlignBottom);
    chart_->setMargins(QMargins(2, 2, 2, 2));
    chart_->setTitle(QStringLiteral("APM over time"));
    Chart = new QChartView(chart_, content_);
    Chart->setObjectName(QStringLiteral("ApmChart"));
    Chart->setRenderHint(QPainter::Antialiasing);
    Chart->setAccessibleName(QStringLiteral("APM over time"));
    Chart->setMinimumWidth(240);

    auto* buildBox = new QWidget(content_);
    auto* buildLayout = new QVBoxLayout(buildBox);
    buildLayout->setContentsMargins(0, 0, 0, 0);
    BuildPlayer = new QComboBox(buildBox);
    BuildPlayer->setObjectName(QStringLiteral("BuildPlayer"));
    BuildPlayer->setAccessibleName(QStringLiteral("Build orders of"));
    BuildNote = new QLabel(QStringLiteral("Orders given, not things completed"), buildBox);
    buildOrders_ = new BuildOrderModel(this);
    Build = new QTableView(buildBox);
    Build->setObjectName(QStringLiteral("Build orders"));
    Build->setAccessibleName(QStringLiteral("Build orders"));
    Build->setModel(buildOrders_);
    Build->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Build->setSelectionBehavior(QAbstractItemView::SelectRows);
    Build->verticalHeader()->hide();
    Build->horizontalHeader()->setStretchLastSection(true);
    Build->setWordWrap(false);
    {
        // Widths from the longest texts the columns can hold, not from their rows: measuring
        // thousands of rows is what made the table slow.
        const QFontMetrics metrics(Build->font());
        // Twice the focus frame's horizontal margin plus 12 pixels, added to each measured text.
        const int padding = 2 * Build->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 12;
        int kind = metrics.horizontalAdvance(QStringLiteral("Kind"));
        for (replay::BuildKind k : kKinds)
            kind = std::max(kind, metrics.horizontalAdvance(KindText(k)));
        // The time column is as wide as the text "00:00:00" in the table's font.
        Build->setColumnWidth(0, metrics.horizontalAdvance(QStringLiteral("00:00:00")) + padding);
        Build->setColumnWidth(1, kind + padding);
    }
    buildLayout->addWidget(BuildPlayer);
    buildLayout->addWidget(BuildNote);
    buildLayout->addWidget(Build, 1);
    // Present blocks these signals while it refills the choices and then calls FillBuild once
    // itself.
    connect(BuildPlayer, &QComboBox::currentIndexChanged, this, [this] { FillBuild(); });

    // The chart gets most of the width: its lines need it more than the tables do.
    content_->setSizes({380, 520, 300});
    // Starts with the content hidden and the hint shown.
    ShowNothing();
}

GamePanel::~GamePanel() {
    // The thread reads into values of its own; the wait only keeps it from outliving the pool.
    watcher_.disconnect(this);
    // Disconnecting first means a read that ends during the wait calls no handler of a panel that
    // is going away.
    pool_.waitForDone();
}

// Raising the generation marks any running read as stale. While busy, a new request replaces the
// waiting one: three quick choices during one read let the first run on, drop the second and run
// the third next.
void GamePanel::ShowReplay(const std::string& path, CodePageNumber codePage) {
    ++generation_;
    Request request{path, codePage};
    Message->setText(QStringLiteral("Reading %1 ...").arg(ToQString(path)));
    if (busy_) {
        pending_ = std::move(request);
        return;
    }
    Start(std::move(request));
}

// Raising the generation and dropping the waiting request keep a read still running from showing
// up later; clearing `game_` makes FillBuild show no rows.
void GamePanel::ShowNothing() {
    ++generation_;
    pending_.reset();
    game_.reset();
    content_->hide();
    Message->setText(QStringLiteral("Select a replay in the list to see how its game went."));
}

// The lambda captures only the request, not the panel, so the pool thread touches no widget.
void GamePanel::Start(Request request) {
    busy_ = true;
    running_ = ToQString(request.path);
    runningGeneration_ = generation_;
    watcher_.setFuture(
        QtConcurrent::run(&pool_, [request = std::move(request)] { return Analyse(request); }));
}

// Runs on the pool's thread. Every failure becomes an error text in the Result, so
// `watcher_.result()` never rethrows on the window's thread.
GamePanel::Result GamePanel::Analyse(const Request& request) {
    replay::AnalysisOptions options;
    // Opening a converter is dear: only for a game whose chat needs it.
    std::shared_ptr<CodePageConverter> converter;
    // The converter is captured by reference, which holds because AnalyseReplayFile finishes
    // before this function returns; it is opened at the first legacy text and reused for the rest.
    options.DecodeLegacyText = [&converter,
                                codePage = request.codePage](std::span<const std::uint8_t> bytes) {
        if (!converter) converter = platform::OpenCodePage(codePage);
        std::string text;
        converter->DecodeAppend({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, text);
        return text;
    };
    try {
        return {replay::AnalyseReplayFile(platform::LocalEntryPath(request.path), options), {}};
    } catch (const std::exception& error) {
        return {std::nullopt, QString::fromStdString(error.what())};
    } catch (...) {
        // Anything else would come out of the future on the window's thread.
        return {std::nullopt, QStringLiteral("an unexpected error ended the reading")};
    }
}

void GamePanel::Finished() {
    // The result, path and staleness are read before Start, which overwrites `running_`,
    // `runningGeneration_` and the watcher's future. With A running at generation 1 and B waiting
    // at 2, A is not current: B starts and A's result is dropped.
    busy_ = false;
    const Result result = watcher_.result();
    const bool current = runningGeneration_ == generation_;
    const QString path = running_;
    if (pending_) {
        Start(*std::exchange(pending_, std::nullopt));
    }
    if (current) Present(path, result);
}

void GamePanel::Present(const QString& path, const Result& result) {
    // A failed read hides the game and shows the error; `shown` is emitted either way.
    if (!result.game) {
        game_.reset();
        content_->hide();
        Message->setText(QStringLiteral("%1 could not be read: %2").arg(path, result.error));
        emit shown(path);
        return;
    }
    game_ = result.game;
    const GameAnalysis& game = *game_;
    QString line = QStringLiteral("%1, %2 of game time").arg(path, Clock(game.Frames));
    // A game read only in part still shows, with where it stopped and the problem appended to the
    // summary line.
    if (game.IncompleteAt)
        line += QStringLiteral(": %1 (%2)")
                    .arg(QString::fromStdString(game.IncompleteText()),
                         QString::fromStdString(game.Problem));
    Message->setText(line);
    FillPlayers(game);
    FillChart(game);
    FillChat(game);
    {
        // The chosen player stays chosen from one game to the next when the slot is there.
        const int slot =
            BuildPlayer->currentData().isValid() ? BuildPlayer->currentData().toInt() : -1;
        // Blocking keeps clear and addItem from refilling the build orders once per change.
        const QSignalBlocker quiet(BuildPlayer);
        BuildPlayer->clear();
        for (const PlayerAnalysis& player : game.Players)
            BuildPlayer->addItem(PlayerName(player), player.Player.Slot);
        const int again = BuildPlayer->findData(slot);
        // Falls back to the first player when the previous slot is absent from this game.
        BuildPlayer->setCurrentIndex(again >= 0 ? again : 0);
    }
    FillBuild();
    content_->show();
    emit shown(path);
}

void GamePanel::FillPlayers(const GameAnalysis& game) {
    const replay::ReplayFacts& facts = game.Facts;
    // Setting the row count first gives SetRow a row for every player.
    Players->setRowCount(static_cast<int>(game.Players.size()));
    int row = 0;
    for (const PlayerAnalysis& player : game.Players) {
        QString team;
        QString estimate;
        // Observers skip the search and get no team and no estimate. A player's team is the team
        // whose index list names a player with the same slot; indexes past the player list are
        // skipped.
        for (std::size_t t = 0; t < facts.Teams.size() && !player.Observer; ++t) {
            for (std::size_t index : facts.Teams[t].Players) {
                if (index >= facts.Players.size() ||
                    facts.Players[index].Slot != player.Player.Slot)
                    continue;
                team = QString::number(facts.Teams[t].Number);
                // `Winner.Team` is compared with the team's position `t`, not its Number. States
                // other than Known and Unknown leave the cell empty.
                if (facts.Winner.state == replay::WinnerEstimate::State::Known)
                    estimate =
                        facts.Winner.Team == t ? QStringLiteral("Won") : QStringLiteral("Lost");
                else if (facts.Winner.state == replay::WinnerEstimate::State::Unknown)
                    estimate = QStringLiteral("Unknown");
            }
        }
        SetRow(
            *Players, row,
            {PlayerName(player), RaceName(player), team, Decimal(player.Apm), Decimal(player.Eapm),
             player.LeftFrame ? Clock(*player.LeftFrame) : QString(), estimate});
        // The reason is long; the cell says what the estimate is, its hint why.
        if (estimate == QStringLiteral("Unknown"))
            Players->item(row, 6)->setToolTip(QString::fromStdString(facts.Winner.Reason));
        ++row;
    }
    Players->resizeColumnsToContents();
}

void GamePanel::FillChart(const GameAnalysis& game) {
    // Old series and axes go first; removeAxis leaves the axis to the caller, hence the delete.
    chart_->removeAllSeries();
    for (QAbstractAxis* axis : chart_->axes()) {
        chart_->removeAxis(axis);
        delete axis;
    }
    auto* minutes = new QValueAxis;
    minutes->setTitleText(QStringLiteral("Game minutes"));
    minutes->setLabelFormat(QStringLiteral("%g"));
    auto* apm = new QValueAxis;
    apm->setTitleText(QStringLiteral("APM"));
    apm->setLabelFormat(QStringLiteral("%g"));
    chart_->addAxis(minutes, Qt::AlignBottom);
    chart_->addAxis(apm, Qt::AlignLeft);

    // With buckets of 1,000 frames and frames of 60 ms, each point would lie one minute right of
    // the last.
    const double bucketMinutes = game.BucketFrames * replay::kFrameMilliseconds / 60'000.0;
    // Starting at 10 gives an idle game a nonzero APM axis; the axis then ends 10% above the
    // highest point.
    double top = 10;
    QStringList description;
    for (const PlayerAnalysis& player : game.Players) {
        // Observers are described for screen readers but get no line.
        description << QStringLiteral("%1: average APM %2, EAPM %3")
                           .arg(PlayerName(player), Decimal(player.Apm), Decimal(player.Eapm));
        if (player.Observer) continue;
        auto* series = new QLineSeries;
        series->setName(PlayerName(player));
        series->setColor(SlotColour(player.Player.Slot));
        QList<QPointF> points;
        points.reserve(static_cast<qsizetype>(player.ApmOverTime.size()) + 1);
        // Each line starts at (0, 0), and bucket i is drawn at the end of its span, (i + 1) bucket
        // lengths in.
        points.append(QPointF(0, 0));
        for (std::size_t i = 0; i < player.ApmOverTime.size(); ++i) {
            points.append(
                QPointF(static_cast<double>(i + 1) * bucketMinutes, player.ApmOverTime[i]));
            top = std::max(top, player.ApmOverTime[i]);
        }
        series->replace(points);
        chart_->addSeries(series);
        series->attachAxis(minutes);
        series->attachAxis(apm);
    }
    // At least one minute, so a game of zero frames still gets a valid range; the nice numbers may
    // widen both ranges further.
    minutes->setRange(0, std::max(1.0, game.Frames * replay::kFrameMilliseconds / 60'000.0));
    apm->setRange(0, top * 1.1);
    minutes->applyNiceNumbers();
    apm->applyNiceNumbers();
    Chart->setAccessibleDescription(description.join(QStringLiteral("; ")));
}

void GamePanel::FillBuild() {
    // Clearing first leaves the table empty when there is no game or the chosen slot has no
    // player.
    buildOrders_->Show({});
    if (!game_) return;
    const int slot = BuildPlayer->currentData().toInt();
    const auto player =
        std::find_if(game_->Players.begin(), game_->Players.end(),
                     [slot](const PlayerAnalysis& p) { return p.Player.Slot == slot; });
    if (player == game_->Players.end()) return;
    // The build list is copied into the model; `game_` keeps its own.
    buildOrders_->Show(player->Build);
}

void GamePanel::FillChat(const GameAnalysis& game) {
    Chat->setRowCount(static_cast<int>(game.Chat.size()));
    int row = 0;
    for (const replay::ChatMessage& message : game.Chat) {
        // A sender whose slot matches no player shows as its slot number; should several players
        // share a slot, the last one names it.
        QString sender = QStringLiteral("Slot %1").arg(message.SenderSlot);
        for (const PlayerAnalysis& player : game.Players)
            if (player.Player.Slot == message.SenderSlot) sender = PlayerName(player);
        SetRow(*Chat, row++, {Clock(message.Frame), sender, QString::fromStdString(message.Text)});
    }
    // Columns fit the chat's texts, so long messages widen the last column rather than wrap.
    Chat->resizeColumnsToContents();
}

}  // namespace tallowin
