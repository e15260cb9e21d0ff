// A main window with known entries, for the screen reader test: it shows the window, says
// "ready" on its output and runs until its input closes (or a minute has passed). With
// "--screenshot FILE" it saves a picture of the window instead and ends; "--catalogue FOLDER"
// shows the Replays.dat of that folder instead of the known entries (it is never saved);
// "--size WIDTHxHEIGHT" sets the window's size.
#include <QApplication>
#include <QPixmap>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

#include "app/MainForm.h"
#include "catalogue/DateTime.h"
#include "platform/LocaleFormat.h"
#include "view/ReplayListView.h"
#include "support/FakePrompter.h"
#include "support/TempFolder.h"

namespace {

using namespace tallowin;

void Fill(Catalogue& catalogue) {
    TReplayEntry& first = catalogue.AppendEntry();
    first.FileName = "/replays/Grand Final.rep";
    TryEncodeDate(2003, 7, 9, first.FileDate);
    first.FileSize = 61440;
    first.GameType = 1;
    first.Winners[0] = {"Boxer", kTerran};
    first.Winners[1] = {"NaDa", kTerran};
    first.Losers[0] = {"Yellow", kZerg};
    first.Losers[1] = {"Reach", kProtoss};
    TryEncodeTime(0, 38, 44, 0, first.Length);
    first.Map = "Lost Temple";
    first.Platform = {true, "1.08b"};
    first.Rating = 7;
    first.Comments = "close game";

    TReplayEntry& second = catalogue.AppendEntry();
    second.FileName = "/replays/short.rep";
    TryEncodeDate(2008, 12, 31, second.FileDate);
    second.FileSize = 2048;
    second.GameType = 0;
    second.Winners[0] = {"Flash", kTerran};
    second.Losers[0] = {"Jaedong", kZerg};
    TryEncodeTime(1, 5, 0, 0, second.Length);
    second.Map = "Python";
    second.Platform = {false, "1.04"};
    second.Rating = 10;

    TReplayEntry& third = catalogue.AppendEntry();
    third.FileName = "/replays/team game.rep";
    TryEncodeDate(2001, 1, 20, third.FileDate);
    third.FileSize = 150 * 1024;
    third.GameType = 3;
    const char* names[] = {"One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight"};
    for (std::size_t slot = 0; slot < 4; ++slot) {
        third.Winners[slot] = {names[slot], static_cast<std::uint8_t>(slot % 3)};
        third.Losers[slot] = {names[slot + 4], static_cast<std::uint8_t>((slot + 1) % 3)};
    }
    TryEncodeTime(2, 7, 3, 0, third.Length);
    third.Map = "Big Game Hunters";
    third.Platform = {true, "1.08"};
    third.Rating = 3;
    third.Comments = "four against four, long and chaotic until the very end";
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallowin Starcraft Replay Manager"));
    test::TempFolder folder;
    test::FakePrompter prompter;
    TMainForm::Services services;
    services.prompter = &prompter;
    const QStringList arguments = QApplication::arguments();
    const qsizetype catalogue = arguments.indexOf(QStringLiteral("--catalogue"));
    const bool ownCatalogue = catalogue > 0 && catalogue + 1 < arguments.size();
    services.catalogueFolder =
        ownCatalogue ? arguments[catalogue + 1].toStdString() + "/" : folder.path().string() + "/";
    services.locateStarCraft = [] { return platform::StarCraftInstall{}; };
    services.animate = false;
    // As the program itself does: dates and times in the user's locale.
    SetFormatSettings(platform::LocaleFormatSettings());
    TMainForm window(std::move(services));
    if (!ownCatalogue) Fill(window.catalogue());
    const qsizetype size = arguments.indexOf(QStringLiteral("--size"));
    if (size > 0 && size + 1 < arguments.size()) {
        const QStringList wh = arguments[size + 1].split(QLatin1Char('x'));
        if (wh.size() == 2) window.resize(wh[0].toInt(), wh[1].toInt());
    }
    window.show();

    const qsizetype screenshot = arguments.indexOf(QStringLiteral("--screenshot"));
    if (screenshot > 0 && screenshot + 1 < arguments.size()) {
        const QString file = arguments[screenshot + 1];
        QTimer::singleShot(500, &app, [&window, file] {
            window.ReplayList->setCurrentIndex(window.ReplayList->model()->index(0, 0));
            const bool saved = window.grab().save(file);
            QApplication::exit(saved ? 0 : 1);
        });
        return QApplication::exec();
    }

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&input] {
        char buffer[64];
        if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            input.setEnabled(false);
            QApplication::quit();
        }
    });
    QTimer::singleShot(60000, &app, &QApplication::quit);
    QTimer::singleShot(0, &app, [] {
        std::puts("ready");
        std::fflush(stdout);
    });
    const int result = QApplication::exec();
    // Closing would save the catalogue into the temporary folder; nothing is kept.
    return result;
}
