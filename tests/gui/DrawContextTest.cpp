// Shapes and bitmap copies of the drawing context, on a back buffer and on a cairo surface.

#include "gui/CHfcBmp.h"
#include "gui/CHfcDrawContext.h"
#include "gui/CHfcOffscreenContext.h"
#include "platform/HfcGeometry.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

namespace {

// System-font text loads fonts into cairo's and fontconfig's process-wide caches; empty them at
// exit so that the leak checker sees only the tests' own memory.
class FontCaches : public ::testing::Environment {
public:
  void TearDown() override {
    // cairo allows this reset only when none of its objects are alive. That holds here because an
    // environment is torn down after the last test, when the canvases are gone.
    cairo_debug_reset_static_data();
    FcFini();
  }
};
// The initializer registers the environment before main starts the tests. The pointer exists only
// to make that happen; googletest owns the object and deletes it.
[[maybe_unused]] const auto* const kFontCaches = ::testing::AddGlobalTestEnvironment(new FontCaches);

constexpr float kQuarter = 1.5707964f;
constexpr int kSize = 20;

// Something to draw on and read back as straight 0xAARRGGBB words.
class Canvas {
public:
  virtual ~Canvas() = default;
  virtual CHfcDrawContext& Context() = 0;
  virtual uint32_t Pixel(int x, int y) = 0;
  uint32_t Alpha(int x, int y) { return Pixel(x, y) >> 24; }
  // Counts by alpha, so opaque black counts as drawn and a fully transparent pixel does not,
  // whatever its colour bits.
  int CountDrawn() {
    int n = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) n += Alpha(x, y) != 0;
    return n;
  }
};

// The back buffer already stores straight colours, so its pixels can be returned as they are,
// unlike those of SurfaceCanvas.
class BufferCanvas : public Canvas {
public:
  CHfcDrawContext& Context() override { return m_buffer; }
  uint32_t Pixel(int x, int y) override { return m_buffer.GetBmp()->GetPixel(x, y); }

private:
  CHfcOffscreenContext m_buffer{kSize, kSize};
};

class SurfaceCanvas : public Canvas {
public:
  SurfaceCanvas() : m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize)), m_context(m_surface) {}
  // This body runs before m_context is destroyed and gives up only the reference obtained at
  // creation. A context that touches the surface in its own destructor needs a reference of its
  // own.
  ~SurfaceCanvas() override { cairo_surface_destroy(m_surface); }
  CHfcDrawContext& Context() override { return m_context; }
  uint32_t Pixel(int x, int y) override {
    // cairo may hold back drawing, so the surface is flushed before its memory is read directly.
    cairo_surface_flush(m_surface);
    uint32_t p;
    std::memcpy(&p, cairo_image_surface_get_data(m_surface) + y * cairo_image_surface_get_stride(m_surface) + x * 4, 4);
    const uint32_t a = p >> 24;
    // Alpha 0 would divide by zero below, and at 255 the premultiplied and straight colours are
    // the same.
    if (a == 0 || a == 255) return p;
    // An ARGB32 surface stores premultiplied colour; this divides the alpha out again, rounding to
    // nearest. Red 0x80 at alpha 0x80 gives (128 x 255 + 64) / 128 = 255.
    auto un = [a](uint32_t c) { return (c * 255 + a / 2) / a; };
    return (a << 24) | un((p >> 16) & 0xFF) << 16 | un((p >> 8) & 0xFF) << 8 | un(p & 0xFF);
  }

private:
  cairo_surface_t* m_surface;
  CHfcDrawContext m_context;
};

using CanvasFactory = std::function<std::unique_ptr<Canvas>()>;

// The parameter is a factory rather than a canvas, so each test starts on a clear one and can make
// further canvases with GetParam()() when shapes must not mix.
class Shapes : public ::testing::TestWithParam<CanvasFactory> {
protected:
  void SetUp() override { m_canvas = GetParam()(); }
  CHfcDrawContext& Dc() { return m_canvas->Context(); }
  Canvas& C() { return *m_canvas; }
  // Leaves the brush set to this colour, so a test that fills afterwards has to choose its own
  // first.
  void FillAll(uint32_t argb) {
    Dc().SetBrushColor(argb);
    Dc().FillRect(0, 0, kSize, kSize);
  }

