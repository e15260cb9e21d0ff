#include "app/MainForm.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScreen>
#include <QSessionManager>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <utility>

#include "about/LinkOpener.h"
#include "catalogue/CodePageSettings.h"
#include "catalogue/DateTime.h"
#include "desktop/FileManager.h"
#include "desktop/GameLauncher.h"
#include "editing/FileDropTarget.h"
#include "platform/AtomicFileWriter.h"
#include "platform/CodePages.h"
#include "search/ListFilterModel.h"
#include "statistics/StatisticsForm.h"
#include "view/ImageList.h"
#include "view/QtText.h"
#include "view/ReplayListDelegate.h"
#include "view/ReplayListHeader.h"
#include "view/ReplayListModel.h"
#include "view/ReplayListView.h"
#include "view/Screen.h"
#include "view/Sort.h"
#include "view/TextCodec.h"

namespace tallowin {
namespace {

// The services the caller left unset, taken from the system once, so that the commands use
// each one as it is.
TMainForm::Services WithSystemDefaults(TMainForm::Services services) {
    if (!services.locateStarCraft)
        services.locateStarCraft = [] { return platform::StarCraftInstall{}; };
    if (!services.fileWriter) services.fileWriter = &platform::SystemFileWriter();
    if (!services.fileManager) services.fileManager = &SystemFileManager();
    if (!services.gameLauncher) services.gameLauncher = &platform::SystemGameLauncher();
    if (!services.linkOpener) services.linkOpener = &SystemLinkOpener();
    if (!services.quit) services.quit = [] { QApplication::quit(); };
    if (!services.userCodePage) services.userCodePage = platform::UserCodePage();
    return services;
}

constexpr int kButtonSize = 25;
constexpr int kSplitButtonWidth = 36;
constexpr int kFontPixelSize = 11;
constexpr int kClientWidth = 721;
constexpr int kClientHeight = 352;

constexpr const char* kWindowGeometryKey = "MainWindow/Geometry";
constexpr const char* kWindowStateKey = "MainWindow/State";

// A toolbar button's name for screen readers: its hint without the shortcut in brackets.
QString AccessibleButtonName(const QString& hint) {
    const qsizetype bracket = hint.lastIndexOf(QStringLiteral(" ("));
    return bracket > 0 && hint.endsWith(QLatin1Char(')')) ? hint.left(bracket) : hint;
}

}  // namespace

TMainForm::TMainForm(Services services, QWidget* parent)
    : QMainWindow(parent), services_(WithSystemDefaults(std::move(services))) {
    setWindowTitle(QStringLiteral("Tallowin Starcraft Replay Manager"));
    // The fixed column widths were laid out for an 8-point font at 96 dpi (11 pixels); the
    // desktop's usual 10-point font would cut the dates and lengths.
    QFont listFont = font();
    listFont.setPixelSize(kFontPixelSize);
    setFont(listFont);
    resize(kClientWidth, kClientHeight);  // the frame around it is the window manager's
    // Made before the list's model, so that its cache hears of a change before the list asks.
    texts_ = std::make_unique<TextCodec>(catalogue_, UserCodePage());
    // Nothing the first paint does not need is done before it (see ReplayListAfterPaint).
    texts_->SetIdleDecoding(false);
    BuildToolBar();
    BuildList();
    BuildGamePanel();
    StatusBar = statusBar();
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    FormCreate();
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    // Size, place and maximised state of the last run; the first start keeps the centred size.
    const QByteArray geometry = UserSettings()->value(kWindowGeometryKey).toByteArray();
    if (!geometry.isEmpty()) restoreGeometry(geometry);
    // Where the Game panel is and whether it is shown.
    restoreState(UserSettings()->value(kWindowStateKey).toByteArray());
    ReplayList->setFocus();
    connect(qApp, &QGuiApplication::commitDataRequest, this, &TMainForm::CommitData);
}

TMainForm::~TMainForm() {
    StopWatching();
    // The list and its model hold on to the catalogue, a member that goes before the children;
    // so does the Statistics window.
    delete std::exchange(Statistics, nullptr);
    delete std::exchange(ReplayList, nullptr);
    delete std::exchange(Filter, nullptr);
    delete model_;
}

bool TMainForm::PreparingWhileIdle() const {
    return paintedOnce_ && services_.prepareWhileIdle &&
           (texts_->DecodingWhileIdle() || !Filter->Prepared());
}

CodePageNumber TMainForm::UserCodePage() const { return *services_.userCodePage; }

void TMainForm::ApplyTextSettings() {
    texts_->SetWriteInCodePage(Settings.WriteInCodePage);
    const CodePageNumber before = texts_->CodePage();
    texts_->SetCodePage(StoredCodePage(Settings.CodePage, UserCodePage()));
    // The filter keeps its own folded texts: they are made again in the new code page.
    if (Filter && texts_->CodePage() != before) FilterDecodesAsShown();
}

void TMainForm::FilterDecodesAsShown() {
    Filter->SetTextDecoder([this](std::string_view bytes) { return texts_->Decode(bytes); });
}

QToolButton* TMainForm::AddButton(int image, const QString& hint, void (TMainForm::*handler)()) {
    return AddButton(IL().ThemedIcon(image), hint, handler);
}

QToolButton* TMainForm::AddButton(const QIcon& icon, const QString& hint,
                                  void (TMainForm::*handler)()) {
    auto* button = new QToolButton(ToolBar);
    button->setIcon(icon);
    button->setIconSize(QSize(ImageList::kSize, ImageList::kSize));
    button->setFixedSize(kButtonSize, kButtonSize);
    button->setAutoRaise(true);
    button->setToolTip(hint);
    button->setAccessibleName(AccessibleButtonName(hint));
    button->setFocusPolicy(Qt::NoFocus);  // the list is the only control that takes the keyboard
    connect(button, &QToolButton::clicked, this, handler);
    ToolBar->addWidget(button);
    return button;
}

void TMainForm::BuildToolBar() {
    ToolBar = addToolBar(QStringLiteral("ToolBar"));
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setMovable(false);
    ToolBar->setFloatable(false);
    ToolBar->toggleViewAction()->setVisible(false);
    ToolBar->setContextMenuPolicy(Qt::PreventContextMenu);

    AddReplayBtn = AddButton(ImageList::kImgAdd, "Add (Ctrl+N)", &TMainForm::AddReplayBtnClick);
    AddDirBtn = AddButton(ImageList::kImgAddFolder, "Add whole directory of replays",
                          &TMainForm::AddDirBtnClick);
    PropertiesBtn = AddButton(ImageList::kImgProperties, "Properties (Enter)",
                              &TMainForm::PropertiesBtnClick);
    ExploreBtn = AddButton(ImageList::kImgExplore, "Explore folder with this replay (Ctrl+E)",
                           &TMainForm::ExploreBtnClick);
    GamePanelBtn = AddButton(QIcon(QStringLiteral(":/icons/game-panel.svg")), "Game panel (F4)",
                             &TMainForm::GamePanelBtnClick);
    BuildStatisticsButton();
    ToolBar->addSeparator();
    ImportBtn = AddButton(ImageList::kImgImport, "Import entries", &TMainForm::ImportBtnClick);
    ExportBtn = AddButton(ImageList::kImgExport, "Export entries", &TMainForm::ExportBtnClick);
    ToolBar->addSeparator();
    DeleteBtn = AddButton(ImageList::kImgDelete, "Delete (Del)", &TMainForm::DeleteBtnClick);
    DeleteFileBtn = AddButton(ImageList::kImgDeleteFile, "Delete File", &TMainForm::DeleteFileBtnClick);
    CleanDeadBtn = AddButton(ImageList::kImgClean, "Clean dead and duplicate files",
                             &TMainForm::CleanDeadBtnClick);
    BuildGameButtons();
    ToolBar->addSeparator();
    FindBtn = AddButton(ImageList::kImgFind, "Find (Ctrl+F)", &TMainForm::FindBtnClick);
    FindNextBtn = AddButton(ImageList::kImgFindNext, "Find Next (F3)", &TMainForm::FindNextBtnClick);
    ToolBar->addSeparator();
    SettingsBtn = AddButton(ImageList::kImgSettings, "Settings", &TMainForm::SettingsBtnClick);
    SCBtn = AddButton(ImageList::kImgRunGame, "Run Starcraft", &TMainForm::SCBtnClick);
    SCBtn->setFixedWidth(kSplitButtonWidth);
    VersionsMenu = new QMenu(SCBtn);
    VersionsMenu->setToolTipsVisible(true);
    SCBtn->setMenu(VersionsMenu);
    SCBtn->setPopupMode(QToolButton::MenuButtonPopup);
    WatchBtn = AddButton(QIcon(QStringLiteral(":/icons/watch-replay.svg")),
                         "Watch replay in its version (Ctrl+W)", &TMainForm::WatchBtnClick);
    AboutBtn = AddButton(ImageList::kImgAbout, "About this software... (F1)", &TMainForm::AboutBtnClick);
    CloseBtn = AddButton(ImageList::kImgClose, "Close", &TMainForm::CloseBtnClick);

    for (QToolButton* button :
         {PropertiesBtn, ExploreBtn, ExportBtn, DeleteBtn, DeleteFileBtn, WatchBtn})
        button->setEnabled(false);
}

void TMainForm::BuildList() {
    model_ = new ReplayListModel(*texts_, this);
    ReplayList = new ReplayListView(this);
    Header = new ReplayListHeader(ReplayList);
    ReplayList->setHeader(Header);
    BuildFilter();
    Header->ApplyLayout(ColumnLayout{});
    Header->SetSavedWidthSource([this](int column) { return SavedColumnWidth(column); });
    connect(Header, &QHeaderView::sectionClicked, this, &TMainForm::ReplayListHeaderClick);
    connect(ReplayList, &ReplayListView::painted, this, &TMainForm::ReplayListAfterPaint);
    ReplayList->SetPaintFailureHandler([this](const QString& text) {
        prompter().Message(this, Prompter::Icon::None, QApplication::applicationName(), text,
                           QMessageBox::Ok, QMessageBox::Ok);
    });
    ReplayList->installEventFilter(this);
    ReplayList->viewport()->installEventFilter(this);
    FileDrop = new FileDropTarget(ReplayList, [this](const std::vector<std::string>& paths) {
        FileDropFMDragDrop(paths);
    });
    setCentralWidget(ReplayList);
    BuildListMenu();
}

void TMainForm::FormCreate() {
    try {
        SortDirection = false;
        FormatSettings formats = CurrentFormatSettings();
        formats.ShortDateFormat = "dd/MM/yy";
        formats.LongDateFormat = "dddd dd MMMM yyyy";
        SetFormatSettings(formats);

        const std::string path = CatalogueFilePath();
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) {
            ListFileName = path;
            try {
                LoadList();
            } catch (...) {
                unreadCatalogue_ = path;
                throw;
            }
        } else {
            RememberBase(StampOf(path));
        }
        // A batch of file moves cut short last time: the entries first point where the files are.
        ResumeInterruptedMoves();

        // Without a file, the colours a file without their keys gets, not black on black.
        ReplayList->Delegate().SetStartColor(Settings.StartColor);
        ReplayList->Delegate().SetEndColor(Settings.EndColor);

        const platform::StarCraftInstall install = services_.locateStarCraft();
        SCPath = install.Path;
        WinePrefix = install.WinePrefix;

        BuildSCMenu();
        SetSearchDefaults(SearchRec);
        FDFolder = SCPath;
        ApplyWatchSettings(WatchStart::AfterLoad);
    } catch (const std::exception& error) {
        // The window still appears, with the steps before the error done.
        if (unreadCatalogue_.empty())
            ShowError(error);
        else
            ShowLoadFailure(error);
    }
}

