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
    // The POSIX case by the library's search, as export splits every replay path.
    const std::size_t at = style == PathStyle::Posix
                               ? p.rfind('/')
                               : p.find_last_of(std::string_view("/\\"));
    if (at == std::string_view::npos) return {{}, p};
    return {p.substr(0, at), p.substr(at + 1)};
}

// Calls `visit` with each folder name of a path, empty names left out.
template <typename IsSeparator, typename Visit>
void ForEachName(std::string_view p, IsSeparator isSeparator, Visit&& visit) {
    std::size_t start = 0;
    for (std::size_t i = 0; i <= p.size(); ++i) {
        if (i == p.size() || isSeparator(p[i])) {
            if (i > start) visit(p.substr(start, i - start));
            start = i + 1;
        }
    }
}

std::vector<std::string_view> Names(std::string_view p, PathStyle style) {
    std::vector<std::string_view> names;
    ForEachName(p, [style](char c) { return IsPathSeparator(c, style); },
                [&names](std::string_view name) { names.push_back(name); });
    return names;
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
    std::string out;
    EntryFileNamer(entryFile, style).AppendRelative(out, replay);
    return out;
}

EntryFileNamer::EntryFileNamer(std::string_view entryFile, PathStyle style)
    : entryFile_(entryFile), style_(style) {
    const std::string_view path = entryFile_;
    drive_ = DriveOf(path, style);
    folderNames_ = Names(SplitLast(path.substr(drive_.size()), style).first, style);
}

void EntryFileNamer::AppendRelative(std::string& out, std::string_view replay) const {
    const std::string_view targetDrive = DriveOf(replay, style_);
    const bool sameDrive =
        style_ == PathStyle::Windows ? SameText(drive_, targetDrive) : drive_ == targetDrive;
    // A Linux name holding "\" would read back as two names: such a replay keeps its full path.
    const bool ambiguous =
        style_ == PathStyle::Posix && replay.find('\\') != std::string_view::npos;
    if (!sameDrive || ambiguous) {
        out += replay;
        return;
    }

    const auto [targetFolder, targetFile] = SplitLast(replay.substr(targetDrive.size()), style_);
    NameCursor target(targetFolder, style_);
    std::string_view targetName;
    bool moreTarget = target.Next(targetName);
    std::size_t common = 0;
    while (moreTarget && common < folderNames_.size() &&
           SameName(folderNames_[common], targetName, style_)) {
        ++common;
        moreTarget = target.Next(targetName);
    }
    const std::size_t start = out.size();
    for (std::size_t up = common; up < folderNames_.size(); ++up) out += "..\\";
    for (; moreTarget; moreTarget = target.Next(targetName)) {
        out += targetName;
        out += '\\';
    }
    out += targetFile;
    // A Linux name such as "a:b.rep" would read back as a Windows drive path.
    if (StartsWithDriveLetter(std::string_view(out).substr(start))) out.insert(start, ".\\");
}

std::string FullEntryFileName(std::string_view entryFile, std::string_view stored,
                              PathStyle style) {
    std::string out;
    EntryFileNamer(entryFile, style).AssignFull(out, stored);
    return out;
}

void EntryFileNamer::AssignFull(std::string& out, std::string_view stored) {
    out.clear();
    if (stored.empty() || IsFullStoredName(stored)) {
        out += stored;
        return;
    }
    const std::string_view path = entryFile_;
    // Rooted: ".." stops at the root. A UNC share and the POSIX "/" are roots of their own.
    const bool rooted = drive_.size() > 2 || drive_ == "/" ||
                        (path.size() > drive_.size() && IsPathSeparator(path[drive_.size()], style_));
    names_.clear();
    if (!IsAnySeparator(stored[0])) names_ = folderNames_;
    ForEachName(stored, IsAnySeparator, [&](std::string_view name) {
        if (name == ".") return;
        if (name != "..") {
            names_.push_back(name);
        } else if (!names_.empty() && names_.back() != "..") {
            names_.pop_back();
        } else if (!rooted) {
            names_.push_back(name);
        }
    });

    const char separator = style_ == PathStyle::Windows ? '\\' : '/';
    if (drive_ != "/") out += drive_;
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (i > 0 || rooted) out += separator;
        out += names_[i];
    }
    if (names_.empty() && rooted) out += separator;
}

}  // namespace tallowin
