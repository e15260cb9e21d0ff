#pragma once

#include <QMainWindow>
#include <chrono>
#include <cstddef>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueFile.h"
#include "catalogue/CatalogueMerge.h"
#include "catalogue/CodePage.h"
#include "desktop/Prompter.h"
#include "platform/WineRegistry.h"
#include "search/SearchRec.h"

class QAction;
class QDockWidget;
class QLabel;
class QMenu;
class QStatusBar;
class QToolBar;
class QToolButton;
class QSessionManager;
class QSettings;

class QIcon;

namespace tallowin {
namespace platform {
class AppendOnlyFile;
class GameLauncher;
}  // namespace platform

struct BatchFiles;
struct JournalBatch;

class FileDropTarget;
class FileManager;
class FilterField;
class GamePanel;
class ListFilterModel;
class LinkOpener;
class MapNameList;
class ReplayListHeader;
class ReplayListModel;
class ReplayListView;
class TStatisticsForm;
class WatchSession;
struct OtherOptions;
class TextCodec;

// The one main window: the catalogue list under a toolbar of commands. Each command handler
// keeps its name here and forwards to the command code of its subsystem.
class TMainForm final : public QMainWindow {
    Q_OBJECT

public:
    // What the window takes from its surroundings, so that tests can run it in a folder of
    // their own with scripted prompts.
    struct Services {
        Prompter* prompter = nullptr;
        // Folder where Replays.dat is read and written, ending in a separator.
        std::string catalogueFolder;
        std::function<platform::StarCraftInstall()> locateStarCraft;
        // Replaces files atomically; the system's when not set.
        AtomicFileWriter* fileWriter = nullptr;
        // Shows a replay in the file manager; the desktop's when not set.
        FileManager* fileManager = nullptr;
        // Starts the game and merges registry files; the system's when not set.
        platform::GameLauncher* gameLauncher = nullptr;
        // Opens the links of the about box; the desktop's when not set.
        LinkOpener* linkOpener = nullptr;
        // Ends the program after Run Starcraft; QApplication::quit when not set.
        std::function<void()> quit;
        // The code page of the user's locale, the default of older texts; the system's when
        // not set.
        std::optional<CodePageNumber> userCodePage;
        bool animate = true;
        // Whether what the filter and the code page read (the folded and the decoded texts of
        // every row) is prepared while the window is idle after its first paint; without it,
        // each row's is made when first needed. Off only to measure the start without it.
        bool prepareWhileIdle = true;
        // Most folders the watching of replay folders may watch (0: the system's limit).
        std::size_t watchLimit = 0;
        // How long a command's report stays in the status bar.
        std::chrono::milliseconds statusLifetime{15'000};
    };

    static constexpr const char* kCatalogueFileName = "Replays.dat";

    explicit TMainForm(Services services, QWidget* parent = nullptr);
    ~TMainForm() override;

    // The state the commands share, as the tests read it. What may be set from outside is what
    // a dialog sets: the catalogue's settings (the settings dialog), the search criteria (the
    // find dialog), and where the folder dialogs open.
    const std::string& scPath() const { return SCPath; }
    const std::string& winePrefix() const { return WinePrefix; }
    const std::string& listFileName() const { return ListFileName; }
    bool sortDirection() const { return SortDirection; }
    const std::optional<RowId>& lastFound() const { return LastFound; }
    // Makes the next Find Next search from the top, as new criteria from the find dialog do.
    void ForgetLastFound() { LastFound.reset(); }
    CatalogueSettings& settings() { return Settings; }
    TReplaySearchRec& searchRec() { return SearchRec; }
    const std::string& fdFolder() const { return FDFolder; }
    void SetFDFolder(std::string folder) { FDFolder = std::move(folder); }

