#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "ProgramVersion.h"
#include "app/EndRequests.h"
#include "app/HintStyle.h"
#include "app/MainForm.h"
#include "app/SingleInstance.h"
#include "catalogue/DateTime.h"
#include "desktop/Prompter.h"
#include "platform/CatalogueLocation.h"
#include "platform/ExecutableFolder.h"
#include "platform/LocalClock.h"
#include "platform/LocaleFormat.h"
#include "platform/WineRegistry.h"
#include "view/ImageList.h"

namespace {

constexpr std::string_view kUsage =
    "usage: tallowin-replay-manager [--catalogue-folder FOLDER] [FILE...]\n"
    "       tallowin-replay-manager --help | --version\n"
    "Opens the catalogue of StarCraft replays (Replays.dat). Replays (.rep) given are added to\n"
    "it, an entry file (.rif) is imported after a question; a window already open on the same\n"
    "catalogue takes them instead.\n"
    "  --catalogue-folder FOLDER  the Replays.dat in FOLDER instead of the usual one\n"
    "  --help                     this text\n"
    "  --version                  the program's version\n";

// --help and --version are answered before Qt starts, so that they need no display.
std::optional<int> AnswerInfoOption(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") break;
        if (arg == "--help" || arg == "-h") {
            std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("tallowin-replay-manager %.*s\n",
                        static_cast<int>(tallowin::kProgramVersion.size()),
                        tallowin::kProgramVersion.data());
            return 0;
        }
    }
    return std::nullopt;
}

// An installed program's folder is the system's (writable for root): its catalogue lives in
// the user's data folder. A copy anywhere else may keep it beside itself (a portable install).
std::string ProgramFolder() {
    std::string folder = tallowin::platform::ExecutableFolder();
#ifdef TALLOWIN_INSTALL_BINDIR
    std::error_code ec;
    const auto same = std::filesystem::equivalent(folder, TALLOWIN_INSTALL_BINDIR, ec);
    if (!ec && same) return {};
#endif
    return folder;
}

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
    QTimer::singleShot(200, &window, [&window, paths = std::move(paths)]() mutable {
        GiveWhenIdle(window, std::move(paths));
    });
}

}  // namespace

int main(int argc, char* argv[]) {
    using namespace tallowin;
    if (const std::optional<int> exit = AnswerInfoOption(argc, argv)) return *exit;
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
        catalogueFolder =
            QFile::encodeName(QDir(parser.value(folderOption)).absolutePath()).toStdString() + "/";
    } else {
        const QString dataFolder =
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        catalogueFolder = platform::CatalogueFolder(ProgramFolder(), dataFolder.toStdString(),
                                                    platform::PosixFolderProbe());
    }
    // The data folder must exist before the first save can put Replays.dat there.
    QDir().mkpath(QString::fromStdString(catalogueFolder));

    SingleInstance instance(
        QFile::decodeName((catalogueFolder + TMainForm::kCatalogueFileName).c_str()),
        QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
    const SingleInstance::Start start = instance.Claim(files);
    if (start == SingleInstance::Start::HandedOver) return 0;

    QApplication::setStyle(new HintStyle);
    QApplication::setWindowIcon(IL().ProgramIcon());
    FormatSettings formats = platform::LocaleFormatSettings();
    formats.CurrentYear = platform::CurrentYear();
    SetFormatSettings(formats);

    QtPrompter prompter;
    TMainForm::Services services;
    services.prompter = &prompter;
    services.catalogueFolder = catalogueFolder;
    services.locateStarCraft = [] { return platform::InstallLocator::FromEnvironment()->Locate(); };

    TMainForm window(std::move(services));
    // Before anyone can learn of this window (by its socket), so that a SIGTERM sent as soon as
    // it listens closes it as Close does, with the files given to it saved.
    EndRequests ends;
    QObject::connect(&ends, &EndRequests::requested, &window, [&window] {
        if (window.close()) QApplication::quit();
    });
    window.show();
    if (!files.isEmpty()) window.OpenGivenFiles(LocalPaths(files));
    QObject::connect(
        &instance, &SingleInstance::filesReceived, &window,
        [&window](const QStringList& given) { GiveWhenIdle(window, LocalPaths(given)); });
    if (start == SingleInstance::Start::First) instance.Listen();
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &instance,
                     &SingleInstance::StopListening);
    return QApplication::exec();
}