std::unique_ptr<QSettings> TMainForm::UserSettings() {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Tallowin"),
                                       QStringLiteral("Replay Manager"));
}

std::string TMainForm::CatalogueFilePath() const {
    return services_.catalogueFolder + kCatalogueFileName;
}

void TMainForm::LoadList() {
    // Taken first: a write while the file is read shows as a change at the save.
    const FileStamp stamp = StampOf(ListFileName);
    tallowin::LoadList(ListFileName, catalogue_, Settings);
    ApplyStoredSettings();
    RememberBase(stamp);
}

void TMainForm::ApplyStoredSettings() {
    Header->ApplyLayout(Settings.Columns);
    ReplayList->Delegate().SetStartColor(Settings.StartColor);
    ReplayList->Delegate().SetEndColor(Settings.EndColor);
    ApplyTextSettings();
}

void TMainForm::RememberBase(const FileStamp& stamp) {
    // The layout as the header holds it, which is what a save compares it with.
    Settings.Columns = Header->CurrentLayout();
    base_ = CatalogueBase(catalogue_, Settings, stamp);
}

int TMainForm::SavedColumnWidth(int column) const {
    return ReadSavedColumnWidth(CatalogueFilePath(), column);
}

void TMainForm::RememberWindowPlace() {
    const std::unique_ptr<QSettings> user = UserSettings();
    user->setValue(kWindowGeometryKey, saveGeometry());
    user->setValue(kWindowStateKey, saveState());
}

