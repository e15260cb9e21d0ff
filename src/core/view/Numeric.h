#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace tallowin {

// Rounds to the nearest integer, halves to the even neighbour, whatever the floating-point
// rounding mode happens to be.
inline double RoundHalfEven(double x) {
    const double lower = std::floor(x);
    const double diff = x - lower;
    if (diff < 0.5) return lower;
    if (diff > 0.5) return lower + 1.0;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

// The int nearest to x in range: values past the ends stick to them, NaN gives 0. The sign of a
// non-zero x is kept, so a clamped difference still orders the same way.
inline int ClampToInt(double x) {
    if (std::isnan(x)) return 0;
    if (x >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (x <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(x);
}

inline int ClampToInt(std::int64_t x) {
    if (x > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (x < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(x);
}

// x * y / z without overflow of the product, rounded to the nearest with halves away from
// zero. Like the Windows function it gives -1 when z is 0 or the result does not fit an int.
inline int MulDiv(int x, int y, int z) {
    if (z == 0) return -1;
    const std::int64_t p = std::int64_t{x} * y;
    std::int64_t q = p / z;
    const std::int64_t r = p % z;
    // |r| >= |z| / 2, compared without halving an odd z.
    if (2 * (r < 0 ? -r : r) >= (z < 0 ? -std::int64_t{z} : std::int64_t{z}))
        q += ((p < 0) != (z < 0)) ? -1 : 1;
    if (q > std::numeric_limits<int>::max() || q < std::numeric_limits<int>::min()) return -1;
    return static_cast<int>(q);
}

}  // namespace tallowin