  std::unique_ptr<Canvas> m_canvas;
};

TEST_P(Shapes, FrameRectColoursExactlyTheBorderPixels) {
  Dc().SetPenColor(0xFF112233);
  Dc().FrameRect(0, 0, 10, 10);
  // A 10 x 10 frame has 4 x 10 - 4 = 36 border pixels, the corners being shared.
  EXPECT_EQ(C().CountDrawn(), 36);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool border = x == 0 || y == 0 || x == 9 || y == 9;
      EXPECT_EQ(C().Pixel(x, y), border ? 0xFF112233u : 0u) << x << "," << y;
    }
  // The rectangle's right and bottom are exclusive: 12 to 15 is 3 pixels a side, which gives 8
  // border pixels around the empty one at (13, 13).
  tagHfcRect rect{12, 12, 15, 15};
  Dc().FrameRect(&rect);
  EXPECT_EQ(C().CountDrawn(), 36 + 8);
  EXPECT_EQ(C().Alpha(13, 13), 0u);
}

TEST_P(Shapes, FillAndClearRect) {
  FillAll(0xFF0000FF);
  Dc().SetBrushColor(0x00FF0000);
  Dc().FillRect(0, 0, kSize, kSize);
  EXPECT_EQ(C().Pixel(5, 5), 0xFF0000FFu) << "a colour with alpha 0 draws nothing";
  // Position and size here, so columns 2 to 5 and rows 3 to 7 are cleared. The overload below
  // takes edges instead and clears columns and rows 10 and 11. The table probes the last pixel
  // inside and the first outside.
  Dc().ClearRect(2, 3, 4, 5);
  tagHfcRect rect{10, 10, 12, 12};
  Dc().ClearRect(&rect);
  for (auto [x, y, cleared] : {std::tuple{2, 3, true},
                               {5, 7, true},
                               {1, 3, false},
                               {6, 3, false},
                               {2, 8, false},
                               {10, 10, true},
                               {11, 11, true},
                               {12, 11, false}})
    EXPECT_EQ(C().Pixel(x, y), cleared ? 0u : 0xFF0000FFu) << x << "," << y;
}

TEST_P(Shapes, ArcsRunClockwiseForPositiveSweeps) {
  Dc().SetBrushColor(0xFF00FF00);
  // Angle 0 points right and y grows downwards, so a positive sweep of a quarter turn covers the
  // area right of and below the centre.
  Dc().FillArc(10, 10, 8, 0, kQuarter);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      if (x < 10 || y < 10) {
        EXPECT_EQ(C().Alpha(x, y), 0u) << "outside the quarter: " << x << "," << y;
      }
    }
  EXPECT_EQ(C().Pixel(13, 13), 0xFF00FF00u);

  // The same quarter as start and end, clockwise; the counter-clockwise one is above the centre.
  auto other = GetParam()();
  other->Context().SetBrushColor(0xFF00FF00);
  // With the direction flag the last angle is an end, not a sweep, and its sign runs the other
  // way: -kQuarter points down and +kQuarter points up.
  other->Context().FillArc(10, 10, 8, 0, -kQuarter, true);
  EXPECT_EQ(other->Pixel(13, 13), 0xFF00FF00u);
  auto up = GetParam()();
  up->Context().SetBrushColor(0xFF00FF00);
  up->Context().FillArc(10, 10, 8, 0, kQuarter, false);
  EXPECT_EQ(up->Pixel(13, 6), 0xFF00FF00u);
  EXPECT_EQ(up->Alpha(13, 13), 0u);
}

