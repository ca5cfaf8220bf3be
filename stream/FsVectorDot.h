#pragma once
// The inner loop of the interpolating converter in eight lanes, written with the vector extension
// that gcc and clang share (no shuffles), so both compilers round in the same order and give the
// same samples. Audio thread; inlined into the baseline and the AVX2 walks alike.

#include <cstdint>

namespace fsdsp {

using V8 = float __attribute__((vector_size(32)));

// Lane j sums h[k] * x[k] over k = j, j + 8, ... < padded for both tables, blends the two sums as
// a * (table 1) + (1 - a) * (table 0), and the lanes are added as (0+4, 2+6) + (1+5, 3+7).
// padded is a multiple of 8; the arrays need no alignment.
inline __attribute__((always_inline)) float BlendedDot8(const float* x, const float* h0, const float* h1,
                                                        uint32_t padded, float a) {
  V8 a0 = {}, a1 = {};
  for (uint32_t k = 0; k < padded; k += 8) {
    V8 vx, v0, v1;
    __builtin_memcpy(&vx, x + k, sizeof vx);
    __builtin_memcpy(&v0, h0 + k, sizeof v0);
    __builtin_memcpy(&v1, h1 + k, sizeof v1);
    a0 += v0 * vx;
    a1 += v1 * vx;
  }
  const V8 sum = a1 * a + a0 * (1.0f - a);
  const float h0s = sum[0] + sum[4], h1s = sum[1] + sum[5], h2s = sum[2] + sum[6], h3s = sum[3] + sum[7];
  return (h0s + h2s) + (h1s + h3s);
}

}  // namespace fsdsp
