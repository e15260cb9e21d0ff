#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "catalogue/Catalogue.h"
#include "catalogue/CodePage.h"

namespace tallowin {

// The text fields of one entry, as views. From RawTexts they are the bytes of the entry; from
// DecodedTexts the UTF-8 the user reads. Views stay valid until the entry or the cache changes.
struct EntryTexts {
    std::string_view FileName;
    std::string_view Map;
    std::string_view Comments;
    std::string_view Version;
    std::array<std::string_view, kTeamSlots> Winners;
    std::array<std::string_view, kTeamSlots> Losers;
};

EntryTexts RawTexts(const TReplayEntry& entry);

// The display texts of the catalogue's entries, decoded once per entry and kept until the entry
// changes. Entries whose texts are all UTF-8 cost no copy. It follows the catalogue as a
// listener, so whatever changes an entry in place must tell the catalogue (NotifyChanged), as
// the views need anyway. It must not outlive the catalogue or the converter.
class DecodedTexts final : public CatalogueListener {
public:
    DecodedTexts(Catalogue& catalogue, CodePageConverter& converter);
    ~DecodedTexts() override;
    DecodedTexts(const DecodedTexts&) = delete;
    DecodedTexts& operator=(const DecodedTexts&) = delete;

    const Catalogue& catalogue() const { return catalogue_; }

    // The texts of the entry at `position`, decoding them when they are not known yet.
    EntryTexts Texts(std::size_t position);

    // Decodes from now on with another code page, forgetting every text decoded so far.
    void SetConverter(CodePageConverter& converter);

    void RowsAboutToBeInserted(std::size_t, std::size_t) override {}
    void RowsInserted() override {}
    void RowsAboutToBeRemoved(std::size_t first, std::size_t last) override;
    void RowsRemoved() override {}
    void AboutToReorder() override {}
    void Reordered(const std::vector<std::size_t>&) override {}
    void AboutToReset() override {}
    void Reset() override { rows_.clear(); }
    void EntryChanged(std::optional<std::size_t> position) override;

private:
    static constexpr std::size_t kFields = 12;

    // The fields that are not UTF-8, decoded one after another into `text`; the others are
    // read from the entry itself.
    struct Decoded {
        std::string text;
        std::array<std::uint32_t, kFields> end{};
        std::uint16_t decodedFields = 0;  // bit i: field i is in `text`
    };

    void Decode(const std::array<std::string_view, kFields>& fields, Decoded& into);

    Catalogue& catalogue_;
    CodePageConverter* converter_;
    std::unordered_map<RowId, Decoded> rows_;
};

}  // namespace tallowin
