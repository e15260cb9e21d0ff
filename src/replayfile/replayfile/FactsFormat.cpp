/*
 * Turns parsed replay facts and their analysis into either one-line JSON or a readable text table.
 * JsonObject and JsonArray build JSON by joining strings, and every string goes through
 * AppendJsonString. FactsObject assembles the facts' members and is shared by FactsToJson and
 * AnalysisToJson; the second appends an "analysis" member before closing the object. On the table
 * side, AnalysisToTable starts from FactsToTable's text and adds its own sections. The name
 * helpers fall back to a label plus the raw number for codes they do not list, so unknown values
 * still print.
 */
#include "replayfile/FactsFormat.h"

#include <chrono>
#include <cstdio>

#include "replayfile/Analysis.h"
#include "replayfile/EntryMapping.h"
#include "replayfile/GameIdentity.h"
#include "replayfile/TextDecoding.h"

namespace tallowin::replay {
namespace {

// Gives the fallback text for an unlisted code, e.g. ("speed", 9) gives "speed 9".
std::string Numbered(std::string_view prefix, unsigned value) {
    return std::string(prefix) + " " + std::to_string(value);
}

std::string JsonString(std::string_view bytes) {
    std::string out;
    AppendJsonString(out, bytes);
    return out;
}

// Builds one JSON object member by member.
class JsonObject final {
public:
    // `json` is inserted verbatim, so it must already be valid JSON. A text longer than the
    // opening "{" means a member is already there and needs a comma first.
    JsonObject& Raw(std::string_view key, std::string_view json) {
        if (text_.size() > 1) text_ += ',';
        AppendJsonString(text_, key);
        text_ += ':';
        text_ += json;
        return *this;
    }
    JsonObject& String(std::string_view key, std::string_view value) {
        return Raw(key, JsonString(value));
    }
    JsonObject& Number(std::string_view key, std::uint64_t value) {
        return Raw(key, std::to_string(value));
    }
    JsonObject& Bool(std::string_view key, bool value) {
        return Raw(key, value ? "true" : "false");
    }
    // Returns a closed copy and leaves text_ open, so members can still be added afterwards;
    // AnalysisToJson relies on this.
    std::string Done() { return text_ + '}'; }

private:
    std::string text_ = "{";
};

// Uses the same rule as JsonObject: anything beyond the opening "[" means an item precedes, so a
// comma goes in first. An empty range gives "[]".
template <class Items, class ToJson>
std::string JsonArray(const Items& items, ToJson toJson) {
    std::string text = "[";
    for (const auto& item : items) {
        if (text.size() > 1) text += ',';
        text += toJson(item);
    }
    return text + ']';
}

// Gives {"state":"not estimated"}, {"state":"unknown","reason":...} or
// {"state":"estimated","team":N}.
std::string WinnerJson(const ReplayFacts& facts) {
    JsonObject winner;
    switch (facts.Winner.state) {
        case WinnerEstimate::State::NotEstimated:
            return winner.String("state", "not estimated").Done();
        case WinnerEstimate::State::Unknown:
            return winner.String("state", "unknown").String("reason", facts.Winner.Reason).Done();
        case WinnerEstimate::State::Known:
            break;
    }
    // Dereferences Winner.Team as an index into Teams. at() throws std::out_of_range if the index
    // is past the end.
    const ReplayTeam& team = facts.Teams.at(*facts.Winner.Team);
    return winner.String("state", "estimated")
        .Number("team", static_cast<unsigned>(team.Number))
        .Done();
}

// Writes only the first `used` slots, so `used` must not exceed kTeamSlots. kRaceNames.at throws
// for a race index it does not hold.
std::string SlotsJson(const std::array<TTeamPlayer, kTeamSlots>& slots, int used) {
    std::string text = "[";
    for (int k = 0; k < used; ++k) {
        if (k > 0) text += ',';
        text += JsonObject()
                    .String("name", slots[k].Name)
                    .String("race", std::string(kRaceNames.at(slots[k].Race)))
                    .Done();
    }
    return text + ']';
}

// Gives the fields a catalogue entry would receive, taken from MapToGameFacts. The slot count
// depends on the game type through SlotsInUse.
std::string EntryJson(const ReplayFacts& facts) {
    const GameFacts game = MapToGameFacts(facts);
    const int used = SlotsInUse(game.GameType);
    return JsonObject()
        .String("game_type", kGameTypeItems.at(static_cast<std::size_t>(game.GameType)))
        .Raw("victory", SlotsJson(game.Winners, used))
        .Raw("defeat", SlotsJson(game.Losers, used))
        .String("length", DurationText(facts.Frames))
        .String("map", game.Map)
        .Bool("broodwar", game.Broodwar)
        .Raw("notes", JsonArray(game.Notes, JsonString))
        .Done();
}

// The fixed columns are padded into a 64-byte buffer, and snprintf cuts them off there if they run
// longer. The name is appended outside the buffer, so a name is never shortened.
std::string PlayerLine(const ReplayPlayer& player) {
    char line[64];
    std::snprintf(line, sizeof line, "  %-5d %-5u %-8s %-9s %-5s ", player.Slot,
                  static_cast<unsigned>(player.TeamByte), RaceName(player.Race).c_str(),
                  player.Computer ? "computer" : "human", player.Left ? "yes" : "");
    return line + player.Name + '\n';
}

}  // namespace

// The "unknown" fallback covers values that match none of the enumerators.
std::string_view GenerationName(Generation generation) {
    switch (generation) {
        case Generation::Legacy:
            return "legacy";
        case Generation::Zlib118:
            return "1.18-1.20";
        case Generation::Modern121:
            return "1.21+";
    }
    return "unknown";
}

std::string GameTypeName(std::uint16_t gameType) {
    switch (gameType) {
        case kMelee:
            return "Melee";
        case kFreeForAll:
            return "Free For All";
        case kOneOnOne:
            return "One on One";
        case kCaptureTheFlag:
            return "Capture The Flag";
        case kGreed:
            return "Greed";
        case kSlaughter:
            return "Slaughter";
        case kSuddenDeath:
            return "Sudden Death";
        case kLadder:
            return "Ladder";
        case kUseMapSettings:
            return "Use Map Settings";
        case kTeamMelee:
            return "Team Melee";
        case kTeamFreeForAll:
            return "Team Free For All";
        case kTeamCaptureTheFlag:
            return "Team Capture The Flag";
        case kTopVsBottom:
            return "Top vs Bottom";
        default:
            return Numbered("game type", gameType);
    }
}

// Index 0 is "Slowest" and 6 is "Fastest"; 7 and above give "speed 7" and so on.
std::string SpeedName(std::uint8_t speed) {
    static constexpr std::string_view kNames[] = {"Slowest", "Slower", "Slow",   "Normal",
                                                  "Fast",    "Faster", "Fastest"};
    if (speed < std::size(kNames)) return std::string(kNames[speed]);
    return Numbered("speed", speed);
}

// Catalogue races use the shared kRaceNames, code 6 prints "Random", and any other code prints as
// "race N".
std::string RaceName(std::uint8_t replayRace) {
    if (const auto race = CatalogueRace(replayRace)) return std::string(kRaceNames.at(*race));
    if (replayRace == 6) return "Random";
    return Numbered("race", replayRace);
}

std::string DurationText(std::uint32_t frames) {
    // Converts at 42 ms per frame and adds 500 ms to round to the nearest second. For example,
    // 1000 frames gives 42500 / 1000 = 42 s, shown as "0:00:42", and 11 frames gives 962 / 1000 =
    // 0 s. The 64-bit product cannot overflow for any 32-bit frame count.
    const std::uint64_t seconds = (std::uint64_t{frames} * 42 + 500) / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%llu:%02u:%02u",
                  static_cast<unsigned long long>(seconds / 3600),
                  static_cast<unsigned>(seconds / 60 % 60), static_cast<unsigned>(seconds % 60));
    return text;
}

