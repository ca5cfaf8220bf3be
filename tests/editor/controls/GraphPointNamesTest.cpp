// The point numbers the factory's graphs draw from the generated artwork: every number lies inside
// its own point's square, in whole white pixels, the numbers differ from each other, and nothing
// else of a number image shows. Each graph is drawn twice, with and without its number image; the
// pixels that differ are the numbers. Screenshots of both graphs are written for a look.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "GraphFactoryFixture.h"
#include "PngEncoder.h"
#include "editor/controls/CXBCtrlEnvelopeGraph.h"
#include "editor/controls/CXBCtrlTesselFilterGraphs.h"

namespace {

constexpr int kLayerW = 180, kLayerH = 110;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

struct Pixel {
  int x, y;
};

class GraphPointNames : public GraphFactoryFixture {
protected:
  // Draws the control alone on a layer of its own and returns that layer's pixels.
  std::vector<uint32_t> Draw(CHfcControl& control) {
    RecordingLayer* own = AddShownLayer("graph " + std::to_string(layers.size()), 0, 0, kLayerW, kLayerH);
    own->Fill(0xFF404040u);
    own->AddControl(&control, false);
    control.Show(false);
    control.Update(true, false);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < kLayerH; ++y)
      for (int x = 0; x < kLayerW; ++x) pixels.push_back(own->GetBackBuffer()->GetBmp()->GetPixel(x, y));
    return pixels;
  }
  // The pixels where the two drawings differ, with the labelled drawing's colour. The back buffer's
  // blend moves a pixel under a transparent one by one step at most: that is no difference.
  static std::vector<Pixel> Differences(const std::vector<uint32_t>& labelled, const std::vector<uint32_t>& bare,
                                        std::vector<uint32_t>* colours) {
    const auto apart = [](uint32_t a, uint32_t b) {
      for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 1) return true;
      return false;
    };
    std::vector<Pixel> out;
    for (size_t i = 0; i < labelled.size(); ++i)
      if (apart(labelled[i], bare[i])) {
        out.push_back({static_cast<int>(i) % kLayerW, static_cast<int>(i) / kLayerW});
        colours->push_back(labelled[i]);
      }
    return out;
  }
  // Writes a region of a drawing to "<name>.png" and names the file in the test's output.
  static void Screenshot(const std::vector<uint32_t>& pixels, const tagHfcRect& r, const std::string& name) {
    TestPng png;
    png.colorType = PNG_COLOR_TYPE_RGB;
    png.width = r.right - r.left;
    png.height = r.bottom - r.top;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        const uint32_t p = pixels[static_cast<size_t>(y * kLayerW + x)];
        for (int shift : {16, 8, 0}) png.samples.push_back(static_cast<uint16_t>((p >> shift) & 0xFF));
      }
    const std::vector<unsigned char> bytes = EncodePng(png);
    const std::string file = name + ".png";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::printf("screenshot: %s (%dx%d)\n", file.c_str(), png.width, png.height);
  }
  // Checks that every number pixel is white and lies strictly inside one of the squares (given by
  // their left top and side), and returns each square's number pixels relative to its left top.
  static std::vector<std::set<std::pair<int, int>>> NumbersInSquares(const std::vector<Pixel>& pixels,
                                                                     const std::vector<uint32_t>& colours,
                                                                     const std::vector<Pixel>& squares, int side) {
    std::vector<std::set<std::pair<int, int>>> numbers(squares.size());
    for (size_t k = 0; k < pixels.size(); ++k) {
      const Pixel p = pixels[k];
      EXPECT_EQ(colours[k], kWhite) << "at " << p.x << ',' << p.y;
      bool inside = false;
      for (size_t s = 0; s < squares.size() && !inside; ++s) {
        const int dx = p.x - squares[s].x, dy = p.y - squares[s].y;
        if (dx >= 1 && dx < side - 1 && dy >= 1 && dy < side - 1) {
          numbers[s].insert({dx, dy});
          inside = true;
        }
      }
      EXPECT_TRUE(inside) << "number pixel outside every point's square at " << p.x << ',' << p.y;
    }
    return numbers;
  }
};

TEST_F(GraphPointNames, EnvelopeNumbersSitInsideTheirSquares) {
  std::unique_ptr<CXBCtrlEnvelopeGraph> graph(factory.CreateEnvelopeGraph(0, 0, 2, 1));
  ASSERT_TRUE(graph->IsCreated());
  // Points well apart, so that no square covers another.
  const int levels[] = {0, 198, 120, 60, 60, 0}, times[] = {0, 150, 150, 150, 150, 150};
  for (int i = 0; i < 6; ++i) graph->SetEnvelopeValue(i, tagEnvelopeValue{i, levels[i], times[i]}, false);
  tagXBCtrlEnvelopeGraphParam param = graph->GetParam();
  param.labelBmp = nullptr;
  CXBCtrlEnvelopeGraph bare;
  ASSERT_TRUE(bare.Create(&param, 2, 0));
  for (int i = 0; i < 6; ++i) bare.SetEnvelopeValue(i, tagEnvelopeValue{i, levels[i], times[i]}, false);

  const std::vector<uint32_t> labelled = Draw(*graph);
  Screenshot(labelled, graph->GetControlRect(), "envelope_graph_point_numbers");
  std::vector<uint32_t> colours;
  const std::vector<Pixel> numbers = Differences(labelled, Draw(bare), &colours);

  // Points 0 to 3 and 5 are full squares with a number; point 4 is a small mark without one.
  const int size = param.pointSize, half = size / 2;
  std::vector<Pixel> squares;
  for (int i : {0, 1, 2, 3, 5}) {
    const tagHfcPoint p = graph->GetPointPosition(i);
    squares.push_back({param.x + p.x - half, param.y + p.y - half});
  }
  const auto perSquare = NumbersInSquares(numbers, colours, squares, size);
  for (size_t s = 0; s < perSquare.size(); ++s) {
    EXPECT_GE(perSquare[s].size(), 5u) << "square " << s;
    for (size_t t = 0; t < s; ++t) EXPECT_NE(perSquare[s], perSquare[t]) << "squares " << t << " and " << s;
  }
}

TEST_F(GraphPointNames, TheFilterPointShowsOneNumberInsideItsSquare) {
  std::unique_ptr<CXBCtrlFilterGraph> graph(factory.CreateTesselFilterAGraph(30, 10, 1));
  ASSERT_NE(graph, nullptr);
  const tagFilterValue value{0, 128, 100};
  graph->SetFilterValue(value, false);
  tagXBCtrlFilterGraphParam param = graph->GetParam();
  param.pointBmp = nullptr;
  CXBCtrlTesselFilterAGraph bare;
  ASSERT_TRUE(bare.Create(&param, 2, 0));
  bare.SetFilterValue(value, false);

  const std::vector<uint32_t> labelled = Draw(*graph);
  Screenshot(labelled, graph->GetControlRect(), "filter_graph_point_number");
  std::vector<uint32_t> colours;
  const std::vector<Pixel> numbers = Differences(labelled, Draw(bare), &colours);

  const tagHfcPoint p = graph->GetPointPosition(0);
  const int size = param.pointSize;
  const std::vector<Pixel> square{{param.x - size / 2 + p.x, param.y - size / 2 + p.y}};
  EXPECT_GE(NumbersInSquares(numbers, colours, square, size)[0].size(), 5u);
}

}  // namespace
