#include "desktop/GameLauncher.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace tallowin::platform {
namespace {

// Paths are bytes of the local file system; decodeName is the conversion that encodeName, and
// so QProcess, turns back into the same bytes.
QString LocalPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace

ProcessCommand WineRegeditCommand(const QString& wine, const StarCraftInstall& install,
                                  const std::string& registryFile) {
    return {wine,
            {QStringLiteral("regedit"), LocalPath(registryFile)},
            {},
            LocalPath(install.WinePrefix)};
}

// The game starts in its install folder, not in ours: it looks for its data files (the .mpq
// archives) in its working folder, and under Wine it finds them nowhere else.
ProcessCommand WineGameCommand(const QString& wine, const StarCraftInstall& install) {
    return {wine,
            {LocalPath(install.Path + kGameFileName)},
            LocalPath(install.Path),
            LocalPath(install.WinePrefix)};
}

bool StartDetached(const ProcessCommand& command) {
    QProcess process;
    process.setProgram(command.Program);
    process.setArguments(command.Arguments);
    if (!command.WorkingFolder.isEmpty()) process.setWorkingDirectory(command.WorkingFolder);
    if (!command.WinePrefix.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("WINEPREFIX"), command.WinePrefix);
        process.setProcessEnvironment(environment);
    }
    return process.startDetached();
}

QString WineGameLauncher::FindWine() {
    return QStandardPaths::findExecutable(QStringLiteral("wine"));
}

QString WineGameLauncher::Unavailable() {
    if (!FindWine().isEmpty()) return {};
    return QStringLiteral(
        "Wine is not installed (no \"wine\" program was found on the search path)");
}

bool WineGameLauncher::MergeRegistryFile(const StarCraftInstall& install,
                                         const std::string& registryFile) {
    const QString wine = FindWine();
    return !wine.isEmpty() && StartDetached(WineRegeditCommand(wine, install, registryFile));
}

bool WineGameLauncher::StartGame(const StarCraftInstall& install) {
    const QString wine = FindWine();
    return !wine.isEmpty() && StartDetached(WineGameCommand(wine, install));
}

#ifndef _WIN32
GameLauncher& SystemGameLauncher() {
    static WineGameLauncher launcher;
    return launcher;
}
#endif

}  // namespace tallowin::platform
