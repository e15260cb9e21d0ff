/*
 * Starts the program. It parses the command line, picks the folder of Replays.dat, and claims a
 * single instance given that file's path, so a later start can hand its files over and exit. The
 * first instance sets the hint style, icon and locale formats, builds the window, opens the given
 * files and forwards files from later starts through GiveWhenIdle. An end request quits only if
 * the window closed.
 */
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <string>
#include <vector>

#include "app/EndRequests.h"
#include "app/HintStyle.h"
#include "app/MainForm.h"
#include "app/SingleInstance.h"
#include "catalogue/DateTime.h"
#include "platform/CatalogueLocation.h"
#include "platform/ExecutableFolder.h"
#include "platform/LocaleFormat.h"
#include "platform/Prompter.h"
#include "platform/WineRegistry.h"
#include "view/ImageList.h"

namespace {

// Turns Qt paths into the local bytes that the window's file code takes.
std::vector<std::string> LocalPaths(const QStringList& files) {
    std::vector<std::string> paths;
    for (const QString& file : files) paths.push_back(QFile::encodeName(file).toStdString());
    return paths;
}

// Files handed over while a dialog of the window is open wait until it has closed: a command in
// the middle of its work must not see rows appear.
void GiveWhenIdle(tallowin::TMainForm& window, std::vector<std::string> paths) {
    if (QApplication::activeModalWidget() == nullptr) {
        window.OpenGivenFiles(paths);
        return;
    }
    // With the window as context object, the retry is cancelled if the window goes away; otherwise
    // it retries every 200 ms until no dialog is open.
    QTimer::singleShot(200, &window, [&window, paths = std::move(paths)]() mutable {
        GiveWhenIdle(window, std::move(paths));
    });
}

}  // namespace

int main(int argc, char* argv[]) {
    using namespace tallowin;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallowin Starcraft Replay Manager"));
    QApplication::setDesktopFileName(QStringLiteral("tallowin-replay-manager"));

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption folderOption(
        QStringLiteral("catalogue-folder"),
        QStringLiteral("Use the Replays.dat in <folder> instead of the usual one."),
        QStringLiteral("folder"));
    parser.addOption(folderOption);
    parser.addPositionalArgument(
        QStringLiteral("files"),
        QStringLiteral("Replays (.rep) to add and entry files (.rif) to import."),
        QStringLiteral("[files...]"));
    parser.process(app);
    // Made absolute here: the window they are handed to may run in another folder.
    QStringList files;
    for (const QString& file : parser.positionalArguments())
        files << QFileInfo(file).absoluteFilePath();

    std::string catalogueFolder;
    if (parser.isSet(folderOption)) {
        // Services expects the folder to end in a separator, hence the added slash.
        catalogueFolder =
            QFile::encodeName(QDir(parser.value(folderOption)).absolutePath()).toStdString() + "/";
    } else {
        const QString dataFolder =
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        catalogueFolder = platform::CatalogueFolder(
            platform::ExecutableFolder(), dataFolder.toStdString(), platform::PosixFolderProbe());
    }
    // The data folder must exist before the first save can put Replays.dat there.
    QDir().mkpath(QString::fromStdString(catalogueFolder));

    SingleInstance instance(
        QFile::decodeName((catalogueFolder + TMainForm::kCatalogueFileName).c_str()),
        QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
    const SingleInstance::Start start = instance.Claim(files);
    // A start that handed its files over ends here, before any window is made.
    if (start == SingleInstance::Start::HandedOver) return 0;

    // QApplication takes ownership of the style.
    QApplication::setStyle(new HintStyle);
    QApplication::setWindowIcon(IL().ProgramIcon());
    // Set before the window is built, so its dates and numbers follow the locale from the start.
    SetFormatSettings(platform::LocaleFormatSettings());

    QtPrompter prompter;
    TMainForm::Services services;
    services.prompter = &prompter;
    services.catalogueFolder = catalogueFolder;
    services.locateStarCraft = [] { return platform::InstallLocator::FromEnvironment()->Locate(); };

    TMainForm window(std::move(services));
    window.show();
    if (!files.isEmpty()) window.OpenGivenFiles(LocalPaths(files));
    QObject::connect(
        &instance, &SingleInstance::filesReceived, &window,
        [&window](const QStringList& given) { GiveWhenIdle(window, LocalPaths(given)); });
    // Only the first instance listens for files from later starts.
    if (start == SingleInstance::Start::First) instance.Listen();
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &instance,
                     &SingleInstance::StopListening);
    EndRequests ends;
    QObject::connect(&ends, &EndRequests::requested, &window, [&window] {
        // close() returns false when the window refused to close, and then the program keeps
        // running.
        if (window.close()) QApplication::quit();
    });
    return QApplication::exec();
}
