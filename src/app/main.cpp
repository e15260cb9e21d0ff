#include <QApplication>
#include <QDir>
#include <QStandardPaths>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "ProgramVersion.h"
#include "app/HintStyle.h"
#include "app/MainForm.h"
#include "catalogue/DateTime.h"
#include "platform/CatalogueLocation.h"
#include "platform/ExecutableFolder.h"
#include "platform/LocaleFormat.h"
#include "platform/Prompter.h"
#include "platform/WineRegistry.h"
#include "view/ImageList.h"

namespace {

constexpr std::string_view kUsage =
    "usage: tallowin-replay-manager [FILE...]\n"
    "       tallowin-replay-manager --help | --version\n"
    "Opens the catalogue of StarCraft replays (Replays.dat). Replays (.rep) given are added to\n"
    "it, an entry file (.rif) is imported after a question.\n"
    "  --help       this text\n"
    "  --version    the program's version\n";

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

}  // namespace

int main(int argc, char* argv[]) {
    using namespace tallowin;
    if (const std::optional<int> exit = AnswerInfoOption(argc, argv)) return *exit;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallowin Starcraft Replay Manager"));
    QApplication::setDesktopFileName(QStringLiteral("tallowin-replay-manager"));
    QApplication::setStyle(new HintStyle);
    QApplication::setWindowIcon(IL().ProgramIcon());

    SetFormatSettings(platform::LocaleFormatSettings());

    QtPrompter prompter;
    TMainForm::Services services;
    services.prompter = &prompter;
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    services.catalogueFolder = platform::CatalogueFolder(ProgramFolder(), dataFolder.toStdString(),
                                                         platform::PosixFolderProbe());
    // The data folder must exist before the first save can put Replays.dat there.
    QDir().mkpath(QString::fromStdString(services.catalogueFolder));
    services.locateStarCraft = [] { return platform::InstallLocator::FromEnvironment()->Locate(); };

    TMainForm window(std::move(services));
    window.show();
    return QApplication::exec();
}
