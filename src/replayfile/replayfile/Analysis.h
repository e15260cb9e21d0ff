#pragma once

// How a game went, from its commands: actions and effective actions per minute, their course
// over the game, the build orders given, the chat and who left when. Nothing here is kept in
// the catalogue; it is read from the replay when asked for. Pure functions of their input, so
// any thread may call them.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "replayfile/ReplayFacts.h"

namespace tallowin::replay {

// One frame lasts 42 ms at the fastest speed; a minute of game time is 60,000 ms of frames.
inline constexpr double kFrameMilliseconds = 42.0;

// The thresholds of the effective-action rules, in frames (see the README for the rules).
inline constexpr std::uint32_t kRepeatFrames = 10;             // same command again: 0.42 s
inline constexpr std::uint32_t kSelectionReplacedFrames = 12;  // 0.50 s
inline constexpr std::uint32_t kHotkeyRepeatFrames = 15;       // 0.63 s
inline constexpr std::uint32_t kCancelFrames = 20;             // 0.84 s
inline constexpr std::uint32_t kTrainBurstFrames = 24;         // 1 s between queued units
inline constexpr std::uint32_t kQueueSlots = 5;                // units a building queues

// The APM over time has at most this many buckets: ten-second buckets up to 11 hours of game.
inline constexpr std::uint32_t kMaxChartBuckets = 4096;

struct AnalysisOptions {
    // The course of the APM: buckets of this many frames (238 frames are 10 s) ...
    std::uint32_t BucketFrames = 238;
    // ... each shown as the APM of the window of this many buckets that ends with it (a minute).
    std::uint32_t SmoothingBuckets = 6;
    // Decodes chat texts that are not UTF-8 (older games write the machine's code page). Without
    // it they are taken as CP949, else Windows-1252, as the header's texts are.
    std::function<std::string(std::span<const std::uint8_t>)> DecodeLegacyText;
};

enum class BuildKind : std::uint8_t {
    Build,
    Train,
    UnitMorph,
    BuildingMorph,
    Research,
    Upgrade,
    CancelBuild,
    CancelMorph,
    CancelTrain,
    CancelResearch,
    CancelUpgrade,
    CancelAddon,
};

// "build", "train", "unit_morph", ..., "cancel_addon": the stable words of the JSON output.
std::string_view BuildKindName(BuildKind kind);

// An order given (not a thing completed): the command's unit type, technology or upgrade id and
// its name. Cancels carry no id.
struct BuildOrderItem {
    std::uint32_t Frame = 0;
    BuildKind Kind = BuildKind::Build;
    std::optional<std::uint16_t> Id;
    std::string Name;
};

struct ChatMessage {
    std::uint32_t Frame = 0;
    int SenderSlot = 0;               // the header slot of the player who wrote it
    std::vector<std::uint8_t> Bytes;  // the text as the file holds it, up to its NUL
    std::string Text;                 // UTF-8, colour codes removed
};

struct PlayerAnalysis {
    ReplayPlayer Player;  // slot, network id, name, race, team byte, computer, left
    bool Observer = false;
    std::uint32_t Actions = 0;
    std::uint32_t EffectiveActions = 0;
    std::optional<std::uint32_t> LastActionFrame;
    std::optional<std::uint32_t> LeftFrame;  // the frame of the player's Leave Game command
    std::uint32_t EndFrame = 0;              // APM counts up to here: left frame or game end
    double Apm = 0;
    double Eapm = 0;
    std::vector<double> ApmOverTime;  // one value per bucket, up to the bucket of EndFrame
    std::vector<BuildOrderItem> Build;
};

struct Departure {
    std::uint32_t Frame = 0;
    int Slot = 0;
};

struct GameAnalysis {
    ReplayFacts Facts;         // the winner estimated from the same walk
    std::uint32_t Frames = 0;  // the game's last frame: the header's, or a later command's
    std::uint32_t LastCommandFrame = 0;  // the frame of the last command read
    std::uint32_t BucketFrames = 0;
    // Every player of the header, then the observers who gave commands, in slot order each.
    std::vector<PlayerAnalysis> Players;
    std::vector<ChatMessage> Chat;
    std::vector<Departure> Departures;
    std::size_t UnattributedCommands = 0;  // commands of a player byte no slot holds
    // Set when the commands could not be read to their end: the frame reading stopped at, and
    // the reason in plain words. What was read is still given.
    std::optional<std::uint32_t> IncompleteAt;
    std::string Problem;
    // Set when the parts after the commands (map data, player names, tags) could not be read:
    // the analysis is whole, but the facts may lack the longer names and the tags.
    std::string LaterProblem;
    // "incomplete at m:ss", or empty.
    std::string IncompleteText() const;
};

// "m:ss" of frames at 42 ms, whole seconds, rounded down.
std::string GameClockText(std::uint32_t frames);

// The analysis of the commands section `commands` of a game with the header facts `facts`.
GameAnalysis AnalyseCommands(ReplayFacts facts, std::span<const std::uint8_t> commands,
                             const AnalysisOptions& options = {});

// The analysis of a replay held in memory or in a file. Throws ReplayError when the file is no
// replay or its header cannot be read; a damaged commands section gives what was read.
GameAnalysis AnalyseReplay(std::span<const std::uint8_t> file, const AnalysisOptions& options = {});
GameAnalysis AnalyseReplayFile(const std::filesystem::path& path,
                               const AnalysisOptions& options = {});

}  // namespace tallowin::replay
