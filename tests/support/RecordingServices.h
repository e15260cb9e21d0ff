#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <string>
#include <vector>

#include "about/LinkOpener.h"
#include "desktop/FileManager.h"
#include "desktop/GameLauncher.h"

namespace tallowin::test {

// Remembers the files it was asked to show instead of starting a file manager, and answers as
// a desktop with (`works`) or without one would.
struct RecordingFileManager final : FileManager {
    std::vector<std::string> shown;
    bool works = true;
    void ShowFile(const std::string& path, Outcome done) override {
        shown.push_back(path);
        done(works);
    }
};

// Records what would have been started instead of starting it.
class RecordingLauncher final : public platform::GameLauncher {
public:
    QString unavailable;
    bool starts = true;
    std::vector<std::string> merged;  // registry files, in order
    std::vector<platform::StarCraftInstall> mergedIn;
    std::vector<platform::StarCraftInstall> games;

    QString Unavailable() override { return unavailable; }
    bool MergeRegistryFile(const platform::StarCraftInstall& install,
                           const std::string& registryFile) override {
        merged.push_back(registryFile);
        mergedIn.push_back(install);
        return starts;
    }
    bool StartGame(const platform::StarCraftInstall& install) override {
        games.push_back(install);
        return starts;
    }
};

// Remembers the links it was asked to open instead of starting a browser.
class RecordingOpener final : public LinkOpener {
public:
    QStringList opened;
    void Open(const QUrl& link) override { opened << link.toString(); }
};

}  // namespace tallowin::test
