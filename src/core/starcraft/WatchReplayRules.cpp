/*
 * Picks the StarCraft version a replay is watched in, names the copy made for the game, and tells
 * whether a file found at the copy's path is one the program wrote. ChooseWatchVersion first
 * narrows the versions by a whole-word name match (ContainsWholeWord), then by format marks
 * (ByMark). WithCopy keeps one record of path, size and ContentDigest per written copy, and
 * IsOwnCopy checks found bytes against those records.
 */
#include "starcraft/WatchReplayRules.h"

#include <algorithm>

#include "catalogue/Digest.h"
#include "catalogue/Text.h"
#include "editing/WatchRules.h"

namespace tallowin {
namespace {

bool IsWordByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    // Every byte from 0x80 up counts as part of a word, so the bytes of any UTF-8 multibyte
    // character continue a word.
    return (u >= '0' && u <= '9') || (FoldAscii(u) >= 'A' && FoldAscii(u) <= 'Z') || u >= 0x80;
}

// Whether the byte beside the match at `at` continues a word into it: a letter or digit, or a
// dot with one behind it.
bool JoinsWord(std::string_view text, std::size_t at, bool before) {
    if (IsWordByte(text[at])) return true;
    if (text[at] != '.') return false;
    // A dot joins only when the byte past it, away from the match, is also a word byte. For
    // "1.16.1" in "x.1.16.1" the dot joins "x" to the match. In "a .1.16.1" the byte before the
    // dot is a blank, so the dot parts words.
    if (before) return at > 0 && IsWordByte(text[at - 1]);
    return at + 1 < text.size() && IsWordByte(text[at + 1]);
}

std::string Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

ReplayFormat MarkOf(const std::string& version, const std::vector<VersionFormatMark>& marks) {
    for (const VersionFormatMark& mark : marks) {
        if (SameText(mark.Version, version)) return mark.Format;
    }
    return ReplayFormat::Unknown;
}

// The one of `candidates` marked for `format`; Ask when none or several are.
WatchVersionChoice ByMark(const std::vector<std::size_t>& candidates, ReplayFormat format,
                          const std::vector<std::string>& versions,
                          const std::vector<VersionFormatMark>& marks) {
    WatchVersionChoice choice;
    if (format == ReplayFormat::Unknown) return choice;
    std::size_t found = 0;
    for (const std::size_t i : candidates) {
        // Index is left at the last marked candidate. It counts only when exactly one candidate is
        // marked; with several, Choice stays Ask.
        if (MarkOf(versions[i], marks) != format) continue;
        ++found;
        choice.Index = i;
    }
    if (found == 1) choice.Choice = WatchVersionChoice::Kind::Version;
    return choice;
}

}  // namespace

bool ContainsWholeWord(std::string_view text, std::string_view word) {
    if (word.empty() || word.size() > text.size()) return false;
    for (std::size_t at = 0; at + word.size() <= text.size(); ++at) {
        if (!SameText(text.substr(at, word.size()), word)) continue;
        const std::size_t end = at + word.size();
        // A word that itself starts or ends with a non-word byte needs no boundary on that side.
        // So "-x" stands in "a-x", because its first byte is not a word byte.
        const bool startsWord =
            at == 0 || !JoinsWord(text, at - 1, true) || !IsWordByte(word.front());
        const bool endsWord =
            end == text.size() || !JoinsWord(text, end, false) || !IsWordByte(word.back());
        if (startsWord && endsWord) return true;
    }
    return false;
}

WatchVersionChoice ChooseWatchVersion(std::string_view platformText, ReplayFormat format,
                                      const std::vector<std::string>& versions,
                                      const std::vector<VersionFormatMark>& marks) {
    if (versions.empty()) return {WatchVersionChoice::Kind::Installed, 0};
    std::vector<std::size_t> named;
    // The text is trimmed first. Text made only of blanks therefore names no version, and every
    // version then competes by its marks.
    if (const std::string text = Trimmed(platformText); !text.empty()) {
        for (std::size_t i = 0; i < versions.size(); ++i) {
            if (ContainsWholeWord(versions[i], text)) named.push_back(i);
        }
    }
    // With several names matching, only those compete by mark. With none matching, all versions
    // do. For example, "1.16.1" matches both "1.16.1" and "Ladder 1.16.1", so the one of them
    // marked for the replay's format wins; if neither or both are marked, the user is asked.
    if (named.size() == 1) return {WatchVersionChoice::Kind::Version, named.front()};
    if (named.empty()) {
        named.resize(versions.size());
        for (std::size_t i = 0; i < versions.size(); ++i) named[i] = i;
    }
    return ByMark(named, format, versions, marks);
}

std::string WatchCopyName(std::string_view typed) {
    std::string name = SafeFileName(Trimmed(typed));
    if (name.empty()) return std::string(kDefaultWatchCopyName);
    const std::string_view extension = ".rep";
    // The extension test ignores case. "game.REP" is kept as typed, while "game" becomes
    // "game.rep".
    if (name.size() < extension.size() ||
        !SameText(std::string_view(name).substr(name.size() - extension.size()), extension))
        name += extension;
    return name;
}

std::string ContentDigest(std::string_view bytes) { return Digest64(bytes); }

bool IsOwnCopy(const std::string& path, std::string_view bytes,
               const std::vector<WrittenCopy>& written) {
    return std::any_of(written.begin(), written.end(), [&](const WrittenCopy& copy) {
        // Paths are compared exactly, not folded. The && order means the digest is computed only
        // for a record whose path and size already match.
        return copy.Path == path && copy.Size == bytes.size() &&
               copy.Digest == ContentDigest(bytes);
    });
}

std::vector<WrittenCopy> WithCopy(std::vector<WrittenCopy> written, WrittenCopy copy) {
    // At most one record per path remains, with the newest at the end.
    std::erase_if(written, [&](const WrittenCopy& old) { return old.Path == copy.Path; });
    written.push_back(std::move(copy));
    return written;
}

std::string WatchOpenText(std::string_view copied, std::string_view wanted) {
    std::string text = "Open \"" + std::string(copied) + "\" in StarCraft's replay menu";
    if (copied != wanted)
        text += " (\"" + std::string(wanted) + "\" there is a file of your own, left as it was)";
    return text;
}

}  // namespace tallowin
