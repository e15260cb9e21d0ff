#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/Catalogue.h"
#include "catalogue/CodePage.h"

namespace tallowin {

// The text fields of one entry, as views. From RawTexts they are the bytes of the entry; from
// DecodedTexts the UTF-8 the user reads. Views stay valid until the catalogue changes.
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
// changes; texts that are UTF-8 already are not copied. It follows the catalogue as a listener,
// so whatever changes an entry in place must tell the catalogue (NotifyChanged), as the views
// need anyway. The texts of a row are laid out by row position, one after another, so that a
// walk over the rows reads memory in order. It must not outlive the catalogue or the converter.
class DecodedTexts final : public CatalogueListener {
public:
    DecodedTexts(Catalogue& catalogue, CodePageConverter& converter);
    ~DecodedTexts() override;
    DecodedTexts(const DecodedTexts&) = delete;
    DecodedTexts& operator=(const DecodedTexts&) = delete;

    const Catalogue& catalogue() const { return catalogue_; }

    // The texts of the entry at `position`, decoding them when they are not known yet. The
    // views stay valid until the catalogue or the converter changes.
    EntryTexts Texts(std::size_t position);

    // Decodes up to `count` rows not known yet, going on from where the last call stopped;
    // false once every row is known. For decoding while the program is idle, so that the
    // first search after a load or a change of code page finds every text decoded.
    bool DecodeAhead(std::size_t count);

    // Decodes from now on with another code page, forgetting every text decoded so far.
    void SetConverter(CodePageConverter& converter);

    void RowsAboutToBeInserted(std::size_t first, std::size_t last) override;
    void RowsInserted() override {}
    void RowsAboutToBeRemoved(std::size_t first, std::size_t last) override;
    void RowsRemoved() override { CompactIfWasteful(); }
    void AboutToReorder() override {}
    void Reordered(const std::vector<std::size_t>& newOrder) override;
    void AboutToReset() override {}
    void Reset() override { Forget(); }
    void EntryChanged(std::optional<std::size_t> position) override;

private:
    static constexpr std::size_t kFields = 12;

    // What is known of the row at one position. The fields that are not UTF-8 are decoded one
    // after another into `text`; the others are read from the entry itself.
    struct Slot {
        RowId id = 0;  // the row decoded; 0 (no row has it) while nothing is known
        const char* text = nullptr;
        std::uint32_t size = 0;
        std::uint16_t decodedFields = 0;  // bit i: field i is in `text`
        std::array<std::uint32_t, kFields> end{};
    };

    // Keeps the decoded texts in large blocks that never move, so views stay put while other
    // rows are decoded.
    class Arena final {
    public:
        const char* Store(std::string_view text);
        std::size_t Stored() const { return stored_; }

    private:
        static constexpr std::size_t kBlock = 64 * 1024;
        std::vector<std::unique_ptr<char[]>> blocks_;
        char* next_ = nullptr;
        std::size_t left_ = 0;
        std::size_t stored_ = 0;
    };

    void Decode(std::size_t position, Slot& slot);
    void Drop(Slot& slot);
    void Forget();
    // Lays the texts out anew in row order once most of the arena is texts no row uses.
    void CompactIfWasteful();
    void Compact();

    Catalogue& catalogue_;
    CodePageConverter* converter_;
    std::vector<Slot> slots_;  // by row position
    Arena arena_;
    std::size_t liveBytes_ = 0;
    std::size_t ahead_ = 0;  // DecodeAhead knows every row before this position
    std::string scratch_;
};

}  // namespace tallowin
