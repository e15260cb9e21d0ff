/*
 * Orders catalogue rows by one column. Compare gives the order for each column, EntryComparer
 * applies it to positions in a span of entry pointers, and MergeSortOrder runs a top-down merge
 * sort over an array of positions, alternating between it and a scratch copy. SortOrder gathers a
 * pointer to each row, and SortCatalogue hands the resulting permutation to the catalogue's
 * Reorder. The pointers are borrowed, so the catalogue must stay unchanged until the sort is done.
 */
#include "view/Sort.h"

#include "catalogue/ColumnLayout.h"
#include "catalogue/DateTime.h"
#include "catalogue/Text.h"
#include "view/CellLayout.h"
#include "view/Numeric.h"

namespace tallowin {
namespace {

// Extreme sizes or codes from a hand-edited file would overflow a plain subtraction; the
// clamped difference keeps its sign.
int Difference(std::int64_t a, std::int64_t b) { return ClampToInt(a - b); }

int ComparePlatform(const TPlatform& a, const TPlatform& b) {
    if (a.Broodwar == b.Broodwar) return CompareText(a.Version, b.Version);
    // The same platform orders by version text; otherwise the entry without Brood War sorts first.
    return a.Broodwar ? 1 : -1;
}

template <typename Cmp>
void Merge(const std::size_t* in, std::size_t* out, std::size_t leftCount, std::size_t count,
           const Cmp& compare, SortDirection direction) {
    const std::size_t* left = in;
    const std::size_t* leftEnd = in + leftCount;
    const std::size_t* right = leftEnd;
    const std::size_t* rightEnd = in + count;
    if (direction == SortDirection::Ascending) {
        // Ascending takes the right element only when the left is strictly greater, so equal
        // elements keep their order.
        while (left != leftEnd && right != rightEnd)
            *out++ = compare(*left, *right) > 0 ? *right++ : *left++;
    } else {
        // Descending also takes the right element on equality, so among equal elements the later
        // ones come first.
        while (left != leftEnd && right != rightEnd)
            *out++ = compare(*left, *right) <= 0 ? *right++ : *left++;
    }
    while (left != leftEnd) *out++ = *left++;
    while (right != rightEnd) *out++ = *right++;
}

// Sorts the run held in both `data` and `scratch` (equal on entry) into `data`, using the
// scratch copy as the source of each merge so that nothing is copied back.
template <typename Cmp>
void SortRun(std::size_t* data, std::size_t* scratch, std::size_t count, const Cmp& compare,
             SortDirection direction) {
    if (count <= 1) return;
    const std::size_t leftCount = count / 2;
    // Each half is sorted into scratch with data as its source, then merged back into data. The
    // second half still holds equal values in both buffers because sorting the first half touched
    // neither copy of it. Five rows split into halves of 2 and 3.
    SortRun(scratch, data, leftCount, compare, direction);
    SortRun(scratch + leftCount, data + leftCount, count - leftCount, compare, direction);
    Merge(scratch, data, leftCount, count, compare, direction);
}

}  // namespace

int Compare(const TReplayEntry& a, const TReplayEntry& b, int column) {
    switch (column) {
        case kColFilename:
            return CompareText(a.FileName, b.FileName);
        case kColDate:
            // FileDate counts days; the difference rounds half to even, so 0.5 days gives 0 and
            // 1.5 gives 2.
            return ClampToInt(RoundHalfEven(a.FileDate - b.FileDate));
        case kColSize:
            return Difference(a.FileSize, b.FileSize);
        case kColType:
        case kColVictory:
        case kColDefeat:
            return Difference(a.GameType, b.GameType);
        case kColLength:
            // Compares the h:mm:ss texts through CompareText rather than the durations themselves.
            return CompareText(LengthText(a.Length), LengthText(b.Length));
        case kColMap:
            return CompareText(a.Map, b.Map);
        case kColPlatform:
            return ComparePlatform(a.Platform, b.Platform);
        case kColRating:
            return Difference(a.Rating, b.Rating);
        case kColComments:
            return CompareText(a.Comments, b.Comments);
        default:
            return 0;
    }
}

EntryComparer::EntryComparer(std::span<const TReplayEntry* const> entries, int column)
    : entries_(entries), column_(column) {
    // Only the Length column caches texts, one per entry in span order, so operator() indexes
    // lengthTexts_ by the same positions.
    if (column_ != kColLength) return;
    lengthTexts_.reserve(entries_.size());
    for (const TReplayEntry* entry : entries_) lengthTexts_.push_back(LengthText(entry->Length));
}

int EntryComparer::operator()(std::size_t a, std::size_t b) const {
    if (column_ == kColLength) return CompareText(lengthTexts_[a], lengthTexts_[b]);
    return Compare(*entries_[a], *entries_[b], column_);
}

std::vector<std::size_t> MergeSortOrder(const EntryComparer& compare, std::size_t count,
                                        SortDirection direction) {
    std::vector<std::size_t> order(count);
    for (std::size_t i = 0; i < count; ++i) order[i] = i;
    // SortRun needs the scratch copy equal to order on entry.
    std::vector<std::size_t> scratch = order;
    SortRun(order.data(), scratch.data(), count, compare, direction);
    return order;
}

std::vector<std::size_t> SortOrder(const Catalogue& catalogue, int column,
                                   SortDirection direction) {
    std::vector<const TReplayEntry*> entries;
    entries.reserve(catalogue.size());
    // Pointers into the catalogue; they stay valid only while it is not modified during the sort.
    for (std::size_t i = 0; i < catalogue.size(); ++i) entries.push_back(&catalogue.Entry(i));
    return MergeSortOrder(EntryComparer(entries, column), entries.size(), direction);
}

void SortCatalogue(Catalogue& catalogue, int column, SortDirection direction) {
    // Reorder receives, at each index i, the current position of the row that moves to i.
    catalogue.Reorder(SortOrder(catalogue, column, direction));
}

}  // namespace tallowin
