/*
 * Holds the decisions behind watching replay folders: recognising the game's last-replay file,
 * ordering found files as a bulk add would, judging when a written file is complete, telling
 * whether two files record the same game, and building copy names and messages. The functions read
 * no files themselves; callers pass file states, clock readings and a `taken` test, and paths are
 * split on "/" only. Names are compared through SameText and NameBefore.
 */
#include "editing/WatchRules.h"

#include <algorithm>
#include <cstdio>

#include "catalogue/ReplayEntry.h"
#include "catalogue/Text.h"

namespace tallowin {
namespace {

// Bytes, so that a name keeps working on file systems that count them (255 on most).
constexpr std::size_t kMaxNameBytes = 200;
// How many file names AddedReplaysText lists before summing up the rest as "and N more".
constexpr std::size_t kNamesShown = 3;

// Everything after the last "/", or the whole path when it has none: "a/b/c.rep" gives "c.rep".
std::string_view FileNameOf(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The next "/"-separated part of `path` from `at`; `at` moves past it.
std::string_view NextPart(std::string_view path, std::size_t& at) {
    const std::size_t end = std::min(path.find('/', at), path.size());
    const std::string_view part = path.substr(at, end - at);
    // After the last part `at` becomes size + 1, which callers read as "that was the last part":
    // for "a/b" the calls give "a" with `at` 2, then "b" with `at` 4, past the size 3.
    at = end < path.size() ? end + 1 : path.size() + 1;
    return part;
}

// Control characters, DEL and the characters Windows refuses in names; "/" is among them, so a
// name can never open a folder.
bool IsRefused(unsigned char c) {
    return c < 0x20 || c == 0x7F || std::string_view("<>:\"/\\|?*").find(static_cast<char>(c)) !=
                                        std::string_view::npos;
}

}  // namespace

// Only the file name is compared, so the last replay is recognised in any folder.
bool IsLastReplay(std::string_view path) { return SameText(FileNameOf(path), kLastReplayName); }

bool WalkOrderBefore(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    // Both paths advance one part per round, and a round where only one reaches its last part
    // returns, so the loop ends at the first difference or when both paths end together.
    while (i <= a.size() && j <= b.size()) {
        const std::string_view pa = NextPart(a, i);
        const std::string_view pb = NextPart(b, j);
        // lastA and lastB tell whether this part is the file name: for "x/a.rep" against
        // "x/sub/b.rep" the second round meets "a.rep" (last) against "sub" (not), so a goes
        // first.
        const bool lastA = i > a.size();
        const bool lastB = j > b.size();
        if (pa == pb && lastA == lastB) {
            // Equal parts that are both last mean equal paths, and neither goes before the other.
            if (lastA) return false;
            continue;
        }
        // A folder's own files come before everything in its subfolders.
        if (lastA != lastB) return lastA;
        // Both parts are folder names or both are file names at the same depth.
        return NameBefore(pa, pb);
    }
    return false;
}

Readiness JudgeFile(const std::optional<FileState>& before, const FileState& now,
                    std::int64_t nowNs, int quietMs) {
    // A vanished file is reported before its size is looked at.
    if (!now.Exists) return {Readiness::Kind::Gone, 0};
    // WaitMs stays 0: the next write, not a timer, brings the next look.
    if (now.Size == 0) return {Readiness::Kind::WaitForWrite, 0};
    // Widened before multiplying so that a large quietMs cannot overflow an int.
    const std::int64_t quietNs = std::int64_t{quietMs} * 1'000'000;
    const std::int64_t sinceWrite = nowNs - now.WrittenNs;
    if (sinceWrite >= quietNs || (before && *before == now)) return {Readiness::Kind::Ready, 0};
    // Written a moment ago (or dated in the future): look again when the quiet time is over.
    const std::int64_t left = sinceWrite < 0 ? quietNs : quietNs - sinceWrite;
    // Example: quietMs 2000, last write 500 ms ago, 1500 ms left, WaitMs 1501; the added
    // millisecond makes up for the division rounding down, so the next look never falls before the
    // quiet time ends.
    return {Readiness::Kind::Wait, static_cast<int>(left / 1'000'000) + 1};
}

SameGameAnswer SameRecordedGame(const GameKey& a, const GameKey& b) {
    // When both identities are known they decide alone, whatever the sizes.
    if (!a.Identity.empty() && !b.Identity.empty())
        return a.Identity == b.Identity ? SameGameAnswer::Yes : SameGameAnswer::No;
    // Otherwise a different size rules out the same game before start times are read.
    if (a.Size != b.Size) return SameGameAnswer::No;
    if (a.StartTime && b.StartTime)
        return *a.StartTime == *b.StartTime ? SameGameAnswer::Yes : SameGameAnswer::No;
    // A start time on one side only counts as two different games.
    if (a.StartTime || b.StartTime) return SameGameAnswer::No;
    // Same size and neither start time known.
    return SameGameAnswer::SameBytesDecide;
}

std::string Matchup(const std::vector<std::vector<std::uint8_t>>& teamRaces) {
    std::string text;
    for (const auto& team : teamRaces) {
        // An empty team adds neither letters nor a "v", so no matchup starts or ends with "v".
        if (team.empty()) continue;
        if (!text.empty()) text += 'v';
        for (const std::uint8_t race : team)
            text += race < kRaceNames.size() ? kRaceNames[race].front() : 'X';
    }
    return text;
}

std::string SafeFileName(std::string_view name) {
    std::string safe;
    // Each refused byte becomes one "_"; the bytes of a multibyte UTF-8 character are all 0x80 or
    // above and never refused.
    for (const char c : name) safe += IsRefused(static_cast<unsigned char>(c)) ? '_' : c;
    if (safe.size() > kMaxNameBytes) {
        std::size_t cut = kMaxNameBytes;
        // Never halfway through a UTF-8 sequence.
        while (cut > 0 && (static_cast<unsigned char>(safe[cut]) & 0xC0) == 0x80) --cut;
        // safe[cut] is the first byte dropped; stepping back past continuation bytes lands on a
        // lead byte, so a character whose bytes lie at 198, 199 and 200 goes whole.
        safe.resize(cut);
    }
    while (!safe.empty() && (safe.back() == ' ' || safe.back() == '.')) safe.pop_back();
    return safe;
}

std::string GameCopyName(const std::tm& localStart, std::string_view matchup,
                         std::string_view map) {
    char when[32];
    // struct tm counts years from 1900 and months from 0: tm_year 124 and tm_mon 0 give "2024-01".
    std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d%02d", localStart.tm_year + 1900,
                  localStart.tm_mon + 1, localStart.tm_mday, localStart.tm_hour, localStart.tm_min);
    std::string stem = when;
    for (const std::string_view part : {matchup, map}) {
        if (part.empty()) continue;
        stem += ' ';
        stem += part;
    }
    // Only the stem is made safe, so the cap and the trailing trim never touch ".rep".
    return SafeFileName(stem) + ".rep";
}

std::string FreeName(const std::string& name, const std::function<bool(const std::string&)>& taken) {
    if (!taken(name)) return name;
    // The number goes before the last dot: "a.rep" gives "a (2).rep", a name without a dot "a
    // (2)".
    const std::size_t dot = name.rfind('.');
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot);
    // Counts from 2, asking `taken` once per candidate until one is free.
    for (int n = 2;; ++n) {
        std::string candidate = stem + " (" + std::to_string(n) + ")" + extension;
        if (!taken(candidate)) return candidate;
    }
}