std::string UtcText(std::uint32_t unixSeconds) {
    using namespace std::chrono;
    const sys_seconds time{seconds{unixSeconds}};
    // Splits the time at midnight: the whole days give the calendar date and the remainder gives
    // the clock. For example, 90061 seconds is one day plus 3661 seconds, so the clock reads
    // 01:01:01.
    const auto day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d UTC",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

void AppendJsonString(std::string& out, std::string_view bytes) {
    out += '"';
    for (std::size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            ++i;
        } else if (c < 0x20 || c == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
            ++i;
        } else if (const std::size_t n = Utf8SequenceLength(bytes.substr(i)); n > 0) {
            out.append(bytes.substr(i, n));
            i += n;
        } else {
            out += "\\ufffd";
            ++i;
        }
    }
    out += '"';
}

namespace {

// Returns the object still open, so FactsToJson can close it and AnalysisToJson can add "analysis"
// first. Members appear in the order they are added here.
JsonObject FactsObject(std::string_view fileName, const ReplayFacts& facts) {
    JsonObject json;
    json.String("file", fileName)
        .String("format", GenerationName(facts.Format))
        .String("engine", facts.BroodWar() ? "Brood War" : "StarCraft")
        .Number("frames", facts.Frames)
        .String("length", DurationText(facts.Frames))
        .Number("start_time", facts.StartTime)
        .String("start_utc", UtcText(facts.StartTime))
        .String("title", facts.Title)
        .String("map", facts.MapName)
        .Number("map_width", facts.MapWidth)
        .Number("map_height", facts.MapHeight)
        .Number("available_slots", facts.AvailableSlots)
        .String("speed", SpeedName(facts.Speed))
        .Number("game_type", facts.GameType)
        .String("game_type_name", GameTypeName(facts.GameType))
        .Number("sub_type", facts.GameSubType)
        .String("host", facts.Host)
        .Raw("players", JsonArray(facts.Players,
                                  [](const ReplayPlayer& p) {
                                      return JsonObject()
                                          .Number("slot", static_cast<unsigned>(p.Slot))
                                          .String("name", p.Name)
                                          .String("race", RaceName(p.Race))
                                          .Number("team", p.TeamByte)
                                          .Bool("computer", p.Computer)
                                          .Bool("left", p.Left)
                                          .Done();
                                  }))
        .Raw("teams", JsonArray(facts.Teams,
                                [&facts](const ReplayTeam& t) {
                                    // t.Players holds indices into facts.Players, and "slots"
                                    // lists those players' slot numbers instead; each index must
                                    // be within facts.Players.
                                    return JsonObject()
                                        .Number("number", static_cast<unsigned>(t.Number))
                                        .Raw("slots", JsonArray(t.Players,
                                                                [&facts](std::size_t p) {
                                                                    return std::to_string(
                                                                        facts.Players[p].Slot);
                                                                }))
                                        .Number("left", static_cast<unsigned>(t.Leavers))
                                        .Done();
                                }))
        .Raw("winner", WinnerJson(facts));
    // "commands" appears only when a command count exists, and "identity" only when an identity
    // key was set, as ReadReplayHeader does.
    if (facts.CommandCount) json.Number("commands", *facts.CommandCount);
    json.Raw("tags", JsonArray(facts.Tags, JsonString)).Raw("entry", EntryJson(facts));
    if (!facts.IdentityKey.empty()) json.String("identity", GameIdentityDigest(facts.IdentityKey));
    return json;
}

// Emitted as a raw JSON number with one decimal, e.g. 123.456 becomes 123.5.
std::string Decimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// A missing frame becomes the JSON literal null rather than a string.
std::string OptionalFrame(const std::optional<std::uint32_t>& frame) {
    return frame ? std::to_string(*frame) : "null";
}

std::string ChatJson(const ChatMessage& m) {
    return JsonObject()
        .Number("frame", m.Frame)
        .String("time", GameClockText(m.Frame))
        .Number("slot", static_cast<unsigned>(m.SenderSlot))
        .String("text", m.Text)
        .Done();
}

// "id" and "name" appear together, and only when the item has an Id.
std::string BuildJson(const BuildOrderItem& item) {
    JsonObject json;
    json.Number("frame", item.Frame)
        .String("time", GameClockText(item.Frame))
        .String("kind", BuildKindName(item.Kind));
    if (item.Id) json.Number("id", *item.Id).String("name", item.Name);
    return json.Done();
}

// Picks out this player's messages from the game-wide chat by matching the sender slot, keeping
// their order. The full chat is scanned once for each player.
std::string PlayerAnalysisJson(const GameAnalysis& game, const PlayerAnalysis& p) {
    std::vector<ChatMessage> chat;
    for (const ChatMessage& m : game.Chat) {
        if (m.SenderSlot == p.Player.Slot) chat.push_back(m);
    }
    return JsonObject()
        .Number("slot", static_cast<unsigned>(p.Player.Slot))
        .String("name", p.Player.Name)
        .Bool("observer", p.Observer)
        .Number("actions", p.Actions)
        .Number("effective_actions", p.EffectiveActions)
        .Raw("apm", Decimal(p.Apm))
        .Raw("eapm", Decimal(p.Eapm))
        .Raw("last_action_frame", OptionalFrame(p.LastActionFrame))
        .Raw("left_frame", OptionalFrame(p.LeftFrame))
        .Raw("apm_over_time", JsonArray(p.ApmOverTime, Decimal))
        .Raw("build", JsonArray(p.Build, BuildJson))
        .Raw("chat", JsonArray(chat, ChatJson))
        .Done();
}

// "complete" is true exactly when IncompleteAt is empty. The three incomplete fields are added
// only in the other case.
std::string AnalysisJson(const GameAnalysis& game) {
    JsonObject json;
    json.Number("frames", game.Frames)
        .Number("bucket_frames", game.BucketFrames)
        .Bool("complete", !game.IncompleteAt);
    if (game.IncompleteAt) {
        json.Number("incomplete_at_frame", *game.IncompleteAt)
            .String("incomplete", game.IncompleteText())
            .String("problem", game.Problem);
    }
    if (!game.LaterProblem.empty()) json.String("later_problem", game.LaterProblem);
    return json
        .Raw("players",
             JsonArray(game.Players,
                       [&game](const PlayerAnalysis& p) { return PlayerAnalysisJson(game, p); }))
        .Raw("departures", JsonArray(game.Departures,
                                     [](const Departure& d) {
                                         return JsonObject()
                                             .Number("frame", d.Frame)
                                             .Number("slot", static_cast<unsigned>(d.Slot))
                                             .Done();
                                     }))
        .Raw("chat", JsonArray(game.Chat, ChatJson))
        .Number("unattributed_commands", game.UnattributedCommands)
        .Done();
}

// Linear search over the analysed players. A sender who is not among them is shown as "slot N".
std::string SlotName(const GameAnalysis& game, int slot) {
    for (const PlayerAnalysis& p : game.Players) {
        if (p.Player.Slot == slot) return p.Player.Name;
    }
    return "slot " + std::to_string(slot);
}

}  // namespace

