#include <QApplication>
#include <QDir>
#include <QStandardPaths>

#include "app/HintStyle.h"
#include "app/MainForm.h"
#include "catalogue/DateTime.h"
#include "platform/CatalogueLocation.h"
#include "platform/ExecutableFolder.h"
#include "platform/LocaleFormat.h"
#include "platform/Prompter.h"
#include "platform/WineRegistry.h"
#include "view/ImageList.h"

int main(int argc, char* argv[]) {
    using namespace tallowin;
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
    services.catalogueFolder = platform::CatalogueFolder(
        platform::ExecutableFolder(), dataFolder.toStdString(), platform::PosixFolderProbe());
    // The data folder must exist before the first save can put Replays.dat there.
    QDir().mkpath(QString::fromStdString(services.catalogueFolder));
    services.locateStarCraft = [] { return platform::InstallLocator::FromEnvironment()->Locate(); };

    TMainForm window(std::move(services));
    window.show();
    return QApplication::exec();
}
