#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tallowin::fuzz {

// Feeds one input, as the text of a file, to every reader of the program's INI files: the
// whole-file INI model with its writes, LoadList and SaveList of the catalogue file, and the
// import and export of entry files. Returns what went wrong, empty when nothing did; a crash or
// a sanitizer report is a finding as well. Shared by the fuzzer and the test that replays its
// corpus in every build.
std::string FeedIniInput(const std::uint8_t* data, std::size_t size);

}  // namespace tallowin::fuzz
