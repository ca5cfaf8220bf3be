// The bitmap store and the back buffer's pixel arithmetic, which must stay bit-exact.

#include "gui/CHfcBmp.h"
#include "gui/CHfcOffscreenContext.h"
#include "platform/HfcGeometry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

namespace {

// A bitmap of one colour.
void Fill(CHfcBmp& bmp, int width, int height, uint32_t argb) {
  ASSERT_TRUE(bmp.Create(width, height));
  uint8_t* base = bmp.LockPixels();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) std::memcpy(base + y * bmp.GetRowBytes() + x * 4, &argb, 4);
  bmp.UnlockPixels();
}

void SetPixel(CHfcBmp& bmp, int x, int y, uint32_t argb) {
  std::memcpy(bmp.LockPixels() + y * bmp.GetRowBytes() + x * 4, &argb, 4);
  bmp.UnlockPixels();
}

// One source pixel blended onto one buffer pixel.
// CopyBmp, or CopyBmpAlpha with a factor.
uint32_t BlendOne(uint32_t s, uint32_t d, std::optional<float> factor = {}, bool preMultipliedSource = false) {
  CHfcBmp source;
  Fill(source, 1, 1, s);
  if (preMultipliedSource) source.MakeAlphaPreMultiplied();
  SetPixel(source, 0, 0, s);  // keep the exact bytes; only the flag matters here
  CHfcOffscreenContext buffer(1, 1);
  SetPixel(*buffer.GetBmp(), 0, 0, d);
  if (factor)
    buffer.CopyBmpAlpha(0, 0, 1, 1, &source, *factor, 0, 0);
  else
    buffer.CopyBmp(0, 0, 1, 1, &source, 0, 0);
  return buffer.GetBmp()->GetPixel(0, 0);
}

struct LockCountedBmp : CHfcBmp {
  int LockCount() const { return m_lockCount; }
};

TEST(Bitmap, CreateClearsAndRespectsTheSizeLimit) {
  CHfcBmp bmp;
  EXPECT_EQ(bmp.LockPixels(), nullptr);
  ASSERT_TRUE(bmp.Create(3, 2));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(bmp.GetPixel(x, y), 0u);
  EXPECT_GE(bmp.GetRowBytes(), 12);
  SetPixel(bmp, 1, 1, 0x12345678);
  ASSERT_TRUE(bmp.Resize(3, 2));
  EXPECT_EQ(bmp.GetPixel(1, 1), 0u) << "Resize loses the contents";

  for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-1, 5}, {32768, 1}, {1, 32768}}) {
    EXPECT_FALSE(bmp.Create(w, h)) << w << " x " << h;
    EXPECT_EQ(bmp.m_width, 0);
    EXPECT_EQ(bmp.LockPixels(), nullptr);
  }
  EXPECT_TRUE(bmp.Create(32767, 1));
  EXPECT_TRUE(bmp.Destroy());
  EXPECT_FALSE(bmp.Destroy());
}

TEST(Bitmap, GetPixelOutsideIsZeroAndLocksNest) {
  LockCountedBmp bmp;
  Fill(bmp, 4, 3, 0xFFFFFFFF);
  for (auto [x, y] : {std::pair{-1, 0}, {4, 0}, {0, -1}, {0, 3}}) EXPECT_EQ(bmp.GetPixel(x, y), 0u) << x << "," << y;
  EXPECT_EQ(bmp.GetPixel(3, 2), 0xFFFFFFFFu);
  ASSERT_NE(bmp.LockPixels(), nullptr);
  ASSERT_NE(bmp.LockPixels(), nullptr);
  EXPECT_EQ(bmp.LockCount(), 2);
  bmp.UnlockPixels();
  EXPECT_EQ(bmp.LockCount(), 1);
  bmp.UnlockPixels();
  bmp.UnlockPixels();
  EXPECT_EQ(bmp.LockCount(), 0);
}

TEST(Bitmap, FilterColorMultipliesEveryByte) {
  CHfcBmp strip, out;
  Fill(strip, 2, 4, 0xFFFFFFFF);
  SetPixel(strip, 1, 3, 0x80402010);
  ASSERT_TRUE(out.Create(2, 2));
  out.FilterColor(0xFFFFFFFF, &strip, 0, 0);
  EXPECT_EQ(out.GetPixel(0, 0), 0xFEFEFEFEu) << "255 x 255 >> 8 is 254";
  out.FilterColor(0x80FF0040, &strip, 0, 2);
  EXPECT_EQ(out.GetPixel(0, 0), 0x7FFE003Fu);
  EXPECT_EQ(out.GetPixel(1, 1), 0x403F0004u);
  // A source that does not hold the area leaves nothing to draw.
  out.FilterColor(0xFFFFFFFF, &strip, 0, 3);
  EXPECT_EQ(out.GetPixel(0, 0), 0u);
  EXPECT_EQ(out.GetPixel(1, 1), 0u);
}

