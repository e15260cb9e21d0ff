#include "replayfile/Analysis.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>
#include <utility>

#include "replayfile/ByteOrder.h"
#include "replayfile/Commands.h"
#include "replayfile/GameData.h"
#include "replayfile/ReplayError.h"
#include "replayfile/ReplayReader.h"
#include "replayfile/Teams.h"
#include "replayfile/TextDecoding.h"

namespace tallowin::replay {
namespace {

// Command types the analysis looks at.
enum : std::uint8_t {
    kKeepAlive = 0x05,
    kSelect = 0x09,
    kShiftSelect = 0x0A,
    kShiftDeselect = 0x0B,
    kBuild = 0x0C,
    kHotkey = 0x13,
    kCancelBuild = 0x18,
    kCancelMorph = 0x19,
    kTrain = 0x1F,
    kCancelTrain = 0x20,
    kUnitMorph = 0x23,
    kResearch = 0x30,
    kCancelResearch = 0x31,
    kUpgrade = 0x32,
    kCancelUpgrade = 0x33,
    kCancelAddon = 0x34,
    kBuildingMorph = 0x35,
    kSync = 0x37,
    kChat = 0x5C,
    kSelect121 = 0x63,
    kShiftSelect121 = 0x64,
    kShiftDeselect121 = 0x65,
};

constexpr std::uint8_t kHotkeyAssign = 0;
constexpr std::uint8_t kHotkeyRecall = 1;
constexpr std::uint8_t kHotkeyAdd = 2;
constexpr std::size_t kHotkeyGroups = 10;

// What the analysis needs to know of a command type, looked up once per command.
struct TypeInfo {
    bool order = false;     // gives the selected units an order: what makes a selection used
    bool cancel = false;    // takes back a build order
    std::int8_t kind = -1;  // the BuildKind it lists in the build order, if any
};

constexpr std::array<TypeInfo, 256> BuildTypeInfo() {
    std::array<TypeInfo, 256> t{};
    for (const std::uint8_t type :
         {0x0C, 0x14, 0x15, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20, 0x21,
          0x22, 0x23, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F,
          0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x5A, 0x60, 0x61, 0x62}) {
        t[type].order = true;
    }
    const std::pair<std::uint8_t, BuildKind> kinds[] = {
        {kBuild, BuildKind::Build},
        {kTrain, BuildKind::Train},
        {kUnitMorph, BuildKind::UnitMorph},
        {kBuildingMorph, BuildKind::BuildingMorph},
        {kResearch, BuildKind::Research},
        {kUpgrade, BuildKind::Upgrade},
        {kCancelBuild, BuildKind::CancelBuild},
        {kCancelMorph, BuildKind::CancelMorph},
        {kCancelTrain, BuildKind::CancelTrain},
        {kCancelResearch, BuildKind::CancelResearch},
        {kCancelUpgrade, BuildKind::CancelUpgrade},
        {kCancelAddon, BuildKind::CancelAddon},
    };
    for (const auto& [type, kind] : kinds) {
        t[type].kind = static_cast<std::int8_t>(kind);
        t[type].cancel = kind >= BuildKind::CancelBuild;
    }
    return t;
}
constexpr std::array<TypeInfo, 256> kTypes = BuildTypeInfo();

bool IsAction(std::uint8_t type) { return type != kKeepAlive && type != kSync; }

std::optional<BuildKind> BuildKindOf(std::uint8_t type) {
    const std::int8_t kind = kTypes[type].kind;
    if (kind < 0) return std::nullopt;
    return static_cast<BuildKind>(kind);
}

bool IsCancel(std::uint8_t type) { return kTypes[type].cancel; }

BuildOrderItem MakeBuildItem(const Command& command, BuildKind kind) {
    BuildOrderItem item{command.Frame, kind, std::nullopt, {}};
    const auto p = command.Parameters;
    switch (kind) {
        case BuildKind::Build:  // order byte, x, y, then the unit type
            item.Id = ReadU16(p, 5);
            item.Name = UnitName(*item.Id);
            break;
        case BuildKind::Train:
        case BuildKind::UnitMorph:
        case BuildKind::BuildingMorph:
            item.Id = ReadU16(p, 0);
            item.Name = UnitName(*item.Id);
            break;
        case BuildKind::Research:
            item.Id = p[0];
            item.Name = TechName(p[0]);
            break;
        case BuildKind::Upgrade:
            item.Id = p[0];
            item.Name = UpgradeName(p[0]);
            break;
        default:
            break;
    }
    return item;
}

// Which order a cancel takes back, for the rule on orders cancelled at once.
bool Cancels(std::uint8_t cancel, std::uint8_t order) {
    switch (cancel) {
        case kCancelBuild:
        case kCancelAddon:
            return order == kBuild;
        case kCancelMorph:
            return order == kUnitMorph || order == kBuildingMorph;
        case kCancelTrain:
            return order == kTrain;
        case kCancelResearch:
            return order == kResearch;
        case kCancelUpgrade:
            return order == kUpgrade;
        default:
            return false;
    }
}

// What the effective-action rules remember of one player.
struct EffectState {
    bool hasPrevious = false;
    std::uint8_t previousType = 0;
    std::span<const std::uint8_t> previousParameters;
    std::uint32_t previousFrame = 0;