TEST_P(Shapes, CirclesAndArcOutlines) {
  Dc().SetBrushColor(0xFFFF0000);
  // The centre is the corner shared by pixels 9 and 10, not the middle of a pixel. The disc spans
  // 5 to 15, so the first untouched columns are 4 and 15, which lie unevenly about 10.
  Dc().FillCircle(10, 10, 5);
  for (auto [x, y] : {std::pair{10, 10}, {8, 8}, {12, 8}, {8, 12}, {12, 12}}) EXPECT_EQ(C().Pixel(x, y), 0xFFFF0000u);
  for (auto [x, y] : {std::pair{4, 10}, {15, 10}, {10, 4}, {10, 15}}) EXPECT_EQ(C().Alpha(x, y), 0u);

  auto arc = GetParam()();
  arc->Context().SetPenColor(0xFF000000);
  arc->Context().FrameArc(10, 10, 6, 0, kQuarter);  // right to down, centred on (10.5, 10.5)
  // The outline is antialiased, so these two ends are tested only for some coverage, not for an
  // exact colour.
  EXPECT_GT(arc->Alpha(16, 10), 0u);
  EXPECT_GT(arc->Alpha(10, 16), 0u);
  EXPECT_EQ(arc->Alpha(4, 10), 0u);
  EXPECT_EQ(arc->Alpha(10, 4), 0u);
  EXPECT_EQ(arc->Alpha(10, 10), 0u) << "an outline, not a wedge";
}

TEST_P(Shapes, ClearArcClearsOnlyTheWedge) {
  FillAll(0xFF808080);
  Dc().ClearArc(10, 10, 8, 0, kQuarter);
  EXPECT_EQ(C().Pixel(13, 13), 0u);
  for (auto [x, y] : {std::pair{7, 7}, {13, 7}, {7, 13}, {0, 0}}) EXPECT_EQ(C().Pixel(x, y), 0xFF808080u);
  // The flag turns the same angles into the quarter above the centre, on top of the wedge already
  // cleared. The left half must survive both calls.
  Dc().ClearArc(10, 10, 8, 0, kQuarter, false);
  EXPECT_EQ(C().Pixel(13, 7), 0u);
  EXPECT_EQ(C().Pixel(7, 7), 0xFF808080u);
}

TEST_P(Shapes, LinesHaveFlatEndsAndFormPolylines) {
  Dc().SetPenColor(0xFF0000FF);
  Dc().LineTo(3, 3);
  EXPECT_EQ(C().CountDrawn(), 0) << "no current point yet";
  Dc().MoveTo(0, 5);
  Dc().LineTo(9, 5);
  // Columns 0 and 9 are left out because a flat end may cover its pixel only in part. Rows 4 and 6
  // must stay empty, which shows that the line is one pixel thick and lies squarely on row 5.
  for (int x = 1; x <= 8; ++x) EXPECT_EQ(C().Pixel(x, 5), 0xFF0000FFu) << x;
  EXPECT_EQ(C().Alpha(10, 5), 0u) << "flat end";
  for (int x = 0; x < kSize; ++x) {
    EXPECT_EQ(C().Alpha(x, 4), 0u);
    EXPECT_EQ(C().Alpha(x, 6), 0u);
  }
  // There is no MoveTo here: the line starts where the last one ended, at (9, 5). The rows next to
  // the corner are not checked.
  Dc().LineTo(9, 12);
  for (int y = 7; y <= 11; ++y) EXPECT_EQ(C().Pixel(9, y), 0xFF0000FFu) << y;
}

TEST_P(Shapes, NonFiniteArgumentsDrawNothingAndDoNotBreakTheContext) {
  Dc().SetBrushColor(0xFFFFFFFF);
  // An error in a cairo context is sticky: after one bad argument every later drawing call is
  // ignored. That is why the valid FillRect comes last and has to produce its 4 pixels.
  Dc().FillRect(NAN, 0.0f, 5.0f, 5.0f);
  Dc().FillArc(10, 10, INFINITY, 0, 1);
  Dc().SetFontSize(0);
  Dc().DrawText(0, 200, "\xFF\xFE", 2);  // not UTF-8 (and off the canvas): must not break cairo
  Dc().DrawText(0, 10, nullptr, 2);
  EXPECT_EQ(C().CountDrawn(), 0);
  Dc().FillRect(0, 0, 2, 2);
  EXPECT_EQ(C().CountDrawn(), 4);
}

