// The back buffers' per-pixel blends and a full-window composite, each against memcpy of the
// same pixels (the "x_memcpy" counter: how many times slower than copying the bytes).

#include "gui/CHfcBmp.h"
#include "gui/CHfcDrawContext.h"
#include "gui/CHfcOffscreenContext.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>
#include <vector>

namespace {

// About the size of the editor's window.
constexpr int kWindowWidth = 1024;
constexpr int kWindowHeight = 720;

// Pixels of varied colour and alpha (a third opaque, a third transparent, a third translucent),
// as skins and glyphs are.
void FillVaried(CHfcBmp& bmp, int width, int height, unsigned seed) {
  bmp.Create(width, height);
  std::mt19937 random(seed);
  uint8_t* base = bmp.LockPixels();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint32_t p = random() & 0xFFFFFF;
      const uint32_t kind = random() % 3;
      p |= (kind == 0 ? 0xFFu : kind == 1 ? 0u : (random() & 0xFF)) << 24;
      std::memcpy(base + y * bmp.GetRowBytes() + x * 4, &p, 4);
    }
  bmp.UnlockPixels();
}

double MemcpyNanosecondsPerPixel(int pixels) {
  std::vector<uint32_t> from(static_cast<std::size_t>(pixels), 0x80FF8040), to(from.size());
  const int rounds = 50;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) {
    std::memcpy(to.data(), from.data(), from.size() * 4);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
  return elapsed.count() / rounds / pixels;
}

// Runs `body` as the benchmark's loop and reports pixels per second and the ratio to memcpy.
template <typename Body>
void MeasurePixels(benchmark::State& state, int pixels, Body body) {
  const double baseline = MemcpyNanosecondsPerPixel(pixels);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) body();
  const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
  const auto iterations = static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * pixels);
  state.counters["x_memcpy"] = elapsed.count() / iterations / pixels / baseline;
}

void BM_Memcpy(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  std::vector<uint32_t> from(static_cast<std::size_t>(side) * side, 1), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * 4);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_Memcpy)->Arg(256);

void BM_CopyBmp(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  CHfcBmp skin;
  FillVaried(skin, side, side, 1);
  CHfcOffscreenContext buffer(side, side);
  MeasurePixels(state, side * side, [&] { buffer.CopyBmp(0, 0, side, side, &skin, 0, 0); });
}
BENCHMARK(BM_CopyBmp)->Arg(256);

void BM_CopyBmpAlpha(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  CHfcBmp skin;
  FillVaried(skin, side, side, 2);
  CHfcOffscreenContext buffer(side, side);
  MeasurePixels(state, side * side, [&] { buffer.CopyBmpAlpha(0, 0, side, side, &skin, 0.35f, 0, 0); });
}
BENCHMARK(BM_CopyBmpAlpha)->Arg(256);

// The window's repaint: three layers' back buffers, bottom first, onto the window's surface.
void BM_FullWindowComposite(benchmark::State& state) {
  CHfcOffscreenContext panel(kWindowWidth, kWindowHeight), page(kWindowWidth, kWindowHeight),
      popup(kWindowWidth, kWindowHeight);
  panel.SetBrushColor(0xFF404040);
  panel.FillRect(0, 0, kWindowWidth, kWindowHeight);
  FillVaried(*page.GetBmp(), kWindowWidth, kWindowHeight, 3);
  FillVaried(*popup.GetBmp(), kWindowWidth, kWindowHeight, 4);
  cairo_surface_t* window = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWindowWidth, kWindowHeight);
  {
    CHfcDrawContext screen(window);
    MeasurePixels(state, 3 * kWindowWidth * kWindowHeight, [&] {
      panel.CopyToContext(&screen);
      page.CopyToContext(&screen);
      popup.CopyToContext(&screen);
      screen.Flush();
    });
  }
  cairo_surface_destroy(window);
}
BENCHMARK(BM_FullWindowComposite)->Unit(benchmark::kMillisecond);

// The same layers merged in a back buffer with the framework's own blend.
void BM_FullWindowMergeInBackBuffer(benchmark::State& state) {
  CHfcBmp page, popup;
  FillVaried(page, kWindowWidth, kWindowHeight, 3);
  FillVaried(popup, kWindowWidth, kWindowHeight, 4);
  CHfcOffscreenContext merged(kWindowWidth, kWindowHeight);
  MeasurePixels(state, 2 * kWindowWidth * kWindowHeight, [&] {
    merged.CopyBmp(0, 0, kWindowWidth, kWindowHeight, &page, 0, 0);
    merged.CopyBmp(0, 0, kWindowWidth, kWindowHeight, &popup, 0, 0);
  });
}
BENCHMARK(BM_FullWindowMergeInBackBuffer)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