std::string AddedReplaysText(const std::vector<std::string>& names, std::size_t withoutFacts) {
    // No names, no message.
    if (names.empty()) return {};
    std::string text = "Added " + std::to_string(names.size()) +
                       (names.size() == 1 ? " new replay: " : " new replays: ");
    const std::size_t shown = std::min(kNamesShown, names.size());
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0) text += ", ";
        text += FileNameOf(names[i]);
    }
    // Example: five names show three and end with " and 2 more".
    if (names.size() > shown) text += " and " + std::to_string(names.size() - shown) + " more";
    // The singular note only when the one replay added is the one without facts; otherwise the
    // count is given, "of 1" among several too.
    if (withoutFacts == 1 && names.size() == 1) {
        text += " (its game facts could not be read)";
    } else if (withoutFacts > 0) {
        text += " (the game facts of " + std::to_string(withoutFacts) + " could not be read)";
    }
    return text;
}

std::string FolderFaultText(const std::string& folder, FolderFault fault) {
    switch (fault) {
        case FolderFault::Missing:
            return "The watched folder " + folder + " is gone; watching resumes when it is back";
        case FolderFault::Unreadable:
            return "The watched folder " + folder +
                   " cannot be read; watching resumes when it can";
        case FolderFault::NotAFolder:
            return "The watched folder " + folder +
                   " is now a file; watching resumes when it is a folder again";
        // None gives the empty string: nothing to report.
        case FolderFault::None: break;
    }
    return {};
}

std::string FolderBackText(const std::string& folder) {
    return "Watching " + folder + " again";
}

std::string WatchLimitText(std::size_t limit, std::size_t wanted) {
    return "Too many folders to watch: the system allows " + std::to_string(limit) +
           " watches and the watched folders need " + std::to_string(wanted) +
           "; the rest are not watched";
}

}  // namespace tallowin