    // The last selection that replaced the one before, while it has not been used: no order
    // given to it, no hotkey group made of it.
    bool selectionPending = false;
    std::uint32_t selectionFrame = 0;

    // The last order a cancel may take back.
    bool hasOrder = false;
    bool orderEffective = false;
    std::uint8_t orderType = 0;
    std::uint32_t orderFrame = 0;

    // Units selected (as the selection commands count them) and in each hotkey group.
    std::uint32_t selectedUnits = 0;
    std::array<std::uint32_t, kHotkeyGroups> groupUnits{};
    // Train commands given in a burst to the current selection.
    std::uint32_t trainBurst = 0;
    std::uint32_t lastTrainFrame = 0;
};

struct PlayerState {
    EffectState effect;
    std::vector<std::uint32_t> buckets;  // actions per bucket
};

bool SameCommand(const EffectState& s, const Command& c) {
    return s.hasPrevious && s.previousType == c.Type &&
           std::ranges::equal(s.previousParameters, c.Parameters);
}

// Applies the rules to one action of a player; returns whether it is effective, and takes an
// earlier action back from `effective` where a later one shows it was wasted.
bool Effective(EffectState& s, const Command& c, std::uint32_t& effective) {
    const std::uint32_t since = c.Frame - std::min(c.Frame, s.previousFrame);
    const bool hotkey = c.Type == kHotkey && c.Parameters.size() == 2;
    const std::uint8_t hotkeyAction = hotkey ? c.Parameters[0] : 0;
    const std::size_t group = hotkey ? c.Parameters[1] : 0;
    const bool replacesSelection =
        c.Type == kSelect || c.Type == kSelect121 || (hotkey && hotkeyAction == kHotkeyRecall);
    bool result = true;

    if (hotkey) {
        // A hotkey pressed again at once: a double tap that only moves the view, or a slip.
        if (SameCommand(s, c) && since < kHotkeyRepeatFrames) result = false;
    } else if (c.Type != kTrain && SameCommand(s, c) && since < kRepeatFrames) {
        result = false;  // the same command with the same parameters again, too quickly
    }

    if (result && IsCancel(c.Type) && s.hasOrder && Cancels(c.Type, s.orderType) &&
        c.Frame - std::min(c.Frame, s.orderFrame) < kCancelFrames) {
        // An order taken back at once: neither counts.
        result = false;
        if (s.orderEffective && effective > 0) --effective;
        s.hasOrder = false;
    }

    if (c.Type == kTrain) {
        const bool burst = s.trainBurst > 0 && c.Frame - s.lastTrainFrame < kTrainBurstFrames;
        s.trainBurst = burst ? s.trainBurst + 1 : 1;
        s.lastTrainFrame = c.Frame;
        if (s.trainBurst > kQueueSlots * std::max<std::uint32_t>(1, s.selectedUnits)) {
            result = false;  // more units than the selected buildings can queue
        }
    } else if (c.Type == kCancelTrain && s.trainBurst > 0) {
        --s.trainBurst;
    }

    if (replacesSelection && result) {
        // The selection before this one was replaced before it was given any order.
        if (s.selectionPending &&
            c.Frame - std::min(c.Frame, s.selectionFrame) < kSelectionReplacedFrames &&
            effective > 0) {
            --effective;
        }
        s.selectionPending = true;
        s.selectionFrame = c.Frame;
    } else if (kTypes[c.Type].order || (hotkey && hotkeyAction != kHotkeyRecall)) {
        s.selectionPending = false;  // the selection was used: given an order, or made a group
    }

    // The selection's size, for the queue rule.
    const auto count = c.Parameters.empty() ? 0u : std::uint32_t{c.Parameters[0]};
    switch (c.Type) {
        case kSelect:
        case kSelect121:
            s.selectedUnits = count;
            s.trainBurst = 0;
            break;
        case kShiftSelect:
        case kShiftSelect121:
            s.selectedUnits += count;
            s.trainBurst = 0;
            break;
        case kShiftDeselect:
        case kShiftDeselect121:
            s.selectedUnits -= std::min(s.selectedUnits, count);
            s.trainBurst = 0;
            break;
        default:
            break;
    }
    if (hotkey && group < kHotkeyGroups) {
        if (hotkeyAction == kHotkeyAssign) s.groupUnits[group] = s.selectedUnits;
        if (hotkeyAction == kHotkeyAdd) s.groupUnits[group] += s.selectedUnits;
        if (hotkeyAction == kHotkeyRecall) {
            s.selectedUnits = s.groupUnits[group];
            s.trainBurst = 0;
        }
    }

    if (kTypes[c.Type].kind >= 0 && !kTypes[c.Type].cancel) {
        s.hasOrder = true;
        s.orderEffective = result;
        s.orderType = c.Type;
        s.orderFrame = c.Frame;
    }
    s.hasPrevious = true;
    s.previousType = c.Type;
    s.previousParameters = c.Parameters;
    s.previousFrame = c.Frame;
    return result;
}

double PerMinute(std::uint64_t count, std::uint64_t frames) {
    if (frames == 0) return 0;
    return static_cast<double>(count) * 60'000.0 /
           (static_cast<double>(frames) * kFrameMilliseconds);
}

std::string ChatText(std::span<const std::uint8_t> bytes, const AnalysisOptions& options) {
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (IsValidUtf8(view)) return FieldText(bytes, TextOrigin::Utf8);
    if (options.DecodeLegacyText) return options.DecodeLegacyText(bytes);
    return FieldText(bytes, TextOrigin::CodePage);
}

}  // namespace

std::string_view BuildKindName(BuildKind kind) {
    switch (kind) {
        case BuildKind::Build:
            return "build";
        case BuildKind::Train:
            return "train";
        case BuildKind::UnitMorph:
            return "unit_morph";
        case BuildKind::BuildingMorph:
            return "building_morph";
        case BuildKind::Research:
            return "research";
        case BuildKind::Upgrade:
            return "upgrade";
        case BuildKind::CancelBuild:
            return "cancel_build";
        case BuildKind::CancelMorph:
            return "cancel_morph";
        case BuildKind::CancelTrain:
            return "cancel_train";
        case BuildKind::CancelResearch:
            return "cancel_research";
        case BuildKind::CancelUpgrade:
            return "cancel_upgrade";
        case BuildKind::CancelAddon:
            return "cancel_addon";
    }
    return "unknown";
}

std::string GameClockText(std::uint32_t frames) {
    const std::uint64_t seconds = std::uint64_t{frames} * 42 / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%llu:%02u", static_cast<unsigned long long>(seconds / 60),
                  static_cast<unsigned>(seconds % 60));
    return text;
}

