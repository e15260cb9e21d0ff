// A second writer of a catalogue for the tests: the program's window in a process of its own,
// with the system's file services, as a copy of the program that does not share the first one's
// lock would run (another machine on a synced folder, the Windows program).
//
//     tallowin-window-driver FOLDER rate NAME RATING
//
// opens FOLDER/Replays.dat, gives the entry NAME the rating (as Properties would), writes
// "ready", and on a line "close" on its input closes the window as the user would. It writes
// each message the window showed ("message: TEXT | DETAILS") and exits 0 when the window
// closed.
#include <QApplication>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <string>

#include "app/MainForm.h"
#include "support/FakePrompter.h"

int main(int argc, char* argv[]) {
    using namespace tallowin;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallowin Starcraft Replay Manager"));
    if (argc != 5 || std::string(argv[2]) != "rate") {
        std::cerr << "usage: tallowin-window-driver FOLDER rate NAME RATING\n";
        return 2;
    }
    test::FakePrompter prompter;
    TMainForm::Services services;
    services.prompter = &prompter;
    services.catalogueFolder = std::string(argv[1]) + "/";
    services.locateStarCraft = [] { return platform::StarCraftInstall{}; };
    services.animate = false;
    TMainForm window(services);
    window.show();
    QCoreApplication::processEvents();

    Catalogue& catalogue = window.catalogue();
    bool found = false;
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        if (catalogue.Entry(i).FileName != argv[3]) continue;
        catalogue.Entry(i).Rating = std::stoi(argv[4]);
        catalogue.NotifyChanged(i);
        found = true;
    }
    std::cout << (found ? "ready" : "missing") << std::endl;
    if (!found) return 3;

    std::string line;
    while (std::getline(std::cin, line) && line != "close") {
    }
    const bool closed = window.close();
    for (const auto& shown : prompter.messages)
        std::cout << "message: " << shown.text.toStdString() << " | " << shown.details.toStdString()
                  << std::endl;
    return closed ? 0 : 1;
}