    Catalogue& catalogue() { return catalogue_; }
    // Whether, after the first paint, texts are still being prepared while idle (see
    // Services::prepareWhileIdle).
    bool PreparingWhileIdle() const;
    // How the catalogue's texts read and are written back; the list, the dialogs, the search
    // and the filter all go through it.
    TextCodec& texts() { return *texts_; }
    // The code page older texts read in when the settings name none.
    CodePageNumber UserCodePage() const;
    ReplayListView* ReplayList = nullptr;
    ReplayListHeader* Header = nullptr;
    QToolBar* ToolBar = nullptr;
    QToolButton* AddReplayBtn = nullptr;
    QToolButton* AddDirBtn = nullptr;
    QToolButton* PropertiesBtn = nullptr;
    QToolButton* ExploreBtn = nullptr;
    QToolButton* GamePanelBtn = nullptr;
    QToolButton* StatisticsBtn = nullptr;
    QToolButton* ImportBtn = nullptr;
    QToolButton* ExportBtn = nullptr;
    QToolButton* DeleteBtn = nullptr;
    QToolButton* DeleteFileBtn = nullptr;
    QToolButton* CleanDeadBtn = nullptr;
    QToolButton* RelinkBtn = nullptr;
    QToolButton* DuplicateGamesBtn = nullptr;
    QToolButton* ReadFactsBtn = nullptr;
    QToolButton* FindBtn = nullptr;
    QToolButton* FindNextBtn = nullptr;
    QToolButton* SettingsBtn = nullptr;
    QToolButton* SCBtn = nullptr;
    QToolButton* WatchBtn = nullptr;
    QToolButton* AboutBtn = nullptr;
    QToolButton* CloseBtn = nullptr;
    QMenu* VersionsMenu = nullptr;
    // The list's menu (right button, the menu key, Shift+F10): the commands for the selected
    // rows, and those that live nowhere else.
    QMenu* ListMenu = nullptr;
    QAction* RenameFilesAction = nullptr;
    QAction* UndoRenameAction = nullptr;
    FileDropTarget* FileDrop = nullptr;
    QStatusBar* StatusBar = nullptr;
    // The filter above the list, the rows it lets through, and their count in the status bar.
    FilterField* FilterBox = nullptr;
    ListFilterModel* Filter = nullptr;
    QLabel* FilterCount = nullptr;
    // How the game of the current row went, in a dock below the list (MainFormPanel.cpp).
    QDockWidget* GameDock = nullptr;
    GamePanel* Game = nullptr;
    // Records by player (MainFormStatistics.cpp); made at its first use.
    TStatisticsForm* Statistics = nullptr;

    Prompter& prompter() { return *services_.prompter; }
    AtomicFileWriter& fileWriter() { return *services_.fileWriter; }
    FileManager& fileManager() { return *services_.fileManager; }
    // Where the window's size and place are remembered between starts: the desktop's usual
    // store of program settings (the registry on Windows, ~/.config on Linux), not the
    // catalogue file that other copies of the program share.
    static std::unique_ptr<QSettings> UserSettings();
    // Path of Replays.dat where the window saves it (also before the first save).
    std::string CatalogueFilePath() const;

    void LoadList();
    // Saves to Replays.dat. When the file changed since this window loaded or last saved it
    // (another copy of the program, the Windows program, a synced folder), the window's changes
    // are merged into the file as it is now, the window takes the result, and the user is told
    // which entries both changed.
    void SaveList();
    // Saves as closing does; true when the window may close. When the save fails, or the
    // catalogue could not be read at start, the user chooses: save to another file, close
    // without saving, or keep the window open (false).
    bool FormCloseQuery();
    // The save when the desktop session ends (logging off): as the close's, or, when nobody
    // may be asked, a plain save. True when the session may end; the window stays usable.
    bool SaveForSessionEnd(bool mayAsk);
    // Files handed to the program from outside (its command line, a second start): the window
    // comes to the front, replays are added as dropped ones are, and entry files are imported
    // once the user agrees. Each in the error boundary.
    void OpenGivenFiles(const std::vector<std::string>& paths);
    // The catalogue file that could not be read at start, which this window never saves over;
    // empty when the load went well or there was no file.
    const std::string& UnreadCatalogue() const { return unreadCatalogue_; }
    void ShowError(const std::exception& error);
    // The one error boundary of the commands: every toolbar, key, menu and list command runs
    // in it. An error the command does not handle ends the command in the standard error box;
    // it must never leave through Qt's event loop, which would end the program.
    template <typename Command>
    void Guarded(Command&& command);
    // Says in the status bar what a command did; it goes after Services::statusLifetime, or
    // at the next report.
    void ShowStatus(const QString& text);

