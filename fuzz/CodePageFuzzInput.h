#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tallowin::fuzz {

// Feeds one input to the code page conversion: the first byte picks the code page, the second
// whether edits are written in it, the rest are the bytes of a text field. The text shown must
// be UTF-8 (the bytes themselves when they are), must give back the bytes when left as it is,
// and an edit of it must read back as typed, whichever bytes the writing rule chooses. Where the
// converter decodes by tables built from iconv, they must read the bytes as iconv does. Returns
// what went wrong, empty when nothing did. Shared by the fuzzer and the test that replays its
// corpus in every build.
std::string FeedCodePageInput(const std::uint8_t* data, std::size_t size);

}  // namespace tallowin::fuzz
