#pragma once

#include <QFutureWatcher>
#include <QString>
#include <QThreadPool>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "catalogue/CodePage.h"
#include "replayfile/Analysis.h"

class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QSplitter;
class QTableView;
class QTableWidget;

namespace tallowin {

class BuildOrderModel;

// How the game of one replay went: its players with their APM, EAPM and the winner estimate,
// the APM over time as a chart, the build orders of one player and the chat. The replay is read
// on a thread of the panel's own; asking for another while one is read never waits, and only
// the last one asked for is shown. Nothing of it goes into the catalogue.
class GamePanel final : public QWidget {
    Q_OBJECT

public:
    explicit GamePanel(QWidget* parent = nullptr);
    ~GamePanel() override;

    // Reads the replay at `path` (as the catalogue holds it) and shows its game once read. Chat
    // texts that are not UTF-8 are read in `codePage`.
    void ShowReplay(const std::string& path, CodePageNumber codePage);
    // No row: nothing to show; a replay still being read is not shown.
    void ShowNothing();
    // True while a replay asked for has not been shown yet.
    bool Busy() const { return busy_ || pending_.has_value(); }

    // The one line above the game: the replay shown, or why there is nothing to show.
    QLabel* Message = nullptr;
    QTableWidget* Players = nullptr;
    QChartView* Chart = nullptr;
    QComboBox* BuildPlayer = nullptr;
    QLabel* BuildNote = nullptr;
    QTableView* Build = nullptr;
    QTableWidget* Chat = nullptr;

signals:
    // A replay's game (or why it could not be read) is on the panel now.
    void shown(const QString& path);

private:
    struct Request {
        std::string path;
        CodePageNumber codePage{};
    };
    struct Result {
        std::optional<replay::GameAnalysis> game;
        QString error;
    };
    static Result Analyse(const Request& request);
    void Start(Request request);
    void Finished();
    void Present(const QString& path, const Result& result);
    void FillPlayers(const replay::GameAnalysis& game);
    void FillChart(const replay::GameAnalysis& game);
    void FillBuild();
    void FillChat(const replay::GameAnalysis& game);

    // One replay is read at a time; a request that comes meanwhile waits here, replacing the one
    // that waited before, so moving through a long list reads at most two files.
    QThreadPool pool_;
    QFutureWatcher<Result> watcher_;
    bool busy_ = false;
    QString running_;
    std::optional<Request> pending_;
    std::uint64_t generation_ = 0;  // counts the requests; a result of an older one is dropped
    std::uint64_t runningGeneration_ = 0;
    QSplitter* content_ = nullptr;
    QChart* chart_ = nullptr;
    BuildOrderModel* buildOrders_ = nullptr;
    std::optional<replay::GameAnalysis> game_;
};

}  // namespace tallowin
