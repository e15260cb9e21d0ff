/*
 * Writes and reads the move journal. The journal functions build each record as one line ending in
 * a checksum of its body, and ReadJournal turns the text back into batches, stopping at the first
 * damaged line. Move, done and folder lines attach to the newest batch read so far, while end and
 * undo lines name their batch by id; NextBatchId then picks an id past all of them.
 */
#include "editing/MoveJournal.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace tallowin {
namespace {

// FNV-1a: each byte is mixed in by XOR and then multiplied by the 32-bit prime, with unsigned
// overflow wrapping modulo 2^32.
std::uint32_t Check(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

std::string Escaped(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        switch (c) {
            // "%" itself must be escaped, or a path holding "%09" would read back as a tab.
            case '%':
                out += "%25";
                break;
            case '\t':
                out += "%09";
                break;
            case '\r':
                out += "%0D";
                break;
            case '\n':
                out += "%0A";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::optional<std::string> Unescaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Near the end of the text the code may be shorter than two characters; such a code, like
        // any code Escaped never writes, lowercase hex included, makes the field unreadable.
        const std::string_view code = text.substr(i + 1, 2);
        if (code == "25")
            out += '%';
        else if (code == "09")
            out += '\t';
        else if (code == "0D")
            out += '\r';
        else if (code == "0A")
            out += '\n';
        else
            return std::nullopt;
        i += 2;
    }
    return out;
}

std::string Line(std::string body) {
    char check[16];
    // The tab, "#", eight hex digits and newline take 11 bytes plus the terminator, within the
    // 16-byte buffer; the check covers the body only.
    std::snprintf(check, sizeof check, "\t#%08x\n", static_cast<unsigned>(Check(body)));
    return body + check;
}

template <typename Number>
bool ParseNumber(std::string_view text, Number& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

std::vector<std::string_view> Fields(std::string_view body) {
    std::vector<std::string_view> fields;
    // At least one field always results: "done\t3" gives "done" and "3", and an empty body gives
    // one empty field, so fields[0] below always exists.
    for (std::size_t start = 0;;) {
        const std::size_t tab = body.find('\t', start);
        fields.push_back(body.substr(start, tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    return fields;
}

}  // namespace

namespace journal {

std::string BatchLine(std::uint64_t id, std::size_t moves) {
    return Line("batch\t" + std::to_string(id) + "\t" + std::to_string(moves));
}
std::string MoveLine(std::size_t index, std::string_view from, std::string_view to) {
    return Line("move\t" + std::to_string(index) + "\t" + Escaped(from) + "\t" + Escaped(to));
}
std::string DoneLine(std::size_t index) { return Line("done\t" + std::to_string(index)); }
std::string FolderLine(std::string_view path) { return Line("folder\t" + Escaped(path)); }
std::string EndLine(std::uint64_t id) { return Line("end\t" + std::to_string(id)); }
std::string UndoLine(std::uint64_t id) { return Line("undo\t" + std::to_string(id)); }

}  // namespace journal

JournalReading ReadJournal(std::string_view text) {
    JournalReading reading;
    std::size_t number = 0;
    const auto damaged = [&reading, &number] {
        reading.Problem = "line " + std::to_string(number) + " is damaged";
    };
    const auto batchOf = [&reading](std::uint64_t id) -> JournalBatch* {
        for (auto it = reading.Batches.rbegin(); it != reading.Batches.rend(); ++it)
            if (it->Id == id) return &*it;
        return nullptr;
    };
    for (std::size_t start = 0; start < text.size();) {
        ++number;
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            reading.CutLastLine = true;  // written up to a crash: what it announced never began
            break;
        }
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        const std::size_t mark = line.rfind("\t#");
        std::uint32_t check = 0;
        // rfind finds the check's own marker, since escaping leaves no tab inside a path; exactly
        // eight characters must follow the "\t#".
        if (mark == std::string_view::npos || line.size() != mark + 10) {
            damaged();
            return reading;
        }
        const auto [ptr, error] =
            std::from_chars(line.data() + mark + 2, line.data() + line.size(), check, 16);
        // A check that does not parse to the end or does not match the hash of the body marks the
        // line damaged, and the batches read so far are returned.
        if (error != std::errc() || ptr != line.data() + line.size() ||
            check != Check(line.substr(0, mark))) {
            damaged();
            return reading;
        }
        const std::vector<std::string_view> fields = Fields(line.substr(0, mark));
        const std::string_view kind = fields[0];
        std::uint64_t id = 0;
        std::size_t index = 0;
        if (kind == "batch" && fields.size() == 3 && ParseNumber(fields[1], id) &&
            ParseNumber(fields[2], index)) {
            reading.Batches.push_back({id, index, {}, {}, false, false});
        } else if (kind == "move" && fields.size() == 4 && ParseNumber(fields[1], index) &&
                   !reading.Batches.empty()) {
            auto from = Unescaped(fields[2]);
            auto to = Unescaped(fields[3]);
            if (!from || !to) {
                damaged();
                return reading;
            }
            reading.Batches.back().Moves.push_back(
                {index, std::move(*from), std::move(*to), false});
        } else if (kind == "done" && fields.size() == 2 && ParseNumber(fields[1], index) &&
                   !reading.Batches.empty() && index < reading.Batches.back().Moves.size() &&
                   reading.Batches.back().Moves[index].Index == index) {
            // A done line counts only when the move at position n of the newest batch carries
            // number n, so its moves must have been recorded in order from 0.
            reading.Batches.back().Moves[index].Done = true;
        } else if (kind == "folder" && fields.size() == 2 && !reading.Batches.empty()) {
            auto folder = Unescaped(fields[1]);
            if (!folder) {
                damaged();
                return reading;
            }
            reading.Batches.back().MadeFolders.push_back(std::move(*folder));
        } else if ((kind == "end" || kind == "undo") && fields.size() == 2 &&
                   ParseNumber(fields[1], id) && batchOf(id)) {
            JournalBatch& batch = *batchOf(id);
            (kind == "end" ? batch.Ended : batch.Undone) = true;
            // An end written while a newer batch was the newest closes an older, interrupted
            // batch, and FinishedBy records the newer one's id.
            if (kind == "end" && reading.Batches.back().Id != id)
                batch.FinishedBy = reading.Batches.back().Id;
        } else {
            {
                // Any other kind, a wrong field count, a bad number, or a move, done or folder
                // line before any batch line is damage.
                damaged();
                return reading;
            }
        }
    }
    return reading;
}

std::uint64_t NextBatchId(const JournalReading& reading) {
    std::uint64_t id = 0;
    for (const JournalBatch& batch : reading.Batches) id = std::max(id, batch.Id);
    // An empty journal gives 1, so ids start at 1 and 0 stays free for FinishedBy's "ended by
    // itself".
    return id + 1;
}

}  // namespace tallowin
