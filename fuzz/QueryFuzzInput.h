#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tallowin::fuzz {

// Feeds one input, as the text typed into the filter, to the query parser and both ways of
// matching, over a few fixed entries. Returns what went wrong, empty when nothing did; a crash
// or a sanitizer report is a finding as well. Shared by the fuzzer and the test that replays
// its corpus in every build.
std::string FeedQueryInput(const std::uint8_t* data, std::size_t size);

}  // namespace tallowin::fuzz
