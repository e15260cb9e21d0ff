/*
 * Caches the display texts of each catalogue row by row id. Texts decodes, once per row, each
 * field that is not valid UTF-8 into one buffer and returns the other fields as views into the
 * entry. The listener hooks forget rows that are removed or changed, and a new converter clears
 * everything.
 */
#include "catalogue/DecodedTexts.h"

#include "catalogue/Text.h"

namespace tallowin {
namespace {

// The order that FieldsOf and TextsOf share: file name, map, comments, version, then four winners
// and four losers.
constexpr std::size_t kFieldCount = 12;
using Fields = std::array<std::string_view, kFieldCount>;

Fields FieldsOf(const TReplayEntry& e) {
    return {e.FileName,        e.Map,
            e.Comments,        e.Platform.Version,
            e.Winners[0].Name, e.Winners[1].Name,
            e.Winners[2].Name, e.Winners[3].Name,
            e.Losers[0].Name,  e.Losers[1].Name,
            e.Losers[2].Name,  e.Losers[3].Name};
}

EntryTexts TextsOf(const Fields& f) {
    return {f[0], f[1], f[2], f[3], {f[4], f[5], f[6], f[7]}, {f[8], f[9], f[10], f[11]}};
}

}  // namespace

EntryTexts RawTexts(const TReplayEntry& entry) { return TextsOf(FieldsOf(entry)); }

DecodedTexts::DecodedTexts(Catalogue& catalogue, CodePageConverter& converter)
    : catalogue_(catalogue), converter_(&converter) {
    static_assert(kFields == kFieldCount);
    catalogue_.AddListener(this);
}

DecodedTexts::~DecodedTexts() { catalogue_.RemoveListener(this); }

EntryTexts DecodedTexts::Texts(std::size_t position) {
    Fields fields = FieldsOf(catalogue_.Entry(position));
    // try_emplace adds an empty record only for a new id, so decoding runs once per row; a row
    // that is all UTF-8 keeps an empty record.
    const auto [it, inserted] = rows_.try_emplace(catalogue_.Id(position));
    Decoded& decoded = it->second;
    if (inserted) Decode(fields, decoded);
    if (decoded.decodedFields != 0) {
        const std::string_view text = decoded.text;
        // Walks the end offsets of the decoded fields in order. With fields 0 and 2 decoded to 5
        // and 3 bytes, end[0] is 5 and end[2] is 8, giving text[0,5) and text[5,8).
        std::uint32_t begin = 0;
        for (std::size_t i = 0; i < kFields; ++i) {
            if ((decoded.decodedFields & (1u << i)) == 0) continue;
            fields[i] = text.substr(begin, decoded.end[i] - begin);
            begin = decoded.end[i];
        }
    }
    return TextsOf(fields);
}

void DecodedTexts::Decode(const Fields& fields, Decoded& into) {
    for (std::size_t i = 0; i < kFields; ++i) {
        if (IsValidUtf8(fields[i])) continue;
        converter_->DecodeAppend(fields[i], into.text);
        into.end[i] = static_cast<std::uint32_t>(into.text.size());
        into.decodedFields = static_cast<std::uint16_t>(into.decodedFields | (1u << i));
    }
    into.text.shrink_to_fit();
}

void DecodedTexts::SetConverter(CodePageConverter& converter) {
    converter_ = &converter;
    rows_.clear();
}

void DecodedTexts::RowsAboutToBeRemoved(std::size_t first, std::size_t last) {
    // last is inclusive, and the ids are read while the rows still exist.
    for (std::size_t i = first; i <= last; ++i) rows_.erase(catalogue_.Id(i));
}

void DecodedTexts::EntryChanged(std::optional<std::size_t> position) {
    // No position means any entry may have changed, so every row is forgotten.
    if (position)
        rows_.erase(catalogue_.Id(*position));
    else
        rows_.clear();
}

}  // namespace tallowin
