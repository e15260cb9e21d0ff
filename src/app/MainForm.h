#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueFile.h"
#include "catalogue/CodePage.h"
#include "platform/Prompter.h"
#include "platform/WineRegistry.h"
#include "search/SearchRec.h"

class QMenu;
class QStatusBar;
class QToolBar;
class QToolButton;
class QSessionManager;
class QSettings;

namespace tallowin {
namespace platform {
class GameLauncher;
}

class FileDropTarget;
class FileManager;
class LinkOpener;
class ReplayListHeader;
class ReplayListModel;
class ReplayListView;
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
    };

    static constexpr const char* kCatalogueFileName = "Replays.dat";

    explicit TMainForm(Services services, QWidget* parent = nullptr);
    ~TMainForm() override;

    // Fields that the commands share.
    std::string SCPath;
    std::string WinePrefix;
    bool SortDirection = false;
    TReplaySearchRec SearchRec;
    std::optional<RowId> LastFound;
    CatalogueSettings Settings;  // column layout, StartColor, EndColor
    std::string ListFileName;
    std::string FDFolder;  // where the folder dialog of bulk adding opens

    Catalogue& catalogue() { return catalogue_; }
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
    QToolButton* ImportBtn = nullptr;
    QToolButton* ExportBtn = nullptr;
    QToolButton* DeleteBtn = nullptr;
    QToolButton* DeleteFileBtn = nullptr;
    QToolButton* CleanDeadBtn = nullptr;
    QToolButton* FindBtn = nullptr;
    QToolButton* FindNextBtn = nullptr;
    QToolButton* SettingsBtn = nullptr;
    QToolButton* SCBtn = nullptr;
    QToolButton* AboutBtn = nullptr;
    QToolButton* CloseBtn = nullptr;
    QMenu* VersionsMenu = nullptr;
    FileDropTarget* FileDrop = nullptr;
    QStatusBar* StatusBar = nullptr;

    Prompter& prompter() { return *services_.prompter; }
    AtomicFileWriter& fileWriter();
    FileManager& fileManager();
    // Where the window's size and place are remembered between starts: the desktop's usual
    // store of program settings (the registry on Windows, ~/.config on Linux), not the
    // catalogue file that other copies of the program share.
    static std::unique_ptr<QSettings> UserSettings();
    // Path of Replays.dat where the window saves it (also before the first save).
    std::string CatalogueFilePath() const;

    void LoadList();
    void SaveList();
    // Saves as closing does; false (after showing the error) when the save failed.
    bool FormCloseQuery();
    void ShowError(const std::exception& error);
    // Says in the status bar what a command did; it stays until the next report.
    void ShowStatus(const QString& text);

    // Toolbar commands.
    void AddReplayBtnClick();
    void AddDirBtnClick();
    void PropertiesBtnClick();
    void ExploreBtnClick();
    void ImportBtnClick();
    void ExportBtnClick();
    void DeleteBtnClick();
    void DeleteFileBtnClick();
    void CleanDeadBtnClick();
    void FindBtnClick();
    void FindNextBtnClick();
    void SettingsBtnClick();
    void SCBtnClick();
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
    // True when the key ran a command (the list still gets the key afterwards).
    bool ReplayListKeyDown(int key, Qt::KeyboardModifiers modifiers);

    // Rows of the current selection, in catalogue order.
    std::vector<std::size_t> SelectedRows() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void BuildToolBar();
    void BuildList();
    QToolButton* AddButton(int image, const QString& hint, void (TMainForm::*handler)());
    void CommitData(QSessionManager& manager);
    // Reads texts as the settings say (the code page stored, or the locale's).
    void ApplyTextSettings();
    int SavedColumnWidth(int column) const;

    Services services_;
    Catalogue catalogue_;
    std::unique_ptr<TextCodec> texts_;
    ReplayListModel* model_ = nullptr;
    bool shownOnce_ = false;
};

}  // namespace tallowin