void TMainForm::ShowError(const std::exception& error) {
    ShowErrorBox(prompter(), this, QString::fromStdString(error.what()));
}

void TMainForm::ShowUnknownError() {
    ShowErrorBox(prompter(), this, QStringLiteral("An unexpected error ended the command"));
}

void TMainForm::ShowStatus(const QString& text) {
    StatusBar->showMessage(text, static_cast<int>(services_.statusLifetime.count()));
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shownOnce_) return;
    shownOnce_ = true;
    if (!services_.animate || !HasScreen()) return;
    auto* fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setDuration(180);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setEasingCurve(QEasingCurve::OutCubic);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

std::vector<std::size_t> TMainForm::SelectedRows() const {
    std::vector<std::size_t> rows;
    // The one place where rows of the view become rows of the catalogue.
    for (const QModelIndex& index : ReplayList->selectionModel()->selectedRows())
        rows.push_back(static_cast<std::size_t>(Filter->mapToSource(index).row()));
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::vector<std::size_t> TMainForm::ShownRows() const {
    std::vector<std::size_t> rows;
    rows.reserve(static_cast<std::size_t>(Filter->rowCount()));
    for (int row = 0; row < Filter->rowCount(); ++row)
        rows.push_back(static_cast<std::size_t>(Filter->mapToSource(Filter->index(row, 0)).row()));
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::optional<std::size_t> TMainForm::CurrentRow() const {
    // The same mapping for the row that has the focus.
    const QModelIndex current = ReplayList->currentIndex();
    const QModelIndex source = current.isValid() ? Filter->mapToSource(current) : QModelIndex();
    if (!source.isValid() || static_cast<std::size_t>(source.row()) >= catalogue_.size())
        return std::nullopt;
    return static_cast<std::size_t>(source.row());
}

std::size_t TMainForm::SelectCatalogueRows(const std::vector<std::size_t>& rows) {
    // The other way: rows of the catalogue become rows of the view, or nothing when hidden.
    QItemSelection selection;
    QModelIndex first;
    for (std::size_t row : rows) {
        const QModelIndex index = Filter->mapFromSource(model_->index(static_cast<int>(row), 0));
        if (!index.isValid()) continue;
        selection.select(index, index);
        if (!first.isValid()) first = index;
    }
    QItemSelectionModel& model = *ReplayList->selectionModel();
    model.select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (first.isValid()) {
        model.setCurrentIndex(first, QItemSelectionModel::NoUpdate);
        ReplayList->scrollTo(first, QAbstractItemView::EnsureVisible);
    }
    ReplayList->viewport()->update();
    return static_cast<std::size_t>(model.selectedRows().size());
}

void TMainForm::ReplayListAfterPaint() {
    if (!std::exchange(paintedOnce_, true) && services_.prepareWhileIdle) {
        texts_->SetIdleDecoding(true);
        Filter->PrepareWhileIdle();
    }
    // A sort, a filter or a removal can put another replay in the current row without the
    // current row changing.
    ShowCurrentGame();
    const std::size_t n = static_cast<std::size_t>(ReplayList->selectionModel()->selectedRows().size());
    DeleteBtn->setEnabled(n >= 1);
    DeleteFileBtn->setEnabled(n >= 1);
    ReadFactsBtn->setEnabled(n >= 1);
    PropertiesBtn->setEnabled(n >= 1);
    ExportBtn->setEnabled(n >= 1);
    ExploreBtn->setEnabled(n == 1);
    WatchBtn->setEnabled(n >= 1);
}

void TMainForm::ReplayListHeaderClick(int column) {
    Guarded([this, column] {
        SortCatalogue(catalogue_, column,
                      SortDirection ? tallowin::SortDirection::Descending
                                    : tallowin::SortDirection::Ascending);
        SortDirection = !SortDirection;
        ReplayList->viewport()->update();
    });
}

bool TMainForm::ReplayListKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!PropertiesBtn->isEnabled()) return false;
            PropertiesBtnClick();
            return true;
        case Qt::Key_Delete: DeleteBtnClick(); return true;
        case Qt::Key_A:
            if (!ctrl) return false;
            ReplayList->selectAll();
            return true;
        case Qt::Key_E:
            if (!ctrl || !ExploreBtn->isEnabled()) return false;
            ExploreBtnClick();
            return true;
        case Qt::Key_F:
            if (!ctrl) return false;
            FindBtnClick();
            return true;
        case Qt::Key_N:
            if (!ctrl) return false;
            AddReplayBtnClick();
            return true;
        case Qt::Key_W:
            if (!ctrl || !WatchBtn->isEnabled()) return false;
            WatchBtnClick();
            return true;
        case Qt::Key_F1: AboutBtnClick(); return true;
        case Qt::Key_F2: RenameFilesClick(); return true;
        case Qt::Key_F3: FindNextBtnClick(); return true;
        case Qt::Key_F4: GamePanelBtnClick(); return true;
        case Qt::Key_F7: StatisticsBtnClick(); return true;
        default: return false;
    }
}

void TMainForm::ReplayListDblClick() { PropertiesBtnClick(); }

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (!ReplayList) return QMainWindow::eventFilter(watched, event);
    if (watched == ReplayList && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+A is the list's own select-all; the other keys stay with the list afterwards.
        if (ReplayListKeyDown(key->key(), key->modifiers()) && key->key() == Qt::Key_A) return true;
        return false;
    }
    // The left button's double click is the list's; the other buttons' second press stays an
    // ordinary press that selects, as their single click does.
    if (watched == ReplayList->viewport() && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        ReplayListDblClick();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace tallowin
