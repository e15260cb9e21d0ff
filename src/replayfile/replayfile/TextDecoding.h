#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "catalogue/Text.h"

namespace tallowin::replay {

// Where a text field comes from: files from 1.18 on write UTF-8; earlier ones write the
// recording machine's code page, which is Windows-1252 or, very often, Korean CP949.
enum class TextOrigin { Utf8, CodePage };

using tallowin::IsValidUtf8;
using tallowin::Utf8SequenceLength;

// A fixed-size text field of the file as the catalogue keeps text (UTF-8): the bytes up to the
// first NUL, without the colour and layout codes (bytes below 0x20), trimmed of spaces.
// Code-page texts are taken as UTF-8 when they are valid UTF-8, else as CP949, else as
// Windows-1252. Bytes no decoding explains become U+FFFD, so the result is always valid UTF-8.
std::string FieldText(std::span<const std::uint8_t> field, TextOrigin origin);

}  // namespace tallowin::replay
