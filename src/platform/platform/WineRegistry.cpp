/*
 * Finds a StarCraft install in a Wine prefix by reading Wine's text registry file, system.reg.
 * ReadRegistryString walks the file line by line, undoing Wine's escapes into UTF-8 through
 * Unescape and Utf8Builder. WindowsPathToLocalName then maps the Windows path through the prefix's
 * dosdevices drive links, matching each folder without regard to case. WineInstallLocator::Locate
 * ties these steps together, and ExistingReplayFolders looks for replay folders in the install and
 * in each Wine user's documents.
 */
#include "platform/WineRegistry.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <system_error>
#include <vector>

#include "catalogue/Text.h"
#include "platform/FolderWalk.h"

namespace tallowin::platform {
namespace {

namespace fs = std::filesystem;

// Locate tries this key and the Wow6432Node one, in an order set by the prefix's architecture.
constexpr std::string_view kStarCraftKey = "Software\\Blizzard Entertainment\\Starcraft";
// Where a 64-bit prefix keeps the keys of 32-bit programs such as StarCraft.
constexpr std::string_view kStarCraftKey32On64 =
    "Software\\Wow6432Node\\Blizzard Entertainment\\Starcraft";

// Collects text given partly as bytes and partly as UTF-16 units, as UTF-8. A surrogate that
// is not half of a pair becomes U+FFFD.
class Utf8Builder final {
public:
    // A raw byte first ends any pending high surrogate, which then becomes U+FFFD; the byte itself
    // is appended unchecked.
    void Byte(char c) {
        Flush();
        out_ += c;
    }

    void Unit(char32_t u) {
        if (high_ != 0) {
            if (u >= 0xDC00 && u <= 0xDFFF) {
                // D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                Append(0x10000 + ((high_ - 0xD800) << 10) + (u - 0xDC00));
                high_ = 0;
                return;
            }
            // A high surrogate followed by anything else is lone: it becomes U+FFFD, and the new
            // unit is then handled on its own.
            Flush();
        }
        if (u >= 0xD800 && u <= 0xDBFF)
            high_ = u;
        else
            Append(u >= 0xDC00 && u <= 0xDFFF ? 0xFFFD : u);
    }

    std::string Take() {
        // A high surrogate still pending at the end becomes U+FFFD.
        Flush();
        return std::move(out_);
    }

private:
    void Flush() {
        if (high_ != 0) Append(0xFFFD);
        high_ = 0;
    }

    void Append(char32_t cp) { AppendUtf8(out_, cp); }

    std::string out_;
    // A high surrogate waiting for its low half; 0 when none is waiting.
    char32_t high_ = 0;
};

// Returns -1 for a non-hex byte. Case is folded, so 'a' and 'A' both give 10.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const unsigned char f = FoldAscii(static_cast<unsigned char>(c));
    return f >= 'A' && f <= 'F' ? f - 'A' + 10 : -1;
}

// Reads escaped text from `pos` up to the unescaped `terminator` and moves past it; none when
// the terminator is missing. Wine writes C's letter escapes, \x with one to four hex digits
// and octal with one to three, both giving UTF-16 units; any other escaped byte stands for
// itself.
std::optional<std::string> Unescape(std::string_view line, std::size_t& pos, char terminator) {
    // On success `pos` lies just past the terminator; on failure it is at the end of the line.
    Utf8Builder text;
    while (pos < line.size()) {
        const char c = line[pos++];
        if (c == terminator) return text.Take();
        // A backslash as the line's last byte is kept as a byte.
        if (c != '\\' || pos >= line.size()) {
            text.Byte(c);
            continue;
        }
        const char e = line[pos++];
        switch (e) {
            case 'a':
                text.Unit('\a');
                break;
            case 'b':
                text.Unit('\b');
                break;
            case 'e':
                text.Unit(0x1B);
                break;
            case 'f':
                text.Unit('\f');
                break;
            case 'n':
                text.Unit('\n');
                break;
            case 'r':
                text.Unit('\r');
                break;
            case 't':
                text.Unit('\t');
                break;
            case 'v':
                text.Unit('\v');
                break;
            case 'x': {
                char32_t unit = 0;
                int digits = 0;
                // At most four hex digits are taken, so "\x263ab" gives U+263A and then the byte
                // 'b'.
                for (; digits < 4 && pos < line.size() && HexDigit(line[pos]) >= 0; ++digits)
                    unit = unit * 16 + static_cast<char32_t>(HexDigit(line[pos++]));
                // "\x" with no hex digit after it yields a plain 'x'.
                if (digits == 0)
                    text.Byte('x');
                else
                    text.Unit(unit);
                break;
            }
            case '0':
            case '1':
            case '2':
            case '3':
            case '4':
            case '5':
            case '6':
            case '7': {
                char32_t unit = static_cast<char32_t>(e - '0');
                // Up to three octal digits are read, so "\101" gives 65, 'A'.
                for (int digits = 1;
                     digits < 3 && pos < line.size() && line[pos] >= '0' && line[pos] <= '7';
                     ++digits)
                    unit = unit * 8 + static_cast<char32_t>(line[pos++] - '0');
                text.Unit(unit);
                break;
            }
            default:
                // This covers "\\" and "\"", so an escaped quote never ends the text.
                text.Byte(e);
        }
    }
    return std::nullopt;
}

std::size_t SkipBlanks(std::string_view line, std::size_t pos) {
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    return pos;
}

// The string of a value line's data: "..." (REG_SZ) or str(2):"..." (REG_EXPAND_SZ).
std::optional<std::string> StringData(std::string_view data) {
    // Other data types, such as dword: or hex:, do not start with a quote and give none.
    if (data.starts_with("str(2):")) data.remove_prefix(7);
    if (data.empty() || data.front() != '"') return std::nullopt;
    std::size_t pos = 1;
    std::optional<std::string> value = Unescape(data, pos, '"');
    // Only the text before the first NUL is kept, so "a\0b" reads as "a".
    if (value)
        value->resize(value->find('\0') == std::string::npos ? value->size() : value->find('\0'));
    return value;
}

// The existing entry of `folder` named `name` without regard to a-z case: the exact name
// when it exists, else the first such entry in byte order so that the choice is stable.
std::optional<std::string> FindWithoutCase(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    // An error from exists counts as not found, and the listing decides.
    if (fs::exists(folder / name, ec)) return name;
    std::optional<std::string> found;
    // A listing error ends the search with whatever was found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string candidate = it->path().filename().string();
        if (SameText(candidate, name) && (!found || candidate < *found))
            found = std::move(candidate);
    }
    return found;
}

