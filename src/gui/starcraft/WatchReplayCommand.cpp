/*
 * Watches a replay: it checks the file and the install, reads the bytes once, picks a version from
 * the replay's format, the entry's text and the stored marks (or from a menu), switches, copies
 * the bytes into the install's Maps/Replays under a free name and starts the game. `written`
 * records the copies made. Records of vanished files are dropped from it, the new copy is added,
 * and QSettings keeps it through ReadWrittenCopies and StoreWrittenCopies. Problems found before
 * writing show a box and return an empty report; read and write failures throw.
 */
#include "starcraft/WatchReplayCommand.h"

#include <QAction>
#include <QMenu>
#include <QSettings>
#include <filesystem>
#include <optional>
#include <span>

#include "catalogue/CatalogueFile.h"
#include "editing/EntryCommands.h"
#include "editing/WatchRules.h"
#include "platform/EntryPaths.h"
#include "platform/FileInfo.h"
#include "platform/FolderWalk.h"
#include "replayfile/ReplayError.h"
#include "replayfile/ReplayReader.h"
#include "starcraft/VersionSwitch.h"
#include "starcraft/VersionValue.h"
#include "view/QtText.h"

namespace tallowin {
namespace {

// ReadWrittenCopies and StoreWrittenCopies use this same array name, so what one stores the other
// reads.
constexpr const char* kCopiesKey = "WatchCopies";

void ShowError(const StarcraftContext& context, const QString& text) {
    ShowErrorBox(*context.prompter, context.window, text);
}

// Maps the reader's generation to the format that the marks use. A parse error, or a generation
// the switch does not list, gives Unknown.
ReplayFormat FormatOf(const std::string& bytes) {
    try {
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        switch (replay::ReadReplay(std::span(data, bytes.size())).Format) {
            case replay::Generation::Legacy:
                return ReplayFormat::Before118;
            case replay::Generation::Zlib118:
                return ReplayFormat::From118To120;
            case replay::Generation::Modern121:
                return ReplayFormat::From121;
        }
    } catch (const replay::ReplayError&) {
        // A replay the reader does not know is still copied; its version is then asked for.
    }
    return ReplayFormat::Unknown;
}

// The user picks a version from a menu like the versions menu; nothing when dismissed.
std::optional<std::size_t> AskForVersion(const StarcraftContext& context,
                                         const std::vector<StoredVersion>& versions,
                                         const QPoint& at) {
    QMenu menu(context.window);
    menu.addSection(QStringLiteral("Watch in which version?"));
    std::vector<QAction*> items;
    for (const StoredVersion& version : versions) {
        QString caption = QStringLiteral("Switch To \"%1\"").arg(ToQString(version.Name));
        // An ampersand would mark a shortcut letter in a menu caption; doubled, it shows as
        // itself.
        caption.replace(QLatin1Char('&'), QLatin1String("&&"));
        items.push_back(menu.addAction(caption));
    }
    QAction* chosen = context.prompter->Menu(menu, at);
    // The chosen action is found by pointer. Its position in items is the index into versions,
    // since both were built in one loop. A null or foreign action gives nullopt.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i] == chosen) return i;
    }
    return std::nullopt;
}

// The install's replay folder, made when it is missing; the game lists replays from there.
std::string ReplayFolder(const std::string& installPath) {
    std::string folder = installPath;
    // Goes down from the install to Maps, then to Replays. It takes the subfolder FindSubfolder
    // returns and creates one only when none is found. With Maps present and Replays missing,
    // Replays is made inside the Maps that was found.
    for (const std::string_view name : {"Maps", "Replays"}) {
        std::string found = platform::FindSubfolder(folder, name);
        if (found.empty()) {
            found = WithTrailingSeparator(folder) + std::string(name);
            std::error_code ec;
            // The error-code overload does not throw; a failure becomes a WriteError naming the
            // folder.
            std::filesystem::create_directory(found, ec);
            if (ec) throw WriteError(found);
        }
        folder = std::move(found);
    }
    return WithTrailingSeparator(folder);
}

// Whether a name in `folder` holds anything but the program's own earlier copy.
bool Taken(const std::string& path, const std::vector<WrittenCopy>& written) {
    std::error_code ec;
    // symlink_status does not follow links, so a link counts as taken like any other non-regular
    // entry.
    const auto status = std::filesystem::symlink_status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) return false;
    if (ec || status.type() != std::filesystem::file_type::regular) return true;
    try {
        const std::optional<std::string> bytes = ReadWholeFile(path);
        // A regular file is free only when its bytes match a recorded copy of the program's own; a
        // read that fails or returns nothing counts as taken.
        return !bytes || !IsOwnCopy(path, *bytes, written);
    } catch (const ReadError&) {
        return true;
    }
}

}  // namespace