    // Toolbar commands.
    void AddReplayBtnClick();
    void AddDirBtnClick();
    void PropertiesBtnClick();
    void ExploreBtnClick();
    // Shows or hides the Game panel.
    void GamePanelBtnClick();
    // Opens the Statistics window, which also saves the list as CSV (the rows and columns
    // shown, the texts as shown).
    void StatisticsBtnClick();
    void ExportListCsvClick();
    void ImportBtnClick();
    void ExportBtnClick();
    void DeleteBtnClick();
    void DeleteFileBtnClick();
    void CleanDeadBtnClick();
    // Find moved replays, Select duplicate games and Read game facts again (MainFormGames.cpp).
    void RelinkBtnClick();
    void DuplicateGamesBtnClick();
    void ReadFactsBtnClick();
    // Rename and sort files (F2), and undoing its last batch (MainFormRename.cpp); both in the
    // list's menu.
    void RenameFilesClick();
    void UndoRenameClick();
    void FindBtnClick();
    void FindNextBtnClick();
    void SettingsBtnClick();
    void SCBtnClick();
    // Watches the current row's replay in the version it needs (MainFormStarcraft.cpp).
    void WatchBtnClick();
    void AboutBtnClick();
    void CloseBtnClick();
    void BuildSCMenu();
    // Click handler of every item of VersionsMenu (the item is the sender).
    void MIClick();

    // List events.
    void ReplayListHeaderClick(int column);
    void ReplayListAfterPaint();
    void ReplayListDblClick();
    // Files dropped on the list, full paths in the order dropped.
    void FileDropFMDragDrop(const std::vector<std::string>& paths);
    // True when the key ran a command (the list still gets the key afterwards). The commands
    // it runs are the toolbar's, each in the error boundary.
    bool ReplayListKeyDown(int key, Qt::KeyboardModifiers modifiers);

    // Watching replay folders (MainFormWatch.cpp): starts, restarts or stops it as
    // Settings.Watch says. The session exists only while watching is on.
    // At start the folders' older files are left out: they were there at the last save, so
    // the user has either catalogued them or removed them from the list.
    // Resume: after a close that did not happen, from the moment watching stopped.
    enum class WatchStart { Now, AfterLoad, Resume };
    void ApplyWatchSettings(WatchStart start = WatchStart::Now);
    void StopWatching();
    // For a close: stops watching once every replay that has come is in the catalogue, so that
    // the save holds them (waits at most the quiet time for files still being written).
    void FinishWatching();
    // Watches again after FinishWatching when the window stays open.
    void ResumeWatching();
    WatchSession* Watching() const { return watch_; }
    // The folders the settings dialog offers to watch: the replay folders that exist.
    std::vector<std::string> OfferedWatchFolders() const;

    // Catalogue rows of the current selection (shown rows only), in catalogue order.
    std::vector<std::size_t> SelectedRows() const;
    // Catalogue rows of every row the list shows, in catalogue order.
    std::vector<std::size_t> ShownRows() const;
    // The catalogue row of the list's current row; nothing when there is none.
    std::optional<std::size_t> CurrentRow() const;
    // Selects exactly these catalogue rows, each through the filter (a hidden row is passed
    // over), makes the first current and shows it. Returns how many were selected.
    std::size_t SelectCatalogueRows(const std::vector<std::size_t>& rows);