fs::path DriveRoot(const std::string& prefix, char letter) {
    // Setting bit 0x20 lowercases an ASCII letter. Both spellings of the drive link are tried,
    // lower case first.
    const char lower = static_cast<char>(letter | 0x20);
    const char upper = static_cast<char>(FoldAscii(static_cast<unsigned char>(letter)));
    for (const char l : {lower, upper}) {
        std::error_code ec;
        const fs::path root =
            fs::canonical(fs::path(prefix) / "dosdevices" / std::string{l, ':'}, ec);
        if (!ec && fs::is_directory(root, ec)) return root;
    }
    return {};
}

std::string WithSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

}  // namespace

std::optional<std::string> ReadRegistryString(std::string_view regText, std::string_view keyPath,
                                              std::string_view valueName) {
    // Set at each key header. Value lines count only while the last header seen is the key sought.
    bool inKey = false;
    while (!regText.empty()) {
        const std::size_t end = regText.find('\n');
        std::string_view line = regText.substr(0, end);
        regText.remove_prefix(end == std::string_view::npos ? regText.size() : end + 1);
        // Files with CRLF line ends read the same as files with LF.
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty()) continue;

        // Both a header's key and a value's name begin one byte in, after '[' or '"'; for '@', pos
        // stays just after it.
        std::size_t pos = 1;
        if (line.front() == '[') {
            const std::optional<std::string> key = Unescape(line, pos, ']');
            // Whatever follows ']' on a header line is ignored, and a header with no ']' matches
            // no key.
            inKey = key && SameText(*key, keyPath);
            continue;
        }
        if (!inKey || (line.front() != '"' && line.front() != '@')) continue;
        std::optional<std::string> name;
        if (line.front() == '@')
            name.emplace();  // the key's default value, which has no name
        else
            name = Unescape(line, pos, '"');
        // The first value line whose name matches decides. If its data is no string, the result is
        // none and later lines are not read.
        if (!name || !SameText(*name, valueName)) continue;
        pos = SkipBlanks(line, pos);
        if (pos >= line.size() || line[pos] != '=') continue;
        // Blanks are allowed on either side of '='.
        return StringData(line.substr(SkipBlanks(line, pos + 1)));
    }
    return std::nullopt;
}

