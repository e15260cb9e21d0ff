/*
 * Keeps, for each catalogue row, a UTF-8 copy of the entry's text fields that are not UTF-8
 * already, decoded through the code page converter. Texts and DecodeAhead decode a row when its
 * slot's id no longer matches the row's id. The decoded bytes go into an arena shared by all
 * slots, and each slot keeps end offsets into it. The listener callbacks keep the slots in step
 * with row positions. When rows are dropped or reordered, Compact copies the live texts into a
 * fresh arena in row order.
 */
#include "catalogue/DecodedTexts.h"

#include <algorithm>
#include <cstring>

#include "catalogue/Text.h"

namespace tallowin {
namespace {

constexpr std::size_t kFieldCount = 12;
using Fields = std::array<std::string_view, kFieldCount>;

// This order fixes each field's bit in Slot::decodedFields and its entry in Slot::end: 0 file
// name, 1 map, 2 comments, 3 version, 4 to 7 winners, 8 to 11 losers; TextsOf reads them back in
// the same order.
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

// Below this much the arena is left as it is, however much of it is waste.
constexpr std::size_t kCompactFloor = 1 << 20;

}  // namespace

EntryTexts RawTexts(const TReplayEntry& entry) { return TextsOf(FieldsOf(entry)); }

// stored_ counts every byte ever stored, including bytes whose rows were dropped later, so Stored
// minus liveBytes_ is the waste. A text that does not fit in the current block starts a new block,
// and the rest of the old block stays unused.
const char* DecodedTexts::Arena::Store(std::string_view text) {
    stored_ += text.size();
    if (text.size() > kBlock / 4) {
        // A long text gets a block of its own; the current block stays in use.
        auto& block = blocks_.emplace_back(std::make_unique_for_overwrite<char[]>(text.size()));
        std::memcpy(block.get(), text.data(), text.size());
        return block.get();
    }
    if (text.size() > left_) {
        next_ = blocks_.emplace_back(std::make_unique_for_overwrite<char[]>(kBlock)).get();
        left_ = kBlock;
    }
    char* at = next_;
    std::memcpy(at, text.data(), text.size());
    next_ += text.size();
    left_ -= text.size();
    return at;
}

DecodedTexts::DecodedTexts(Catalogue& catalogue, CodePageConverter& converter)
    : catalogue_(catalogue), converter_(&converter) {
    static_assert(kFields == kFieldCount);
    catalogue_.AddListener(this);
}

DecodedTexts::~DecodedTexts() { catalogue_.RemoveListener(this); }

EntryTexts DecodedTexts::Texts(std::size_t position) {
    // Rows added past the end since the last call get their empty slots here.
    if (slots_.size() < catalogue_.size()) slots_.resize(catalogue_.size());
    Slot& slot = slots_[position];
    // The id check also catches a row that took this position without a word to us.
    if (slot.id != catalogue_.Id(position)) Decode(position, slot);
    Fields fields = FieldsOf(catalogue_.Entry(position));
    // Decoded fields follow one another in text, each starting where the previous decoded one
    // ended: if fields 0 and 3 decode to 5 and 7 bytes, end[0] is 5 and end[3] is 12, so they read
    // bytes 0 to 5 and 5 to 12.
    if (slot.decodedFields != 0) {
        std::uint32_t begin = 0;
        for (std::size_t i = 0; i < kFields; ++i) {
            if ((slot.decodedFields & (1u << i)) == 0) continue;
            fields[i] = std::string_view(slot.text + begin, slot.end[i] - begin);
            begin = slot.end[i];
        }
    }
    return TextsOf(fields);
}

// ahead_ only moves forward here; the listener callbacks pull it back to the first row that
// changed.
bool DecodedTexts::DecodeAhead(std::size_t count) {
    if (slots_.size() < catalogue_.size()) slots_.resize(catalogue_.size());
    const std::size_t end = std::min(catalogue_.size(), ahead_ + count);
    for (; ahead_ < end; ++ahead_) {
        Slot& slot = slots_[ahead_];
        if (slot.id != catalogue_.Id(ahead_)) Decode(ahead_, slot);
    }
    return ahead_ < catalogue_.size();
}

void DecodedTexts::Decode(std::size_t position, Slot& slot) {
    Drop(slot);
    const Fields fields = FieldsOf(catalogue_.Entry(position));
    scratch_.clear();
    for (std::size_t i = 0; i < kFields; ++i) {
        // Valid UTF-8 sets no bit and is read from the entry itself, so it is never copied.
        if (IsValidUtf8(fields[i])) continue;
        converter_->DecodeAppend(fields[i], scratch_);
        slot.end[i] = static_cast<std::uint32_t>(scratch_.size());
        slot.decodedFields = static_cast<std::uint16_t>(slot.decodedFields | (1u << i));
    }
    // A row with only UTF-8 fields stores nothing and keeps a null text and size 0.
    if (!scratch_.empty()) slot.text = arena_.Store(scratch_);
    slot.size = static_cast<std::uint32_t>(scratch_.size());
    slot.id = catalogue_.Id(position);
    liveBytes_ += slot.size;
}

void DecodedTexts::Drop(Slot& slot) {
    liveBytes_ -= slot.size;
    slot = Slot{};
}

void DecodedTexts::Forget() {
    slots_.clear();
    ahead_ = 0;
    // Replacing the arena frees all of its blocks, so every view handed out earlier becomes
    // invalid.
    arena_ = Arena{};
    liveBytes_ = 0;
}

void DecodedTexts::CompactIfWasteful() {
    const std::size_t waste = arena_.Stored() - liveBytes_;
    // For example, 3 MiB stored and 1 MiB live leave 2 MiB of waste, which is above the 1 MiB
    // floor and above the live bytes, so the arena is compacted.
    if (waste > kCompactFloor && waste > liveBytes_) Compact();
}

void DecodedTexts::Compact() {
    Arena fresh;
    for (Slot& slot : slots_) {
        if (slot.size > 0) slot.text = fresh.Store(std::string_view(slot.text, slot.size));
    }
    // Moving the arena frees the old blocks; only the slots' pointers are moved to the new copies.
    arena_ = std::move(fresh);
}

void DecodedTexts::SetConverter(CodePageConverter& converter) {
    converter_ = &converter;
    Forget();
}

void DecodedTexts::RowsAboutToBeInserted(std::size_t first, std::size_t last) {
    ahead_ = std::min(ahead_, first);
    // Rows inserted past the known slots need nothing here, because Texts and DecodeAhead resize
    // the slots later.
    if (first < slots_.size()) {
        slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(first), last - first + 1,
                      Slot{});
    }
}