    // The filter: parses the text and shows the rows that match.
    void FilterChanged(const QString& text);
    // What a command that adds entries needs to say afterwards how many the filter hides.
    struct AddWatch {
        std::size_t rowsBefore = 0;
        QString statusBefore;
    };
    AddWatch WatchAdditions() const;
    void ReportHiddenAdditions(const AddWatch& watch);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void BuildToolBar();
    void BuildList();
    void BuildGameButtons();
    void BuildListMenu();
    // Renamed files: the journal beside the catalogue, the file system and the save as a batch
    // of moves uses them, undoing a batch, and a batch a crash cut short, at start.
    std::string MovesJournalPath() const;
    BatchFiles BatchFilesFor(platform::AppendOnlyFile& journal);
    QString UndoBatch(const JournalBatch& batch);
    void ResumeInterruptedMoves();
    void BuildGamePanel();
    void BuildStatisticsButton();
    // Puts the game of the current row on the Game panel when it is shown and the row's replay
    // is not the one already there.
    void ShowCurrentGame();
    // Puts the filter between the list and its model, and its field on the toolbar.
    void BuildFilter();
    void FilterDecodesAsShown();
    void ShowFilterCount();
    // Says in the status bar why the filter's bad terms are ignored, for as long as they are
    // there (the field's hint says it too, but only to the mouse).
    void ShowFilterProblems();
    QToolButton* AddButton(int image, const QString& hint, void (TMainForm::*handler)());
    QToolButton* AddButton(const QIcon& icon, const QString& hint, void (TMainForm::*handler)());
    void CommitData(QSessionManager& manager);
    // The window's size and place, and where the Game panel is, for the next start.
    void RememberWindowPlace();
    // Reads texts as the settings say (the code page stored, or the locale's).
    void ApplyTextSettings();
    int SavedColumnWidth(int column) const;
    void ShowLoadFailure(const std::exception& error);
    void ShowUnknownError();
    // The bodies of commands too long to sit in their handler's boundary.
    void ImportEntryFile();
    void ImportEntriesFrom(const QString& file);
    // SaveList without a word to the user; the file names of the entries both sides changed.
    std::vector<std::string> SaveMerged();
    // What the window and the file had in common: after a load or a save.
    void RememberBase(const FileStamp& stamp);
    void ApplyStoredSettings();
    void ApplySettingsDialog();
    // Writes what OK in the settings dialog chose, then applies it; throws WriteError.
    void StoreSettings(const OtherOptions& options);
    void SwitchToVersionOf(const QAction& item);
    // The map names the Add Replay dialog offers, kept from one dialog to the next; made at the
    // first dialog (MainFormEditing.cpp).
    MapNameList& MapNames();
    // The way out of a close that cannot save where it should: `reason` says why. True when
    // the window may close.
    bool OfferWayOut(const QString& reason, Prompter::Icon icon);
    // The save of FormCloseQuery, once watching has stopped; true when the window may close.
    bool SaveForClose();
    // Saves the catalogue to a file the user picks; false when cancelled or failed (the error
    // then becomes the next reason).
    bool SaveElsewhere(QString& reason);

    std::string SCPath;
    std::string WinePrefix;
    bool SortDirection = false;
    TReplaySearchRec SearchRec;
    std::optional<RowId> LastFound;
    CatalogueSettings Settings;  // column layout, colours, watching, code page
    std::string ListFileName;
    std::string FDFolder;  // where the folder dialogs of bulk adding and relinking open

    Services services_;  // every service set: the system's wherever none was given
    Catalogue catalogue_;
    std::unique_ptr<TextCodec> texts_;
    ReplayListModel* model_ = nullptr;
    bool shownOnce_ = false;
    bool paintedOnce_ = false;
    std::string unreadCatalogue_;
    bool closeWithoutSaving_ = false;  // the user chose so; a later close asks no more
    WatchSession* watch_ = nullptr;
    QString filterProblems_;  // what ShowFilterProblems last put in the status bar
    std::filesystem::file_time_type watchFinishedAt_{};
    CatalogueBase base_;
    std::optional<std::string> panelReplay_;  // what the Game panel was last asked to show
    MapNameList* maps_ = nullptr;
};

template <typename Command>
void TMainForm::Guarded(Command&& command) {
    try {
        std::forward<Command>(command)();
    } catch (const std::exception& error) {
        ShowError(error);
    } catch (...) {
        ShowUnknownError();
    }
}

}  // namespace tallowin