std::string GameAnalysis::IncompleteText() const {
    return IncompleteAt ? "incomplete at " + GameClockText(*IncompleteAt) : std::string();
}

GameAnalysis AnalyseCommands(ReplayFacts facts, std::span<const std::uint8_t> commands,
                             const AnalysisOptions& options) {
    GameAnalysis game;
    // Wider buckets for a game too long for the chart's; a command past the header's length (in
    // a damaged file) falls into the last bucket.
    game.BucketFrames =
        std::max<std::uint32_t>({1, options.BucketFrames, facts.Frames / kMaxChartBuckets + 1});
    const std::uint32_t bucketFrames = game.BucketFrames;

    // The players by the network id their commands carry.
    std::array<int, 256> byNetworkId;
    byNetworkId.fill(-1);
    const auto add = [&game](const ReplayPlayer& p, bool observer) {
        PlayerAnalysis player;
        player.Player = p;
        player.Observer = observer;
        game.Players.push_back(std::move(player));
    };
    for (const ReplayPlayer& p : facts.Players) add(p, false);
    for (const ReplayPlayer& p : facts.Observers) add(p, true);
    for (std::size_t i = game.Players.size(); i-- > 0;) {
        const std::int32_t id = game.Players[i].Player.NetworkId;
        if (id >= 0 && id < 256 && !game.Players[i].Player.Computer) {
            byNetworkId[static_cast<std::size_t>(id)] = static_cast<int>(i);
        }
    }
    std::vector<PlayerState> states(game.Players.size());

    game.Facts = std::move(facts);
    WinnerEstimator winner(game.Facts);
    std::uint32_t lastFrame = 0;
    const CommandWalk walk = WalkCommands(commands, [&](const Command& c) {
        winner.Visit(c);
        lastFrame = std::max(lastFrame, c.Frame);
        const int index = byNetworkId[c.Player];
        if (index < 0) {
            ++game.UnattributedCommands;
            return;
        }
        if (!IsAction(c.Type)) return;
        PlayerAnalysis& player = game.Players[static_cast<std::size_t>(index)];
        PlayerState& state = states[static_cast<std::size_t>(index)];
        ++player.Actions;
        player.LastActionFrame = c.Frame;
        const std::size_t bucket =
            std::min<std::size_t>(c.Frame / bucketFrames, kMaxChartBuckets - 1);
        if (bucket >= state.buckets.size()) state.buckets.resize(bucket + 1);
        ++state.buckets[bucket];
        if (Effective(state.effect, c, player.EffectiveActions)) ++player.EffectiveActions;

        if (const auto kind = BuildKindOf(c.Type)) {
            player.Build.push_back(MakeBuildItem(c, *kind));
        } else if (c.Type == kLeaveGameCommand) {
            if (!player.LeftFrame) {
                player.LeftFrame = c.Frame;
                game.Departures.push_back({c.Frame, player.Player.Slot});
            }
        } else if (c.Type == kChat) {
            const auto text = c.Parameters.subspan(1);
            const auto end = std::find(text.begin(), text.end(), std::uint8_t{0});
            ChatMessage message;
            message.Frame = c.Frame;
            message.SenderSlot = c.Parameters[0];
            message.Bytes.assign(text.begin(), end);
            message.Text = ChatText(message.Bytes, options);
            game.Chat.push_back(std::move(message));
        }
    });
    winner.Finish(walk);

    game.LastCommandFrame = lastFrame;
    game.Frames = std::max(game.Facts.Frames, lastFrame);
    if (walk.end != CommandWalk::End::Complete) {
        game.IncompleteAt = walk.Frame;
        game.Problem =
            walk.end == CommandWalk::End::UnknownCommand
                ? game.Facts.Winner.Reason
                : "the commands stop making sense at frame " + std::to_string(walk.Frame);
    }

    const std::uint32_t window = std::max<std::uint32_t>(1, options.SmoothingBuckets);
    for (std::size_t i = 0; i < game.Players.size(); ++i) {
        PlayerAnalysis& player = game.Players[i];
        player.EndFrame = player.LeftFrame.value_or(game.Frames);
        player.Apm = PerMinute(player.Actions, player.EndFrame);
        player.Eapm = PerMinute(player.EffectiveActions, player.EndFrame);
        player.Player.Left = player.LeftFrame.has_value();

        std::vector<std::uint32_t>& counts = states[i].buckets;
        const std::size_t buckets =
            std::min<std::size_t>(player.EndFrame / bucketFrames + 1, kMaxChartBuckets);
        counts.resize(std::max(counts.size(), buckets));
        player.ApmOverTime.resize(buckets);
        std::uint64_t sum = 0;
        for (std::size_t b = 0; b < buckets; ++b) {
            sum += counts[b];
            if (b >= window) sum -= counts[b - window];
            const std::uint64_t from =
                b >= window ? (b - window + 1) * std::uint64_t{bucketFrames} : 0;
            const std::uint64_t to =
                std::min<std::uint64_t>((b + 1) * std::uint64_t{bucketFrames}, player.EndFrame + 1);
            player.ApmOverTime[b] = PerMinute(sum, to - from);
        }
    }
    // Observers only where they gave commands.
    std::erase_if(game.Players,
                  [](const PlayerAnalysis& p) { return p.Observer && p.Actions == 0; });
    return game;
}

GameAnalysis AnalyseReplay(std::span<const std::uint8_t> file, const AnalysisOptions& options) {
    ReplayContent content = ReadReplayContent(file);
    GameAnalysis game = AnalyseCommands(std::move(content.Facts), content.Commands, options);
    game.LaterProblem = std::move(content.LaterFault);
    if (!content.CommandsFault.empty()) {
        // The walk ended with the bytes that could be read: it stopped at the last frame seen.
        if (!game.IncompleteAt) game.IncompleteAt = game.LastCommandFrame;
        game.Problem = content.CommandsFault;
        // Leavers after the cut are not known, so neither is the winner.
        game.Facts.Winner = {
            WinnerEstimate::State::Unknown, std::nullopt,
            "the commands could not be read to their end: " + content.CommandsFault};
    }
    return game;
}

GameAnalysis AnalyseReplayFile(const std::filesystem::path& path, const AnalysisOptions& options) {
    return AnalyseReplay(ReadReplayBytes(path), options);
}

}  // namespace tallowin::replay
