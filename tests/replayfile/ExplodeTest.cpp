/*
 * Tests Explode, which decodes a compressed stream whose first two bytes give a mode and a
 * dictionary size of 4 to 6 bits. It covers a fixed vector, round trips through the test builder's
 * Implode, the farthest copy each dictionary allows, overlapping copies, and a refused stream for
 * each fault status. DclWriter writes streams as literals and length-distance copies, closed by
 * End. Explode fills a buffer the caller sizes and reports how many bytes it wrote.
 */
#include "replayfile/Explode.h"

#include <gtest/gtest.h>

#include <string>

#include "ReplayBuilder.h"

namespace tallowin::replay {
namespace {

using testing::Bytes;
using testing::DclWriter;

std::string AsText(const Bytes& bytes, std::size_t n) {
    return std::string(bytes.begin(), bytes.begin() + n);
}

TEST(Explode, DecodesTheKnownVector) {
    // The leading 0x00 and 0x04 select binary mode and a 4-bit dictionary, as the refusal cases
    // show. The stream decodes to 13 bytes.
    const Bytes in = {0x00, 0x04, 0x82, 0x24, 0x25, 0x8f, 0x80, 0x7f};
    Bytes out(64);
    const ExplodeResult result = Explode(in, out);
    ASSERT_EQ(result.status, ExplodeStatus::Ok);
    EXPECT_EQ(AsText(out, result.written), "AIAIAIAIAIAIA");
}

// Runs of every length class, two-byte copies, and copies from the far end of each dictionary.
TEST(Explode, RoundTripsOurImplodeForEveryDictionarySize) {
    Bytes data;
    for (int i = 0; i < 300; ++i) data.push_back(static_cast<std::uint8_t>(i * 7));
    data.insert(data.end(), 600, 'z');                   // the longest copy, then more
    data.insert(data.end(), {'a', 'b', 'x', 'a', 'b'});  // a two-byte copy
    for (int i = 0; i < 5000; ++i) data.push_back(static_cast<std::uint8_t>((i * i) >> 3));
    data.insert(data.end(), data.begin() + 100, data.begin() + 400);  // a copy from far back
    // Each dictionary size must compress the mixed data and decode it back byte for byte.
    for (unsigned bits : {4u, 5u, 6u}) {
        const Bytes packed = testing::Implode(data, bits);
        // A packed size below the input size shows that copies were emitted, not only literals.
        ASSERT_LT(packed.size(), data.size()) << bits;
        Bytes out(data.size());
        const ExplodeResult result = Explode(packed, out);
        ASSERT_EQ(result.status, ExplodeStatus::Ok) << bits;
        EXPECT_EQ(result.written, data.size());
        EXPECT_EQ(out, data) << "dictionary bits " << bits;
    }
}

TEST(Explode, FarthestDistanceOfEachDictionaryIsReachable) {
    for (unsigned bits : {4u, 5u, 6u}) {
        // The farthest distance is 64 << bits: 1024, 2048 and 4096 bytes for 4, 5 and 6 bits.
        const unsigned reach = 64u << bits;
        DclWriter w(bits);
        // Literals cycle through 0 to 250, so every source byte is known, and a distance of
        // exactly reach points back to out[0].
        for (unsigned i = 0; i < reach; ++i) w.Literal(static_cast<std::uint8_t>(i % 251));
        w.Copy(3, reach);
        const Bytes in = w.End();
        Bytes out(reach + 3);
        const ExplodeResult result = Explode(in, out);
        ASSERT_EQ(result.status, ExplodeStatus::Ok) << bits;
        // A 3-byte copy from distance reach must repeat out[0..2] at out[reach..reach+2].
        EXPECT_EQ(out[reach], out[0]);
        EXPECT_EQ(out[reach + 2], out[2]);
    }
}

TEST(Explode, RefusesBrokenStreams) {
    // Turns a few writer calls into a finished stream with a 4-bit dictionary.
    const auto stream = [](auto write) {
        DclWriter w(4);
        write(w);
        return w.End();
    };
    const Bytes known = {0x00, 0x04, 0x82, 0x24, 0x25, 0x8f, 0x80, 0x7f};
    struct Case {
        const char* name;
        Bytes in;
        std::size_t room;
        ExplodeStatus status;
    } cases[] = {
        {"empty", {}, 16, ExplodeStatus::InputEnds},
        {"header only", {0x00, 0x06}, 16, ExplodeStatus::InputEnds},
        {"ascii mode", {0x01, 0x04, 0x00}, 16, ExplodeStatus::AsciiMode},
        {"unknown mode", {0x02, 0x04, 0x00}, 16, ExplodeStatus::BadHeader},
        {"dictionary too small", {0x00, 0x03, 0x00}, 16, ExplodeStatus::BadHeader},
        {"dictionary too large", {0x00, 0x07, 0x00}, 16, ExplodeStatus::BadHeader},
        {"no end code", Bytes(known.begin(), known.end() - 1), 64, ExplodeStatus::InputEnds},
        {"output one byte short", known, 12, ExplodeStatus::OutputFull},
        {"literal past the end", stream([](DclWriter& w) { w.Literal('a'); }), 0,
         ExplodeStatus::OutputFull},
        {"copy before any output", stream([](DclWriter& w) { w.Copy(3, 1); }), 16,
         ExplodeStatus::DistanceBeforeStart},
        {"copy one byte too far back", stream([](DclWriter& w) {
             w.Literal('a');
             w.Literal('b');
             // After two bytes, distance 3 points one byte before the start of the output.
             w.Copy(4, 3);
         }),
         16, ExplodeStatus::DistanceBeforeStart},
    };
    // Each case gives the input, the output room and the status Explode must return. The known
    // vector needs 13 bytes, so a room of 12 is one short.
    for (const Case& c : cases) {
        Bytes out(c.room);
        EXPECT_EQ(Explode(c.in, out).status, c.status) << c.name;
    }
}

TEST(Explode, OverlappingCopyRepeatsTheLastBytes) {
    DclWriter w(5);
    w.Literal('x');
    w.Literal('y');
    // Distance 2 with length 7 reads bytes the copy itself is writing, so "xy" repeats out to 9
    // bytes.
    w.Copy(7, 2);
    Bytes out(9);
    const ExplodeResult result = Explode(w.End(), out);
    ASSERT_EQ(result.status, ExplodeStatus::Ok);
    EXPECT_EQ(AsText(out, result.written), "xyxyxyxyx");
}

}  // namespace
}  // namespace tallowin::replay