std::string FactsToJson(std::string_view fileName, const ReplayFacts& facts) {
    return FactsObject(fileName, facts).Done();
}

std::string AnalysisToJson(std::string_view fileName, const GameAnalysis& game) {
    return FactsObject(fileName, game.Facts).Raw("analysis", AnalysisJson(game)).Done();
}

// The 160-byte line buffer is reused for every row. The temporaries returned by GameClockText stay
// alive until the end of each snprintf statement, so their c_str() pointers are valid while being
// read. Names and texts are appended after the buffer, so they are never shortened.
std::string AnalysisToTable(std::string_view fileName, const GameAnalysis& game) {
    std::string text = FactsToTable(fileName, game.Facts);
    char line[160];
    if (game.IncompleteAt) {
        text += "  " + game.IncompleteText() + ": " + game.Problem + '\n';
    }
    if (!game.LaterProblem.empty()) {
        text += "  after the commands: " + game.LaterProblem + '\n';
    }
    text += "  slot  actions  APM     EAPM    last action  left     name\n";
    for (const PlayerAnalysis& p : game.Players) {
        std::snprintf(line, sizeof line, "  %-5d %-8u %-7.1f %-7.1f %-12s %-8s ", p.Player.Slot,
                      static_cast<unsigned>(p.Actions), p.Apm, p.Eapm,
                      p.LastActionFrame ? GameClockText(*p.LastActionFrame).c_str() : "-",
                      p.LeftFrame ? GameClockText(*p.LeftFrame).c_str() : "-");
        text += line + p.Player.Name + (p.Observer ? " (observer)" : "") + '\n';
    }
    // Players without build orders get no section at all.
    for (const PlayerAnalysis& p : game.Players) {
        if (p.Build.empty()) continue;
        text += "  Build orders given by " + p.Player.Name + " (orders, not things completed):\n";
        for (const BuildOrderItem& item : p.Build) {
            std::snprintf(line, sizeof line, "    %6s  %-16s ", GameClockText(item.Frame).c_str(),
                          std::string(BuildKindName(item.Kind)).c_str());
            text += line + item.Name + '\n';
        }
    }
    if (!game.Chat.empty()) {
        text += "  Chat:\n";
        for (const ChatMessage& m : game.Chat) {
            std::snprintf(line, sizeof line, "    %6s  ", GameClockText(m.Frame).c_str());
            text += line + SlotName(game, m.SenderSlot) + ": " + m.Text + '\n';
        }
    }
    return text;
}