TEST(Bitmap, MakeAlphaPreMultipliedOnceAndNewPixelsAreStraight) {
  CHfcBmp bmp;
  Fill(bmp, 2, 1, 0x80FF8040);
  SetPixel(bmp, 1, 0, 0x00FFFFFF);
  bmp.MakeAlphaPreMultiplied();
  EXPECT_TRUE(bmp.IsPreMultiplied());
  EXPECT_EQ(bmp.GetPixel(0, 0), 0x80804020u);  // c * (a + 1) >> 8
  EXPECT_EQ(bmp.GetPixel(1, 0), 0u);
  bmp.MakeAlphaPreMultiplied();
  EXPECT_EQ(bmp.GetPixel(0, 0), 0x80804020u) << "applied once only";
  ASSERT_TRUE(bmp.Create(1, 1));
  EXPECT_FALSE(bmp.IsPreMultiplied());
}

TEST(BackBufferBlend, CopyBmpArithmetic) {
  for (uint32_t v = 0; v < 256; ++v) {
    const uint32_t opaque = 0xFF000000 | v << 16 | (255 - v) << 8 | v;
    for (uint32_t d : {0x00000000u, 0xFFFFFFFFu, 0x80123456u})
      ASSERT_EQ(BlendOne(opaque, d), opaque) << "opaque source writes its colour exactly: " << v;
  }
  struct Case {
    uint32_t s, d, expected;
  };
  for (const Case& c : {
           Case{0x00000000, 0xFFFFFFFF, 0xFFFEFEFE},  // transparent black over white
           Case{0x00000000, 0x00000000, 0x01000000},  // alpha grows by one
           Case{0x80FF0000, 0x00000000, 0x81810000},
           Case{0x80FF0000, 0xFF0000FF, 0xFF81007F},
           Case{0xC0000000, 0xFE102030, 0xFF04080C},
       }) {
    EXPECT_EQ(BlendOne(c.s, c.d), c.expected) << std::hex << c.s << " over " << c.d;
  }
}

TEST(BackBufferBlend, CopyBmpAlphaScalesTheSourceAlpha) {
  for (uint32_t s : {0xFF336699u, 0x80FF0000u, 0x01FFFFFFu, 0x00000000u})
    for (uint32_t d : {0xFFFFFFFFu, 0x00000000u, 0x7F102030u})
      ASSERT_EQ(BlendOne(s, d, 1.0f), BlendOne(s, d)) << "factor 1 is CopyBmp";
  struct Case {
    uint32_t s, d;
    float factor;
    uint32_t expected;
  };
  for (const Case& c : {
           Case{0xFFFFFFFF, 0xFF000000, 0.5f, 0xFF808080},  // a = trunc(127.5) = 127
           Case{0xFFFFFFFF, 0x00000000, 0.5f, 0x80808080},
           Case{0xFFFFFFFF, 0x00000000, 2.0f, 0xFFFFFFFF},   // clamped to 1
           Case{0xFFFFFFFF, 0x00000000, -1.0f, 0x01010101},  // clamped to 0: a16 is still 255
       }) {
    EXPECT_EQ(BlendOne(c.s, c.d, c.factor), c.expected) << c.factor << " on " << std::hex << c.d;
  }
}

TEST(BackBufferBlend, PreMultipliedSourcesAndBuffers) {
  // 0x40 is 0x80 premultiplied by alpha 0x80.
  EXPECT_EQ(BlendOne(0x80404040, 0xFF000000, 1.0f, true), 0xFF414141u);
  EXPECT_EQ(BlendOne(0x80404040, 0xFFFFFFFF, 1.0f, true), 0xFFBFBFBFu);
  // The sum passes 32 bits here; computed wide it saturates instead of wrapping to black.
  EXPECT_EQ(BlendOne(0xFFFFFFFF, 0xFFFFFFFF, 0.999f, true), 0xFFFFFFFFu);

  CHfcBmp source;
  Fill(source, 1, 1, 0xFFFFFFFF);
  CHfcOffscreenContext buffer(1, 1);
  buffer.GetBmp()->MakeAlphaPreMultiplied();
  buffer.CopyBmpAlpha(0, 0, 1, 1, &source, 1.0f, 0, 0);
  EXPECT_EQ(buffer.GetBmp()->GetPixel(0, 0), 0u) << "a premultiplied buffer is not drawn into";
}

