// Code page conversion with iconv, for every system but Windows.
#ifndef _WIN32

#include <iconv.h>

#include <bitset>
#include <cerrno>
#include <cstdlib>
#include <string>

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
        out.resize(used + bytes.size() * 3 + 16);
        if (!toUtf8_.Usable()) {
            for (const char c : bytes) AppendReplacement(static_cast<unsigned char>(c), out, used);
        } else {
            toUtf8_.Reset();
            while (toUtf8_.Convert(bytes, out, used) != 0) {
                toUtf8_.Flush(out, used);
                AppendReplacement(static_cast<unsigned char>(bytes.front()), out, used);
                bytes.remove_prefix(1);
            }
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

private:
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

}  // namespace

std::unique_ptr<CodePageConverter> OpenCodePage(CodePageNumber number) {
    const CodePageInfo* info = FindCodePage(number);
    if (info == nullptr) info = FindCodePage(kWesternCodePage);
    return std::make_unique<IconvCodePage>(*info);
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