// Runs each Shapes test once per canvas. The name function goes by position, so the order of the
// factories must match the names it returns.
INSTANTIATE_TEST_SUITE_P(DrawContext, Shapes,
                         ::testing::Values(CanvasFactory([] { return std::make_unique<BufferCanvas>(); }),
                                           CanvasFactory([] { return std::make_unique<SurfaceCanvas>(); })),
                         [](const auto& info) {
                           return info.index == 0 ? std::string("BackBuffer") : std::string("Surface");
                         });

TEST(BackBufferShapes, TranslucentColoursStayStraight) {
  struct Case {
    uint32_t under, brush;
    float alpha;
    uint32_t expected;
  };
  // Worked values: over white, green becomes 255 x 127 / 255 = 127, 0x7F. For the last case the
  // alpha is 128 + 128 x 127 / 255, about 192 or 0xC0, and the colour is 255 x 128 / 191.75, about
  // 170 or 0xAA.
  for (const Case& c : {
           Case{0x00000000, 0x80FF0000, 1.0f, 0x80FF0000},  // its own colour and alpha over transparent
           Case{0xFFFFFFFF, 0x80FF0000, 1.0f, 0xFFFF7F7F},
           Case{0x00000000, 0xFFFF0000, 0.5f, 0x80FF0000},  // global alpha
           Case{0x80000000, 0x80FFFFFF, 1.0f, 0xC0AAAAAA},
       }) {
    CHfcOffscreenContext buffer(4, 4);
    buffer.SetBrushColor(c.under);
    buffer.FillRect(0, 0, 4, 4);
    // Set only after the background fill, which must go down at full strength for the expected
    // values to hold.
    buffer.SetAlpha(c.alpha);
    buffer.SetBrushColor(c.brush);
    buffer.FillRect(1, 1, 2, 2);
    EXPECT_EQ(buffer.GetBmp()->GetPixel(1, 1), c.expected) << std::hex << c.brush << " over " << c.under;
    EXPECT_EQ(buffer.GetBmp()->GetPixel(0, 0), c.under) << "pixels outside the shape keep their bytes";
  }
}

TEST(DrawContextKinds, NullPortIsInertAndSuppliedContextOnlyCopiesBitmaps) {
  CHfcBmp bmp;
  ASSERT_TRUE(bmp.Create(2, 2));
  CHfcOffscreenContext source(2, 2);
  source.SetBrushColor(0xFF123456);
  source.FillRect(0, 0, 2, 2);

  // The cast chooses the surface constructor; a bare nullptr would fit the cairo_t one just as
  // well. The calls that follow have nothing to draw on and pass by simply returning.
  CHfcDrawContext inert(static_cast<cairo_surface_t*>(nullptr));
  inert.SetBrushColor(0xFFFFFFFF);
  inert.MoveTo(0, 0);
  inert.LineTo(5, 5);
  inert.FillRect(0, 0, 5, 5);
  inert.ClearArc(1, 1, 1, 0, 1);
  inert.FillCircle(1, 1, 1);
  inert.DrawText(0, 10, "abc", 3);
  inert.CopyBmp(0, 0, 2, 2, source.GetBmp(), 0, 0);
  inert.Flush();

  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
  cairo_t* cr = cairo_create(surface);
  {
    // The inner scope ends the context's life before cr is destroyed below, as the context only
    // borrows it.
    CHfcDrawContext supplied(cr);
    supplied.SetBrushColor(0xFFFFFFFF);
    supplied.FillRect(0, 0, 4, 4);
    cairo_surface_flush(surface);
    EXPECT_EQ(*reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface)), 0u) << "no shapes without a port";
    supplied.CopyBmp(1, 1, 2, 2, source.GetBmp(), 0, 0);
  }
  cairo_surface_flush(surface);
  const auto* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  // One row plus 4 bytes is pixel (1, 1), where the copy was placed. The source is opaque, so the
  // premultiplied word equals the straight one.
  EXPECT_EQ(*reinterpret_cast<const uint32_t*>(data + stride + 4), 0xFF123456u);
  EXPECT_EQ(*reinterpret_cast<const uint32_t*>(data), 0u);
  cairo_destroy(cr);  // the context did not own it
  cairo_surface_destroy(surface);
}