TEST(BackBufferBlend, MaxAndSubtractAlpha) {
  struct Case {
    uint32_t s, d, max, sub;
  };
  for (const Case& c : {
           Case{0x80FF0010, 0x40108020, 0x80FF8020, 0x00000000},
           Case{0x00FFFFFF, 0x40108020, 0x40108020, 0x40108020},  // transparent source: no change
           Case{0x10203040, 0xFF808080, 0xFF808080, 0xEF707070},
       }) {
    CHfcBmp source;
    Fill(source, 1, 1, c.s);
    CHfcOffscreenContext buffer(1, 1);
    SetPixel(*buffer.GetBmp(), 0, 0, c.d);
    buffer.CopyBmpMax(0, 0, 1, 1, &source, 0, 0);
    EXPECT_EQ(buffer.GetBmp()->GetPixel(0, 0), c.max) << std::hex << c.s;
    SetPixel(*buffer.GetBmp(), 0, 0, c.d);
    buffer.CopyBmpSubUsingAlpha(0, 0, 1, 1, &source, 0, 0);
    EXPECT_EQ(buffer.GetBmp()->GetPixel(0, 0), c.sub) << std::hex << c.s;
  }
}

// A 20 x 4 source whose pixel in column c is opaque with blue = c + 1, copied into a 16 x 4
// buffer; the result row 0 tells which source column landed where (0 = untouched).
std::vector<int> CopiedColumns(int x, int y, int w, int h, int srcX, int srcY) {
  CHfcBmp source;
  EXPECT_TRUE(source.Create(20, 4));
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 20; ++col)
      SetPixel(source, col, row, 0xFF000000u | static_cast<uint32_t>(col + 1 + 32 * row));
  CHfcOffscreenContext buffer(16, 4);
  buffer.CopyBmp(x, y, w, h, &source, srcX, srcY);
  std::vector<int> columns;
  for (int col = 0; col < 16; ++col) columns.push_back(static_cast<int>(buffer.GetBmp()->GetPixel(col, 0) & 0xFF));
  return columns;
}

std::vector<int> Columns(std::initializer_list<std::pair<int, int>> runs) {
  std::vector<int> out(16, 0);
  for (auto [at, first] : runs)
    for (int col = at, v = first; col < 16 && v > 0; ++col, ++v) out[col] = v;
  return out;
}

TEST(BackBufferBlend, CopiesClipToBufferAndSource) {
  // x = -5: source columns 5 to 19 land on buffer columns 0 to 14.
  auto expected = Columns({{0, 6}});
  expected[15] = 0;
  EXPECT_EQ(CopiedColumns(-5, 0, 20, 1, 0, 0), expected);
  // srcX = -3: drawn 3 pixels to the right and 3 narrower.
  expected = std::vector<int>(16, 0);
  for (int col = 3; col < 10; ++col) expected[col] = col - 2;
  EXPECT_EQ(CopiedColumns(0, 0, 10, 1, -3, 0), expected);
  // Source narrower than the request.
  expected = std::vector<int>(16, 0);
  for (int col = 0; col < 2; ++col) expected[col] = 19 + col;
  EXPECT_EQ(CopiedColumns(0, 0, 10, 1, 18, 0), expected);
  // Nothing at all.
  const std::vector<int> none(16, 0);
  EXPECT_EQ(CopiedColumns(16, 0, 5, 1, 0, 0), none);
  EXPECT_EQ(CopiedColumns(0, 0, 0, 1, 0, 0), none);
  EXPECT_EQ(CopiedColumns(0, 0, -4, 1, 0, 0), none);
  EXPECT_EQ(CopiedColumns(0, 0, 5, 1, 20, 0), none);
  EXPECT_EQ(CopiedColumns(INT32_MIN, 0, INT32_MAX, 1, 0, 0), none);
  // y = -2 takes source row 2 into buffer row 0.
  CHfcBmp source;
  Fill(source, 1, 4, 0xFF000000);
  SetPixel(source, 0, 2, 0xFF0000AA);
  CHfcOffscreenContext buffer(1, 4);
  buffer.CopyBmp(0, -2, 1, 4, &source, 0, 0);
  EXPECT_EQ(buffer.GetBmp()->GetPixel(0, 0), 0xFF0000AAu);
  EXPECT_EQ(buffer.GetBmp()->GetPixel(0, 2), 0u);
}

// Rows of opaque pixels are copied whole; a row with one translucent pixel anywhere is blended pixel by
// pixel, as a lone pixel would be.
TEST(BackBufferBlend, OpaqueRowsAndRowsWithATranslucentPixelGiveWhatEachPixelAloneWould) {
  constexpr int kWidth = 37;  // not a multiple of any vector width
  const uint32_t under = 0x80123456u;
  struct Row {
    int translucentAt;  // -1: none
    uint32_t translucent;
  } rows[] = {{-1, 0}, {0, 0x80FF0000u}, {17, 0x00000000u}, {kWidth - 1, 0xFE00FF00u}};
  CHfcBmp source;
  ASSERT_TRUE(source.Create(kWidth, 4));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < kWidth; ++x)
      SetPixel(source, x, y, x == rows[y].translucentAt ? rows[y].translucent : 0xFF000000u | (x * 0x030507u + y));
  CHfcOffscreenContext buffer(kWidth, 4);
  Fill(*buffer.GetBmp(), kWidth, 4, under);
  buffer.CopyBmp(0, 0, kWidth, 4, &source, 0, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < kWidth; ++x)
      ASSERT_EQ(buffer.GetBmp()->GetPixel(x, y), BlendOne(source.GetPixel(x, y), under)) << x << ", " << y;
}

