#pragma once

#include <string>
#include <string_view>

namespace tallowin {

// A short fingerprint of bytes: FNV-1a (64 bits) as 16 lowercase hex digits. It tells copies
// and keys apart; it is no protection against someone who means to collide them.
std::string Digest64(std::string_view bytes);

}  // namespace tallowin
