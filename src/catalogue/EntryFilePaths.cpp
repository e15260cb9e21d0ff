#include "catalogue/EntryFilePaths.h"

#include <utility>
#include <vector>

#include "catalogue/Text.h"

namespace tallowin {
namespace {

// Stored names may come from either system, so both separators count when reading them.
constexpr bool IsAnySeparator(char c) { return c == '/' || c == '\\'; }

bool StartsWithDriveLetter(std::string_view p) {
    const unsigned char c = p.empty() ? 0 : static_cast<unsigned char>(p[0]);
    return p.size() >= 2 && p[1] == ':' && FoldAscii(c) >= 'A' && FoldAscii(c) <= 'Z';
}

// "X:", "\\server\share" or empty.
std::string_view WindowsDrive(std::string_view p) {
    if (StartsWithDriveLetter(p)) return p.substr(0, 2);
    if (p.size() < 2 || !IsAnySeparator(p[0]) || !IsAnySeparator(p[1])) return {};
    std::size_t i = 2;
    while (i < p.size() && !IsAnySeparator(p[i])) ++i;  // server
    if (i < p.size()) ++i;
    while (i < p.size() && !IsAnySeparator(p[i])) ++i;  // share
    return p.substr(0, i);
}

std::string_view DriveOf(std::string_view p, PathStyle style) {
    if (style == PathStyle::Windows) return WindowsDrive(p);
    return (!p.empty() && p[0] == '/') ? p.substr(0, 1) : std::string_view{};
}

bool SameName(std::string_view a, std::string_view b, PathStyle style) {
    return style == PathStyle::Windows ? SameText(a, b) : a == b;
}

// Folder part (up to the last separator) and file name.
std::pair<std::string_view, std::string_view> SplitLast(std::string_view p, PathStyle style) {
    for (std::size_t i = p.size(); i > 0; --i) {
        if (IsPathSeparator(p[i - 1], style)) return {p.substr(0, i - 1), p.substr(i)};
    }
    return {{}, p};
}

// The folder names of a path, empty names left out.
template <typename IsSeparator>
std::vector<std::string_view> Names(std::string_view p, IsSeparator isSeparator) {
    std::vector<std::string_view> names;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= p.size(); ++i) {
        if (i == p.size() || isSeparator(p[i])) {
            if (i > start) names.push_back(p.substr(start, i - start));
            start = i + 1;
        }
    }
    return names;
}

std::vector<std::string_view> Names(std::string_view p, PathStyle style) {
    return Names(p, [style](char c) { return IsPathSeparator(c, style); });
}

// Steps through the folder names of a path, empty names left out, without making a list:
// export computes one relative name per entry.
class NameCursor final {
public:
    NameCursor(std::string_view path, PathStyle style) : rest_(path), style_(style) {}

    bool Next(std::string_view& name) {
        while (!rest_.empty() && IsPathSeparator(rest_.front(), style_)) rest_.remove_prefix(1);
        if (rest_.empty()) return false;
        std::size_t end = 0;
        while (end < rest_.size() && !IsPathSeparator(rest_[end], style_)) ++end;
        name = rest_.substr(0, end);
        rest_.remove_prefix(end);
        return true;
    }

private:
    std::string_view rest_;
    PathStyle style_;
};

bool IsFullStoredName(std::string_view stored) {
    // A Linux path on Windows, a Windows path on Linux, or a path of the host's own rules.
    return stored[0] == '/' || !WindowsDrive(stored).empty();
}

}  // namespace

std::string RelativeEntryFileName(std::string_view entryFile, std::string_view replay,
                                  PathStyle style) {
    const std::string_view baseDrive = DriveOf(entryFile, style);
    const std::string_view targetDrive = DriveOf(replay, style);
    const bool sameDrive =
        style == PathStyle::Windows ? SameText(baseDrive, targetDrive) : baseDrive == targetDrive;
    // A Linux name holding "\" would read back as two names: such a replay keeps its full path.
    const bool ambiguous = style == PathStyle::Posix && replay.find('\\') != std::string_view::npos;
    if (!sameDrive || ambiguous) return std::string(replay);

    const auto [baseFolder, baseFile] = SplitLast(entryFile.substr(baseDrive.size()), style);
    const auto [targetFolder, targetFile] = SplitLast(replay.substr(targetDrive.size()), style);
    NameCursor base(baseFolder, style);
    NameCursor target(targetFolder, style);
    std::string_view baseName;
    std::string_view targetName;
    bool moreBase = base.Next(baseName);
    bool moreTarget = target.Next(targetName);
    while (moreBase && moreTarget && SameName(baseName, targetName, style)) {
        moreBase = base.Next(baseName);
        moreTarget = target.Next(targetName);
    }
    std::string out;
    out.reserve(replay.size() + 16);
    for (; moreBase; moreBase = base.Next(baseName)) out += "..\\";
    for (; moreTarget; moreTarget = target.Next(targetName)) {
        out += targetName;
        out += '\\';
    }
    out += targetFile;
    // A Linux name such as "a:b.rep" would read back as a Windows drive path.
    if (StartsWithDriveLetter(out)) out.insert(0, ".\\");
    return out;
}

std::string FullEntryFileName(std::string_view entryFile, std::string_view stored,
                              PathStyle style) {
    if (stored.empty() || IsFullStoredName(stored)) return std::string(stored);

    const std::string_view drive = DriveOf(entryFile, style);
    const std::string_view folder = SplitLast(entryFile.substr(drive.size()), style).first;
    // Rooted: ".." stops at the root. A UNC share and the POSIX "/" are roots of their own.
    const bool rooted =
        drive.size() > 2 || drive == "/" ||
        (entryFile.size() > drive.size() && IsPathSeparator(entryFile[drive.size()], style));
    std::vector<std::string_view> names;
    if (!IsAnySeparator(stored[0])) names = Names(folder, style);
    for (const std::string_view name : Names(stored, IsAnySeparator)) {
        if (name == ".") continue;
        if (name != "..") {
            names.push_back(name);
        } else if (!names.empty() && names.back() != "..") {
            names.pop_back();
        } else if (!rooted) {
            names.push_back(name);
        }
    }

    const char separator = style == PathStyle::Windows ? '\\' : '/';
    std::string out(drive == "/" ? std::string_view{} : drive);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0 || rooted) out += separator;
        out += names[i];
    }
    if (names.empty() && rooted) out += separator;
    return out;
}

}  // namespace tallowin