QString WatchReplay(const StarcraftContext& context, const WatchRequest& request,
                    std::vector<WrittenCopy>& written, AtomicFileWriter& writer) {
    const std::string replay = platform::LocalEntryPath(request.Replay);
    // A missing replay stops the command before StarCraft is checked or anything is written.
    if (!platform::IsExistingRegularFile(replay)) {
        ShowError(context, ToQString(FileInfoErrorText(request.Replay)));
        return {};
    }
    if (const QString obstacle = StarcraftObstacle(context, true); !obstacle.isEmpty()) {
        ShowError(context, QStringLiteral("The replay cannot be watched: ") + obstacle);
        return {};
    }
    const std::optional<std::string> bytes = ReadWholeFile(replay);
    // These bytes serve for the format, the copy, and the size and digest recorded.
    if (!bytes) throw ReadError(replay);

    const std::vector<StoredVersion> versions = ReadVersions(request.CatalogueFile);
    std::vector<std::string> names;
    for (const StoredVersion& version : versions) names.push_back(version.Name);
    const WatchVersionChoice choice =
        ChooseWatchVersion(request.PlatformText, FormatOf(*bytes), names, request.Settings.Marks);
    std::optional<std::size_t> chosen;
    if (choice.Choice == WatchVersionChoice::Kind::Version) chosen = choice.Index;
    if (choice.Choice == WatchVersionChoice::Kind::Ask) {
        chosen = AskForVersion(context, versions, request.MenuAt);
        // A dismissed menu ends the command before anything is written.
        if (!chosen) return {};
    }
    QString report;
    if (chosen) {
        const StoredVersion& version = versions[*chosen];
        // The versions menu's own switch: its question, its messages.
        if (SwitchVersion(context, SplitVersionValue(version.Value)) != SwitchOutcome::Switched)
            return {};
        report = QStringLiteral("Switched to version %1. ").arg(ToQString(version.Name));
    }

    // Records of copies that are gone say nothing any more.
    std::erase_if(written, [](const WrittenCopy& copy) {
        std::error_code ec;
        return !std::filesystem::exists(copy.Path, ec);
    });
    const std::string folder = ReplayFolder(context.install.Path);
    const std::string& wanted = request.Settings.CopyName;
    // FreeName gets the wanted name and a test for each candidate it tries. A candidate holding
    // only the program's earlier copy passes, so that copy is overwritten rather than a numbered
    // name being used.
    const std::string name = FreeName(
        wanted, [&](const std::string& candidate) { return Taken(folder + candidate, written); });
    // The copy is written before it is recorded; if Replace throws, `written` holds no record of
    // it.
    writer.Replace(folder + name, *bytes);
    // Path, size and digest are what IsOwnCopy can later compare against the file's bytes.
    written = WithCopy(std::move(written), {folder + name, bytes->size(), ContentDigest(*bytes)});
    report += ToQString(WatchOpenText(name, wanted));

    // The copy is already made, so on a problem with the game program the report is still returned
    // after the error.
    if (const QString problem = GameProgramProblem(context); !problem.isEmpty()) {
        ShowError(context, problem);
        return report;
    }
    // A failed start is shown, but the report of the copy is still returned.
    if (!context.launcher->StartGame(context.install)) {
        ShowError(context, QStringLiteral("StarCraft could not be started from [%1]")
                               .arg(ToQString(context.install.Path)));
    }
    return report;
}

std::vector<WrittenCopy> ReadWrittenCopies(QSettings& settings) {
    std::vector<WrittenCopy> written;
    const int count = settings.beginReadArray(QLatin1String(kCopiesKey));
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        WrittenCopy copy;
        // The path is kept as raw bytes, as StoreWrittenCopies writes it, so locally encoded names
        // come back unchanged.
        copy.Path = settings.value(QStringLiteral("path")).toByteArray().toStdString();
        copy.Size = settings.value(QStringLiteral("size")).toULongLong();
        copy.Digest = settings.value(QStringLiteral("digest")).toString().toStdString();
        // Entries without a path are skipped; a missing size or digest reads as 0 or empty.
        if (!copy.Path.empty()) written.push_back(std::move(copy));
    }
    settings.endArray();
    return written;
}

void StoreWrittenCopies(QSettings& settings, const std::vector<WrittenCopy>& written) {
    settings.beginWriteArray(QLatin1String(kCopiesKey), static_cast<int>(written.size()));
    for (std::size_t i = 0; i < written.size(); ++i) {
        settings.setArrayIndex(static_cast<int>(i));
        // Stored as bytes, not text, so a path that is not valid text survives the round trip.
        settings.setValue(QStringLiteral("path"), QByteArray::fromStdString(written[i].Path));
        settings.setValue(QStringLiteral("size"), static_cast<qulonglong>(written[i].Size));
        settings.setValue(QStringLiteral("digest"), QString::fromStdString(written[i].Digest));
    }
    settings.endArray();
}

}  // namespace tallowin
