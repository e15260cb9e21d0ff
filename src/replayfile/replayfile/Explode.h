#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tallowin::replay {

// Decoder for the PKWARE Data Compression Library's "implode" streams that replays before patch
// 1.18 use for their chunks. Only the binary literal mode occurs in replays; the ASCII mode
// (Huffman-coded literals) is refused as unsupported.
enum class ExplodeStatus {
    Ok,                   // the end-of-stream code was reached
    BadHeader,            // neither mode 0/1 nor a dictionary size of 1, 2 or 4 KB
    AsciiMode,            // mode 1: not used by replays, not decoded here
    InputEnds,            // the input runs out before the end-of-stream code
    OutputFull,           // the stream yields more bytes than `out` holds
    DistanceBeforeStart,  // a copy reaches before the first byte of the output
};

struct ExplodeResult {
    ExplodeStatus status;
    std::size_t written;  // bytes stored in `out`, also when the status is an error
};

// Decodes one independent stream into `out`; never writes past its end.
ExplodeResult Explode(std::span<const std::uint8_t> in, std::span<std::uint8_t> out);

}  // namespace tallowin::replay