void DecodedTexts::RowsAboutToBeRemoved(std::size_t first, std::size_t last) {
    ahead_ = std::min(ahead_, first);
    if (first >= slots_.size()) return;
    const auto begin = slots_.begin() + static_cast<std::ptrdiff_t>(first);
    const auto end =
        slots_.begin() + static_cast<std::ptrdiff_t>(std::min(last + 1, slots_.size()));
    for (auto it = begin; it != end; ++it) Drop(*it);
    slots_.erase(begin, end);
}

void DecodedTexts::Reordered(const std::vector<std::size_t>& newOrder) {
    ahead_ = 0;  // rows not known yet may now stand before it; known ones are passed quickly
    if (slots_.size() < newOrder.size()) slots_.resize(newOrder.size());
    // After the resize, a mismatch can only mean there are more slots than rows.
    if (slots_.size() != newOrder.size()) {
        Forget();  // out of step with the rows: start afresh
        return;
    }
    std::vector<Slot> reordered;
    reordered.reserve(slots_.size());
    // newOrder[i] is the old position of the row that now stands at position i.
    for (const std::size_t from : newOrder) reordered.push_back(slots_[from]);
    slots_ = std::move(reordered);
    // Walks go in the new order now; so should the texts in memory.
    if (liveBytes_ > 0) Compact();
}

void DecodedTexts::EntryChanged(std::optional<std::size_t> position) {
    // No position means that any entry may have changed.
    if (!position) {
        Forget();
    } else if (*position < slots_.size()) {
        ahead_ = std::min(ahead_, *position);
        Drop(slots_[*position]);
        CompactIfWasteful();
    }
}

}  // namespace tallowin
