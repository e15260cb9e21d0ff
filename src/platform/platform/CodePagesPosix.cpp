// Code page conversion with iconv, for every system but Windows.
#ifndef _WIN32

#include <iconv.h>

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

#include "catalogue/CodePageTable.h"
#include "platform/CodePages.h"

namespace tallowin::platform {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Every offered code page is "CP" and its number to iconv: glibc opens 936 as GBK, 949 as UHC,
// 950 as BIG5 and 874 as IBM874 by these names, and GNU libiconv knows them too.
std::string IconvName(CodePageNumber number) { return "CP" + std::to_string(number); }

class Descriptor final {
public:
    Descriptor(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Descriptor() {
        if (Usable()) iconv_close(cd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    bool Usable() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    void Reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

    // Converts `in` onto out[used..], growing `out` as needed, and on reaching the end writes
    // what a stateful conversion still holds (Vietnamese keeps a letter back for a following
    // tone mark). Returns 0, or the errno that stopped it with `in` at the offending byte.
    int Convert(std::string_view& in, std::string& out, std::size_t& used) {
        while (!in.empty()) {
            char* src = const_cast<char*>(in.data());
            std::size_t srcLeft = in.size();
            const int err = Step(&src, &srcLeft, out, used);
            in = in.substr(in.size() - srcLeft);
            if (err != 0 && err != E2BIG) return err;
            if (err == E2BIG) Grow(out);
        }
        Flush(out, used);
        return 0;
    }

    // Converts the character at the start of `in` onto out[used..], which has room for it, and
    // drops its bytes from `in`; false, with `in` as it was, when it is none the code page
    // defines. A character is taken by itself: glibc reports some undefined pairs only after
    // skipping them (CP949 A2 E8), which would lose the bytes in a longer text.
    bool ConvertOne(std::string_view& in, std::string& out, std::size_t& used) {
        constexpr std::size_t kLongest = 4;
        for (std::size_t length = 1; length <= std::min(in.size(), kLongest); ++length) {
            char* src = const_cast<char*>(in.data());
            std::size_t srcLeft = length;
            const int err = Step(&src, &srcLeft, out, used);
            if (err == 0 && srcLeft == 0) {
                in.remove_prefix(length);
                return true;
            }
            if (err != EINVAL || srcLeft != length) return false;  // else: read one byte more
        }
        return false;
    }

    // Whether the conversion reads `byte` together with what follows: it waits for a second
    // byte, or holds the character back for a tone mark that may follow (Vietnamese).
    bool MayStartPair(char byte) {
        Reset();
        char* src = &byte;
        std::size_t srcLeft = 1;
        std::string out(8, '\0');
        std::size_t used = 0;
        const int err = Step(&src, &srcLeft, out, used);
        Reset();
        return err == EINVAL || (err == 0 && srcLeft == 0 && used == 0);
    }

    // Writes out what the conversion holds back and returns it to its initial state.
    void Flush(std::string& out, std::size_t& used) {
        while (Step(nullptr, nullptr, out, used) == E2BIG) Grow(out);
    }

private:
    int Step(char** src, std::size_t* srcLeft, std::string& out, std::size_t& used) {
        char* dst = out.data() + used;
        std::size_t dstLeft = out.size() - used;
        const std::size_t r = iconv(cd_, src, srcLeft, &dst, &dstLeft);
        const int err = r == static_cast<std::size_t>(-1) ? errno : 0;
        used = static_cast<std::size_t>(dst - out.data());
        return err;
    }
    static void Grow(std::string& out) { out.resize(out.size() * 2 + 16); }

    iconv_t cd_;
};

bool IsAscii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

// Decodes every text through iconv, a character at a time; the tables are built from it.
class IconvCodePage final : public CodePageConverter {
public:
    explicit IconvCodePage(const CodePageInfo& info)
        : info_(info),
          toUtf8_("UTF-8", IconvName(info.Number).c_str()),
          fromUtf8_(IconvName(info.Number).c_str(), "UTF-8") {
        if (info_.SingleByte && toUtf8_.Usable()) FindUnassignedC1();
    }

    CodePageNumber Number() const override { return info_.Number; }

    void DecodeAppend(std::string_view bytes, std::string& out) override {
        std::size_t used = out.size();
        // Every byte becomes at most three (a character of the BMP or U+FFFD).
        out.resize(used + bytes.size() * 3 + kRoom);
        if (!toUtf8_.Usable()) {
            for (const char c : bytes) AppendReplacement(static_cast<unsigned char>(c), out, used);
        } else {
            toUtf8_.Reset();
            while (!bytes.empty()) {
                if (out.size() - used < kRoom) out.resize(out.size() * 2 + kRoom);
                if (toUtf8_.ConvertOne(bytes, out, used)) continue;
                toUtf8_.Flush(out, used);
                AppendReplacement(static_cast<unsigned char>(bytes.front()), out, used);
                bytes.remove_prefix(1);
            }
            toUtf8_.Flush(out, used);
        }
        out.resize(used);
    }

    std::optional<std::string> Encode(std::string_view utf8) override {
        if (!fromUtf8_.Usable()) {
            if (!IsAscii(utf8)) return std::nullopt;
            return std::string(utf8);
        }
        std::string out(utf8.size() + 16, '\0');
        std::size_t used = 0;
        fromUtf8_.Reset();
        while (fromUtf8_.Convert(utf8, out, used) != 0) {
            const int c1 = C1Byte(utf8);
            if (c1 < 0) return std::nullopt;
            fromUtf8_.Flush(out, used);
            if (used == out.size()) out.resize(out.size() * 2);
            out[used++] = static_cast<char>(c1);
            utf8.remove_prefix(2);
        }
        out.resize(used);
        return out;
    }

    // Which bytes iconv may read together with the next one.
    std::bitset<256> PairStarts() {
        std::bitset<256> starts;
        if (!toUtf8_.Usable()) return starts;
        for (unsigned b = 0; b < 256; ++b) starts[b] = toUtf8_.MayStartPair(static_cast<char>(b));
        return starts;
    }

private:
    // What one character and the one iconv holds back before it take at most.
    static constexpr std::size_t kRoom = 16;

    void FindUnassignedC1() {
        for (unsigned b = 0x80; b <= 0x9F; ++b) {
            const char byte = static_cast<char>(b);
            std::string_view in(&byte, 1);
            std::string out(8, '\0');
            std::size_t used = 0;
            toUtf8_.Reset();
            unassignedC1_[b - 0x80] = toUtf8_.Convert(in, out, used) != 0;
        }
    }

    void AppendReplacement(unsigned char byte, std::string& out, std::size_t& used) const {
        if (out.size() - used < kReplacement.size()) out.resize(out.size() * 2 + 16);
        if (byte < 0x80) {
            out[used++] = static_cast<char>(byte);
        } else if (byte <= 0x9F && unassignedC1_[byte - 0x80]) {
            out[used++] = '\xC2';
            out[used++] = static_cast<char>(byte);
        } else {
            out.replace(used, kReplacement.size(), kReplacement);
            used += kReplacement.size();
        }
    }

    // The byte a C1 control at the start of `utf8` stands for, or -1 when it is none or the
    // code page gives that byte a character of its own.
    int C1Byte(std::string_view utf8) const {
        if (utf8.size() < 2 || utf8[0] != '\xC2') return -1;
        const auto b = static_cast<unsigned char>(utf8[1]);
        return (b >= 0x80 && b <= 0x9F && unassignedC1_[b - 0x80]) ? b : -1;
    }

    const CodePageInfo& info_;
    Descriptor toUtf8_;
    Descriptor fromUtf8_;
    std::bitset<32> unassignedC1_;
};

std::optional<CodePageTable> TableFrom(IconvCodePage& iconv) {
    return CodePageTable::Build(
        [&iconv](std::string_view bytes, std::string& out) { iconv.DecodeAppend(bytes, out); },
        iconv.PairStarts());
}

// Decodes by tables built once from iconv (a call into iconv for each text costs far more than
// the lookups), and encodes through iconv, which only edited texts need.
class TableCodePage final : public CodePageConverter {
public:
    explicit TableCodePage(const CodePageInfo& info) : iconv_(info), table_(TableFrom(iconv_)) {}

    CodePageNumber Number() const override { return iconv_.Number(); }

    void DecodeAppend(std::string_view bytes, std::string& out) override {
        if (table_) {
            table_->DecodeAppend(bytes, out);
        } else {
            iconv_.DecodeAppend(bytes, out);
        }
    }

    std::optional<std::string> Encode(std::string_view utf8) override {
        return iconv_.Encode(utf8);
    }

private:
    IconvCodePage iconv_;
    std::optional<CodePageTable> table_;
};

const CodePageInfo& Offered(CodePageNumber number) {
    const CodePageInfo* info = FindCodePage(number);
    return info != nullptr ? *info : *FindCodePage(kWesternCodePage);
}

}  // namespace

std::unique_ptr<CodePageConverter> OpenCodePage(CodePageNumber number) {
    return std::make_unique<TableCodePage>(Offered(number));
}

std::unique_ptr<CodePageConverter> OpenIconvCodePage(CodePageNumber number) {
    return std::make_unique<IconvCodePage>(Offered(number));
}

std::optional<CodePageTable> BuildCodePageTable(CodePageNumber number) {
    IconvCodePage iconv(Offered(number));
    return TableFrom(iconv);
}

CodePageNumber UserCodePage() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return CodePageForLocale(value);
    }
    return kWesternCodePage;
}

}  // namespace tallowin::platform

#endif  // _WIN32