std::string WindowsPathToLocalName(const std::string& prefix, std::string_view windowsPath,
                                   const CaseLookup& lookup) {
    // The long-path prefix is dropped, so "\\?\C:\x" is read as "C:\x".
    if (windowsPath.starts_with("\\\\?\\")) windowsPath.remove_prefix(4);
    if (!HasDriveLetter(windowsPath)) return {};
    const unsigned char letter = FoldAscii(static_cast<unsigned char>(windowsPath[0]));
    // The letter's case does not matter here, because DriveRoot tries both spellings.
    const fs::path root = DriveRoot(prefix, static_cast<char>(letter));
    if (root.empty()) return {};

    std::vector<std::string_view> parts;
    std::string_view rest = windowsPath.substr(2);
    while (!rest.empty()) {
        const std::size_t cut = rest.find_first_of("\\/");
        const std::string_view part = rest.substr(0, cut);
        rest.remove_prefix(cut == std::string_view::npos ? rest.size() : cut + 1);
        // "C:\Games\..\.\StarCraft\\x" leaves [StarCraft, x]. A ".." at the top is dropped, so the
        // path never leaves the drive.
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
    }

    fs::path local = root;
    bool resolving = true;
    for (const std::string_view part : parts) {
        std::string name(part);
        // Once a component is missing, nothing below it can exist, so the rest are appended as
        // written without any listing.
        if (resolving) {
            std::optional<std::string> found =
                lookup ? lookup(local, name) : FindWithoutCase(local, name);
            resolving = found.has_value();
            if (found) name = std::move(*found);
        }
        local /= name;
    }
    return local.string();
}

std::string WindowsPathToLocal(const std::string& prefix, std::string_view windowsPath) {
    const std::string local = WindowsPathToLocalName(prefix, windowsPath);
    // An empty result stays empty rather than becoming "/".
    return local.empty() ? local : WithSlash(local);
}

bool HasDriveLetter(std::string_view path) {
    if (path.size() < 2 || path[1] != ':') return false;
    const unsigned char letter = FoldAscii(static_cast<unsigned char>(path[0]));
    return letter >= 'A' && letter <= 'Z';
}

std::string WinePrefixFromEnvironment() {
    // An empty variable counts as unset.
    if (const char* env = std::getenv("WINEPREFIX"); env != nullptr && *env != '\0') return env;
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return std::string(home) + "/.wine";
    return {};
}

WineInstallLocator::WineInstallLocator(std::string prefix) : prefix_(std::move(prefix)) {}

StarCraftInstall WineInstallLocator::Locate() {
    StarCraftInstall install;
    // With no prefix, or no readable system.reg, both fields stay empty.
    if (prefix_.empty()) return install;
    std::ifstream file(fs::path(prefix_) / "system.reg", std::ios::binary);
    if (!file) return install;
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // Set as soon as the registry is read, even if no StarCraft key is found in it.
    install.WinePrefix = WithSlash(prefix_);

    // StarCraft is a 32-bit program: in a 64-bit prefix it sees the Wow6432Node key first.
    const bool win64 = text.find("\n#arch=win64") != std::string::npos;
    for (const std::string_view key : {win64 ? kStarCraftKey32On64 : kStarCraftKey,
                                       win64 ? kStarCraftKey : kStarCraftKey32On64}) {
        const std::optional<std::string> value = ReadRegistryString(text, key, "InstallPath");
        // A missing or empty value, or a path whose drive has no link, moves on to the other key.
        if (!value || value->empty()) continue;
        install.Path = WindowsPathToLocal(prefix_, *value);
        if (!install.Path.empty()) break;
    }
    return install;
}

std::unique_ptr<InstallLocator> InstallLocator::FromEnvironment() {
    return std::make_unique<WineInstallLocator>(WinePrefixFromEnvironment());
}

namespace {

// The path of `names` below `folder`, each found without regard to case; empty when one is
// missing.
std::string FindFolderPath(std::string folder, std::initializer_list<std::string_view> names) {
    // Each step goes through FindSubfolder, and an empty answer for any name ends the walk.
    for (const std::string_view name : names) {
        folder = FindSubfolder(folder, name);
        if (folder.empty()) return {};
    }
    return folder;
}

}  // namespace

std::vector<std::string> ExistingReplayFolders(const std::string& scPath,
                                               const std::string& winePrefix) {
    std::vector<std::string> folders;
    if (!scPath.empty()) {
        // The install's own replay folder comes first.
        if (std::string found = FindFolderPath(scPath, {"Maps", "Replays"}); !found.empty())
            folders.push_back(std::move(found));
    }
    if (winePrefix.empty()) return folders;
    const std::string users = FindFolderPath(winePrefix, {"drive_c", "users"});
    if (users.empty()) return folders;
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(users, ec), end; !ec && it != end;
         it.increment(ec))
        names.push_back(it->path().filename().string());
    // Sorted so that the users, and so the returned folders, come in a stable order whatever the
    // listing order.
    std::sort(names.begin(), names.end());
    for (const std::string& user : names) {
        // Both names of the documents folder are tried for each user.
        for (const std::string_view documents : {"Documents", "My Documents"}) {
            std::string found = FindFolderPath(users + "/" + user,
                                               {documents, "StarCraft", "Maps", "Replays"});
            // A path already in the list is not added again.
            if (!found.empty() &&
                std::find(folders.begin(), folders.end(), found) == folders.end())
                folders.push_back(std::move(found));
        }
    }
    return folders;
}

}  // namespace tallowin::platform