// A 12 x 10 buffer whose pixel (x, y) holds x + 1 + 16 * y, moved by (dx, dy); returns rows as
// lists of the original column + 1 (row bits dropped) and the original row of one probe column.
struct Moved {
  std::vector<int> row0;
  std::vector<int> rowOf;  // per row, original row of column 5
};

Moved MoveArea(tagHfcRect rect, int dx, int dy) {
  CHfcOffscreenContext buffer(12, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x) SetPixel(*buffer.GetBmp(), x, y, 0xFF000000u | static_cast<uint32_t>(x + 1 + 16 * y));
  buffer.MoveRect(&rect, dx, dy);
  Moved out;
  for (int x = 0; x < 12; ++x) out.row0.push_back(static_cast<int>(buffer.GetBmp()->GetPixel(x, 0) & 15));
  for (int y = 0; y < 10; ++y) out.rowOf.push_back(static_cast<int>(buffer.GetBmp()->GetPixel(5, y) & 0xFF) / 16);
  return out;
}

TEST(BackBuffer, MoveRectCopiesOverlappingAreasSafely) {
  // 10 x 10 by (+3, 0) in a 12-wide buffer: source columns 0 to 8 land on 3 to 11; 0 to 2 keep
  // their pixels; no column is read after it was overwritten.
  EXPECT_EQ(MoveArea({0, 0, 10, 10}, 3, 0).row0, (std::vector<int>{1, 2, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(MoveArea({2, 0, 12, 10}, -2, 0).row0, (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 11, 12}));
  // Off the left edge: copying starts at source column 2.
  EXPECT_EQ(MoveArea({0, 0, 6, 10}, -2, 0).row0, (std::vector<int>{3, 4, 5, 6, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(MoveArea({0, 0, 12, 10}, 0, 4).rowOf, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(MoveArea({0, 2, 12, 10}, 0, -2).rowOf, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 8, 9}));
  // A source partly outside the buffer is clipped first.
  EXPECT_EQ(MoveArea({-4, -4, 3, 3}, 4, 0).row0, (std::vector<int>{1, 2, 3, 4, 1, 2, 3, 8, 9, 10, 11, 12}));
  const std::vector<int> untouched = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  EXPECT_EQ(MoveArea({0, 0, 10, 10}, 12, 0).row0, untouched);
  EXPECT_EQ(MoveArea({5, 0, 5, 10}, 1, 0).row0, untouched);
  EXPECT_EQ(MoveArea({0, 0, 10, 10}, INT32_MIN, INT32_MAX).row0, untouched);
}

TEST(BackBuffer, CopyToContextBlendsIntoAnotherBuffer) {
  CHfcOffscreenContext from(4, 4), to(8, 8);
  from.SetBrushColor(0xFF00FF00);
  from.FillRect(0, 0, 4, 4);
  from.CopyToContext(&to, 2, 3, 4, 4, 0, 0);
  EXPECT_EQ(to.GetBmp()->GetPixel(2, 3), 0xFF00FF00u);
  EXPECT_EQ(to.GetBmp()->GetPixel(1, 3), 0u);
  from.CopyToContext(&to);
  EXPECT_EQ(to.GetBmp()->GetPixel(0, 0), 0xFF00FF00u);
}

TEST(BackBuffer, ConstructionAndResize) {
  EXPECT_THROW(CHfcOffscreenContext(0, 10), std::exception);
  EXPECT_THROW(CHfcOffscreenContext(static_cast<CHfcBmp*>(nullptr)), std::exception);
  CHfcBmp external;
  Fill(external, 2, 2, 0xFFFFFFFF);
  {
    CHfcOffscreenContext buffer(&external);
    buffer.SetBrushColor(0xFF000000);
    buffer.FillRect(0, 0, 1, 1);
    EXPECT_TRUE(buffer.Resize(3, 3));
    EXPECT_FALSE(buffer.Resize(0, 3));
    EXPECT_TRUE(buffer.Resize(5, 4));
  }
  EXPECT_EQ(external.m_width, 5) << "the bitmap outlives a back buffer that does not own it";
  EXPECT_EQ(external.GetPixel(0, 0), 0u);
}

}  // namespace