TEST(SurfaceCopies, StraightBitmapsArePremultipliedOnTheWay) {
  CHfcBmp bmp;
  ASSERT_TRUE(bmp.Create(4, 1));
  // The third word is transparent but white; it must arrive as zero, since premultiplied colour
  // may not exceed alpha. In the fourth, red 0x80 is stored as 128 x 64 / 255 = 32, and Pixel
  // restores (32 x 255 + 32) / 64 = 128.
  const uint32_t words[4] = {0xFF336699, 0x80FF0000, 0x00FFFFFF, 0x40804020};
  std::memcpy(bmp.LockPixels(), words, sizeof words);
  bmp.UnlockPixels();
  SurfaceCanvas canvas;
  canvas.Context().CopyBmp(0, 0, 4, 1, &bmp, 0, 0);
  EXPECT_EQ(canvas.Pixel(0, 0), 0xFF336699u);
  EXPECT_EQ(canvas.Pixel(1, 0), 0x80FF0000u);
  EXPECT_EQ(canvas.Pixel(2, 0), 0u);
  EXPECT_EQ(canvas.Pixel(3, 0), 0x40804020u);

  // srcX = -3 draws the bitmap's first columns 3 pixels to the right and 3 narrower.
  SurfaceCanvas shifted;
  // The negative source offset moves the target from column 2 to 5 and cuts the width from 4 to 1,
  // so only the bitmap's first pixel lands.
  shifted.Context().CopyBmp(2, 0, 4, 1, &bmp, -3, 0);
  EXPECT_EQ(shifted.Alpha(4, 0), 0u);
  EXPECT_EQ(shifted.Pixel(5, 0), 0xFF336699u);
  EXPECT_EQ(shifted.Alpha(6, 0), 0u);

  SurfaceCanvas faded;
  tagHfcRect rect{0, 0, 1, 1};
  faded.Context().CopyBmpAlpha(&rect, &bmp, 0.5f, 0, 0);
  // Half of 255 is 127.5, so the test accepts rounding either way.
  EXPECT_NEAR(static_cast<int>(faded.Alpha(0, 0)), 128, 1);
}

// An opaque part (cairo reads it from the bitmap in place) lands as any other: its own pixels, from the
// source offset on, faded by the alpha.
TEST(SurfaceCopies, OpaquePartsOfABitmapLandWhereTheyAreAsked) {
  CHfcBmp bmp;
  ASSERT_TRUE(bmp.Create(7, 4));
  uint8_t* pixels = bmp.LockPixels();
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 7; ++x) {
      // The colour encodes the pixel's own position, so a copy taken from the wrong offset cannot
      // match.
      const uint32_t p = 0xFF000000u | static_cast<uint32_t>(x << 16 | y << 8 | (x + y));
      std::memcpy(pixels + y * bmp.GetRowBytes() + x * 4, &p, 4);
    }
  bmp.UnlockPixels();
  SurfaceCanvas canvas;
  canvas.Context().CopyBmp(1, 2, 3, 2, &bmp, 4, 1);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool inside = x >= 1 && x < 4 && y >= 2 && y < 4;
      // Target (1, 2) shows source (4, 1), hence x + 3 and y - 1. The part reaches the bitmap's
      // last column, 6.
      EXPECT_EQ(canvas.Pixel(x, y), inside ? bmp.GetPixel(x + 3, y - 1) : 0u) << x << ", " << y;
    }
  SurfaceCanvas faded;
  tagHfcRect rect{0, 0, 2, 2};
  faded.Context().CopyBmpAlpha(&rect, &bmp, 0.5f, 5, 2);
  EXPECT_NEAR(static_cast<int>(faded.Alpha(1, 1)), 128, 1);
  EXPECT_EQ(faded.Alpha(2, 1), 0u);
}

}  // namespace
