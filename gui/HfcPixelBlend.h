#pragma once

#include <algorithm>
#include <cstdint>

// Per-pixel arithmetic of the back buffers on 0xAARRGGBB words with straight alpha.
//
// The bitmap blends are the framework's own 16-bit fixed point, kept bit-exact because skins
// and glyphs are drawn with them on every redraw: wide(v) = v * 256 + 255 widens a byte, and
// every sum stays at or below 65535 * 65535, so unsigned 32-bit arithmetic never overflows.
namespace HfcPixelBlend {

constexpr uint32_t Wide(uint32_t v) { return v * 256 + 255; }

constexpr uint32_t Channel(uint32_t p, int shift) { return (p >> shift) & 0xFF; }

constexpr uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

// Straight source over straight destination with the source alpha replaced by `a` (0..255);
// the alpha of the result is min(255, a + alpha(d) + 1).
constexpr uint32_t OverWithAlpha(uint32_t s, uint32_t d, uint32_t a) {
  const uint32_t a16 = Wide(a);
  const uint32_t inv = 65535 - a16;
  const uint32_t r = (Wide(Channel(s, 16)) * a16 + Wide(Channel(d, 16)) * inv) >> 24;
  const uint32_t g = (Wide(Channel(s, 8)) * a16 + Wide(Channel(d, 8)) * inv) >> 24;
  const uint32_t b = (Wide(Channel(s, 0)) * a16 + Wide(Channel(d, 0)) * inv) >> 24;
  return Pack(std::min<uint32_t>(255, a + (d >> 24) + 1), r, g, b);
}

// The plain bitmap copy: the source's own alpha.
constexpr uint32_t Over(uint32_t s, uint32_t d) { return OverWithAlpha(s, d, s >> 24); }

// A premultiplied source scaled by a factor: its colour is weighted by u = 65535 * factor; the
// sum can pass 32 bits for factors below 1, hence 64-bit.
constexpr uint32_t OverPreMultiplied(uint32_t s, uint32_t d, uint32_t a, uint32_t u) {
  const uint64_t inv = 65535 - Wide(a);
  auto mix = [&](int shift) {
    const uint64_t v = (uint64_t{Wide(Channel(s, shift))} * u + uint64_t{Wide(Channel(d, shift))} * inv) >> 24;
    return static_cast<uint32_t>(std::min<uint64_t>(v, 255));
  };
  return Pack(std::min<uint32_t>(255, a + (d >> 24) + 1), mix(16), mix(8), mix(0));
}

// Each byte the larger of the two, where the source is not fully transparent.
constexpr uint32_t Max(uint32_t s, uint32_t d) {
  if ((s >> 24) == 0) return d;
  return Pack(std::max(Channel(s, 24), Channel(d, 24)), std::max(Channel(s, 16), Channel(d, 16)),
              std::max(Channel(s, 8), Channel(d, 8)), std::max(Channel(s, 0), Channel(d, 0)));
}

// Each byte of d less the source's alpha, not below 0: the source's alpha as an eraser.
constexpr uint32_t SubtractAlpha(uint32_t s, uint32_t d) {
  const uint32_t as = s >> 24;
  auto sub = [as](uint32_t v) { return v > as ? v - as : 0u; };
  return Pack(sub(Channel(d, 24)), sub(Channel(d, 16)), sub(Channel(d, 8)), sub(Channel(d, 0)));
}

// Shapes drawn into a straight buffer: cairo gives coverage, and the colour is laid over the
// destination with true straight-alpha "over" (rounded), so a translucent shape over transparent
// pixels leaves its own colour and alpha, and an opaque one its exact colour.
constexpr uint32_t ShapeOver(uint32_t argb, uint32_t as, uint32_t d) {
  if (as == 0) return d;
  const uint32_t ws = as * 255;
  const uint32_t wd = (d >> 24) * (255 - as);
  const uint32_t sum = ws + wd;
  auto mix = [&](int shift) { return (Channel(argb, shift) * ws + Channel(d, shift) * wd + sum / 2) / sum; };
  return Pack((sum + 127) / 255, mix(16), mix(8), mix(0));
}

// A shape cleared with coverage m: alpha falls to alpha * (255 - m) / 255; full coverage, or
// nothing left, gives all four bytes 0.
constexpr uint32_t ShapeClear(uint32_t m, uint32_t d) {
  const uint32_t a = ((d >> 24) * (255 - m) + 127) / 255;
  return a == 0 ? 0u : (a << 24) | (d & 0xFFFFFF);
}

}  // namespace HfcPixelBlend