std::string FactsToTable(std::string_view fileName, const ReplayFacts& facts) {
    std::string text(fileName);
    text += '\n';
    // Pads each label to 10 columns so the values line up, e.g. "  Map        " followed by the
    // value.
    const auto row = [&text](std::string_view label, const std::string& value) {
        char head[24];
        std::snprintf(head, sizeof head, "  %-10s ", std::string(label).c_str());
        text += head + value + '\n';
    };
    row("Format", std::string(GenerationName(facts.Format)));
    row("Game", std::string(facts.BroodWar() ? "Brood War" : "StarCraft") + ", " +
                    GameTypeName(facts.GameType) + " (sub type " +
                    std::to_string(facts.GameSubType) + "), " + SpeedName(facts.Speed));
    row("Length", DurationText(facts.Frames) + " (" + std::to_string(facts.Frames) + " frames)");
    row("Started", UtcText(facts.StartTime));
    row("Title", facts.Title);
    row("Map", facts.MapName + " (" + std::to_string(facts.MapWidth) + " x " +
                   std::to_string(facts.MapHeight) + ", " + std::to_string(facts.AvailableSlots) +
                   " slots)");
    row("Host", facts.Host);
    text += "  slot  team  race     kind      left  name\n";
    for (const ReplayPlayer& player : facts.Players) text += PlayerLine(player);
    switch (facts.Winner.state) {
        case WinnerEstimate::State::NotEstimated:
            row("Winner", "not estimated");
            break;
        case WinnerEstimate::State::Unknown:
            row("Winner", "unknown: " + facts.Winner.Reason);
            break;
        // Lists the winning team's member names, joined by ", ", from the indices in team.Players.
        case WinnerEstimate::State::Known: {
            const ReplayTeam& team = facts.Teams.at(*facts.Winner.Team);
            std::string names;
            for (std::size_t p : team.Players) {
                names += (names.empty() ? "" : ", ") + facts.Players[p].Name;
            }
            row("Winner", "team " + std::to_string(team.Number) + " (estimate): " + names);
            break;
        }
    }
    if (facts.CommandCount) row("Commands", std::to_string(*facts.CommandCount));
    if (!facts.Tags.empty()) {
        std::string tags;
        for (const std::string& tag : facts.Tags) tags += (tags.empty() ? "" : " ") + tag;
        row("Tags", tags);
    }
    // Prints the same notes that the JSON "entry" carries, one "Note" row each.
    for (const std::string& note : MapToGameFacts(facts).Notes) row("Note", note);
    return text;
}

}  // namespace tallowin::replay
