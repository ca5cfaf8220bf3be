// Decoding PNG images into 0xAARRGGBB bitmaps, and refusing what is not a whole PNG.

#include "gui/CHfcBmp.h"
#include "gui/CHfcOffscreenContext.h"
#include "gui/HfcImageResources.h"
#include "gui/PngEncoder.h"
#include "platform/services/HfcBundle.h"
#include "platform/services/HfcEmbeddedResources.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <thread>
#include <vector>

namespace {

// Reads row by row from the top, the order in which the expected words are listed.
std::vector<uint32_t> Pixels(CHfcBmp& bmp) {
  std::vector<uint32_t> out;
  for (int y = 0; y < bmp.m_height; ++y)
    for (int x = 0; x < bmp.m_width; ++x) out.push_back(bmp.GetPixel(x, y));
  return out;
}

void ExpectEmpty(CHfcBmp& bmp) {
  EXPECT_EQ(bmp.m_width, 0);
  EXPECT_EQ(bmp.m_height, 0);
  // The lock returned no pixels, so there is nothing to unlock.
  EXPECT_EQ(bmp.LockPixels(), nullptr);
}

// Counts the pixel stores the loader makes (it makes them through the virtual Create).
struct CountingBmp : CHfcBmp {
  bool Create(int width, int height) override {
    ++creates;
    return CHfcBmp::Create(width, height);
  }
  int creates = 0;
};

struct ColorTypeCase {
  const char* name;
  TestPng png;
  std::vector<uint32_t> expected;
};

// Grey images take their transparent colour from the gray field alone; the others stay zero.
png_color_16 Grey(uint16_t g) {
  png_color_16 c{};
  c.gray = g;
  return c;
}

png_color_16 Rgb(uint16_t r, uint16_t g, uint16_t b) {
  png_color_16 c{};
  c.red = r;
  c.green = g;
  c.blue = b;
  return c;
}

// The fields of each image follow TestPng: colour type, depth, width, height, interlacing,
// samples, palette, palette alpha, transparent colour. Small grey depths are stretched to the full
// range, so 5 of 15 becomes 85, or 0x55. A pixel equal to the transparent colour gets alpha 0 but
// keeps its colour, as in 0x000A141E.
std::vector<ColorTypeCase> ColorTypeCases() {
  // Samples of a palette image are indexes: 1 picks {40, 50, 60}, which is 0x28323C.
  const std::vector<png_color> palette = {{1, 2, 3}, {40, 50, 60}, {200, 210, 220}};
  return {
      {"rgb8", {PNG_COLOR_TYPE_RGB, 8, 2, 1, false, {10, 20, 30, 200, 100, 0}, {}, {}, {}}, {0xFF0A141E, 0xFFC86400}},
      {"rgba8",
       {PNG_COLOR_TYPE_RGB_ALPHA, 8, 2, 1, false, {1, 2, 3, 4, 255, 0, 0, 128}, {}, {}, {}},
       {0x04010203, 0x80FF0000}},
      {"rgb8 with tRNS",
       {PNG_COLOR_TYPE_RGB, 8, 2, 1, false, {10, 20, 30, 200, 100, 0}, {}, {}, Rgb(10, 20, 30)},
       {0x000A141E, 0xFFC86400}},
      {"palette8",
       {PNG_COLOR_TYPE_PALETTE, 8, 3, 1, false, {1, 0, 2}, palette, {}, {}},
       {0xFF28323C, 0xFF010203, 0xFFC8D2DC}},
      // Fewer alpha entries than colours: the rest stay opaque.
      {"palette2 with tRNS",
       {PNG_COLOR_TYPE_PALETTE, 2, 3, 1, false, {0, 1, 2}, palette, {0, 128}, {}},
       {0x00010203, 0x8028323C, 0xFFC8D2DC}},
      {"grey1", {PNG_COLOR_TYPE_GRAY, 1, 3, 1, false, {0, 1, 0}, {}, {}, {}}, {0xFF000000, 0xFFFFFFFF, 0xFF000000}},
      {"grey2",
       {PNG_COLOR_TYPE_GRAY, 2, 4, 1, false, {0, 1, 2, 3}, {}, {}, {}},
       {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF}},
      {"grey4", {PNG_COLOR_TYPE_GRAY, 4, 3, 1, false, {0, 5, 15}, {}, {}, {}}, {0xFF000000, 0xFF555555, 0xFFFFFFFF}},
      {"grey8", {PNG_COLOR_TYPE_GRAY, 8, 3, 1, false, {0, 77, 255}, {}, {}, {}}, {0xFF000000, 0xFF4D4D4D, 0xFFFFFFFF}},
      {"grey8 with tRNS", {PNG_COLOR_TYPE_GRAY, 8, 2, 1, false, {0, 77}, {}, {}, Grey(77)}, {0xFF000000, 0x004D4D4D}},
      {"grey1 with tRNS", {PNG_COLOR_TYPE_GRAY, 1, 2, 1, false, {0, 1}, {}, {}, Grey(0)}, {0x00000000, 0xFFFFFFFF}},
      {"grey with alpha",
       {PNG_COLOR_TYPE_GRAY_ALPHA, 8, 2, 1, false, {50, 200, 255, 0}, {}, {}, {}},
       {0xC8323232, 0x00FFFFFF}},
      // 16 bits are truncated to their high byte.
      {"rgba16",
       {PNG_COLOR_TYPE_RGB_ALPHA, 16, 1, 1, false, {0x1234, 0xABCD, 0xFF00, 0x80FF}, {}, {}, {}},
       {0x8012ABFF}},
      {"grey16", {PNG_COLOR_TYPE_GRAY, 16, 1, 1, false, {0xFEDC}, {}, {}, {}}, {0xFFFEFEFE}},
      {"interlaced rgba8",
       {PNG_COLOR_TYPE_RGB_ALPHA,
        8,
        3,
        2,
        true,
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24},
        {},
        {},
        {}},
       {0x04010203, 0x08050607, 0x0C090A0B, 0x100D0E0F, 0x14111213, 0x18151617}},
  };
}

// Straight means that the colours are not multiplied by alpha: red 255 with alpha 128 is expected
// as 0x80FF0000.
TEST(PngLoad, EveryColorTypeDecodesToStraightArgbWords) {
  for (const auto& c : ColorTypeCases()) {
    SCOPED_TRACE(c.name);
    const auto file = EncodePng(c.png);
    CHfcBmp bmp;
    ASSERT_TRUE(bmp.LoadPNGFromMemory(file.data(), file.size()));
    EXPECT_EQ(bmp.m_width, c.png.width);
    EXPECT_EQ(bmp.m_height, c.png.height);
    // A row may be longer than its pixels need, so only the lower bound is checked.
    EXPECT_GE(bmp.GetRowBytes(), 4 * bmp.m_width);
    EXPECT_EQ(Pixels(bmp), c.expected);
    // In memory: blue, green, red, alpha.
    const uint8_t* bytes = bmp.LockPixels();
    const uint32_t first = c.expected[0];
    // For the first case the word is 0xFF0A141E, so byte 0 is the blue 0x1E and byte 3 the alpha
    // 0xFF.
    EXPECT_EQ(bytes[0], first & 0xFF);
    EXPECT_EQ(bytes[3], first >> 24);
    bmp.UnlockPixels();
  }
}

// The fixed seed gives the same 9 x 7 noise image on each call, so the tests that use it are
// repeatable.
std::vector<unsigned char> SampleImage() {
  TestPng png{PNG_COLOR_TYPE_RGB_ALPHA, 8, 9, 7, false, {}, {}, {}, {}};
  std::mt19937 random(7);
  for (int i = 0; i < 9 * 7 * 4; ++i) png.samples.push_back(static_cast<uint16_t>(random() & 0xFF));
  return EncodePng(png);
}

TEST(PngLoad, TruncatedFilesAreRefusedAtEveryLength) {
  const auto file = SampleImage();
  CHfcBmp bmp;
  // Starts from a loaded bitmap, so the first refusal, at length 0, also has to drop an existing
  // image.
  ASSERT_TRUE(bmp.LoadPNGFromMemory(file.data(), file.size()));
  // The longest cut lacks just the last byte, part of the CRC of the closing IEND chunk. It is
  // refused too, although all the pixel data is there.
  for (std::size_t length = 0; length < file.size(); ++length) {
    // The bytes past `length` are not handed over, so a read beyond it is an ASan error.
    std::vector<unsigned char> cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
    SCOPED_TRACE(length);
    EXPECT_FALSE(bmp.LoadPNGFromMemory(cut.data(), cut.size()));
    ExpectEmpty(bmp);
  }
}

TEST(PngLoad, DamagedFilesAreRefusedAndLeaveTheBitmapEmpty) {
  const auto good = SampleImage();
  std::vector<std::pair<const char*, std::vector<unsigned char>>> cases;
  cases.push_back({"null-free garbage", std::vector<unsigned char>(200, 0x5A)});
  auto badSignature = good;
  badSignature[1] = 'Q';
  cases.push_back({"bad signature", badSignature});
  auto flippedData = good;
  // The last 12 bytes are the IEND chunk and the 4 before them the CRC of the image data, so 20
  // from the end is the fourth byte from the end of that data.
  flippedData[good.size() - 20] ^= 0x40;  // inside IDAT: the CRC no longer matches
  cases.push_back({"flipped image byte", flippedData});
  // Keeps the 8 signature bytes, so the refusal has to come from reading the chunks.
  auto signatureThenNoise = std::vector<unsigned char>(good.begin(), good.begin() + 8);
  std::mt19937 random(3);
  for (int i = 0; i < 500; ++i) signatureThenNoise.push_back(static_cast<unsigned char>(random()));
  cases.push_back({"signature then noise", signatureThenNoise});
  // Claims 32767 x 32767 pixels with a few bytes of data: refused before the pixels are allocated.
  auto huge = PngHeader(32767, 32767, 8, PNG_COLOR_TYPE_RGB_ALPHA);
  for (const char* type : {"IDAT", "IEND"}) {
    const auto chunk = PngChunk(type, {});
    huge.insert(huge.end(), chunk.begin(), chunk.end());
  }
  cases.push_back({"huge claimed size", huge});
  cases.push_back({"wider than the size limit", PngHeader(40000, 1, 8, PNG_COLOR_TYPE_RGB_ALPHA)});

  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    CountingBmp bmp;
    // Each case begins with a good image in the bitmap, to show that a failed load does not leave
    // the old pixels behind.
    ASSERT_TRUE(bmp.LoadPNGFromMemory(good.data(), good.size()));
    // The good load has called Create itself, so the count starts again here.
    bmp.creates = 0;
    EXPECT_FALSE(bmp.LoadPNGFromMemory(bytes.data(), bytes.size()));
    ExpectEmpty(bmp);
    // The comparison goes through std::string because name is a plain pointer. The other cases may
    // allocate before their fault is found, so the count is checked for this one alone.
    if (name == std::string("huge claimed size")) {
      EXPECT_EQ(bmp.creates, 0);
    }
  }
  CHfcBmp bmp;
  EXPECT_FALSE(bmp.LoadPNGFromMemory(nullptr, 100));
}

// Replaces the lookup of images by name. The resolver notes each name it is asked for, then
// answers from the blobs in memory, then from the files on disk, and otherwise reports that there
// is no such image.
class ImageResources : public ::testing::Test {
protected:
  void SetUp() override {
    // The setter returns the resolver it replaces. The lambda refers to this fixture, so TearDown
    // has to put the old one back before the fixture goes away.
    m_previous = HfcSetImageResolver([this](const char* fileName, tagHfcImageResource* out) {
      m_asked.push_back(fileName);
      if (auto it = m_blobs.find(fileName); it != m_blobs.end()) {
        // Lends the map's own bytes without copying, so a blob must not be changed while an image
        // is being read from it.
        out->data = it->second.data();
        out->size = it->second.size();
        return true;
      }
      if (auto it = m_files.find(fileName); it != m_files.end()) {
        out->path = it->second;
        return true;
      }
      return false;
    });
    // The process id keeps test programs that run at the same time out of each other's folder.
    m_dir = std::filesystem::temp_directory_path() / ("j7-gui-png-" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_dir);
  }
  void TearDown() override {
    HfcSetImageResolver(m_previous);
    std::filesystem::remove_all(m_dir);
  }
  std::string WriteFile(const std::string& name, const std::vector<unsigned char>& bytes) {
    const auto path = (m_dir / name).string();
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // when its path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  HfcImageResolver m_previous;
  std::map<std::string, std::vector<unsigned char>> m_blobs;
  std::map<std::string, std::string> m_files;
  std::vector<std::string> m_asked;
  std::filesystem::path m_dir;
};

TEST_F(ImageResources, LoadPngFindsNameDotPngInMemoryOrOnDisk) {
  const auto image = EncodePng({PNG_COLOR_TYPE_RGB, 8, 1, 1, false, {1, 2, 3}, {}, {}, {}});
  m_blobs["Knob.png"] = image;
  m_files["Panel.png"] = WriteFile("Panel.png", image);

  CHfcBmp bmp;
  EXPECT_TRUE(bmp.LoadPNG("Knob"));
  EXPECT_EQ(bmp.GetPixel(0, 0), 0xFF010203u);
  EXPECT_TRUE(bmp.Load("Panel"));
  EXPECT_EQ(bmp.GetPixel(0, 0), 0xFF010203u);
  // The failed lookup also clears the image loaded before it.
  EXPECT_FALSE(bmp.LoadPNG("Missing"));
  ExpectEmpty(bmp);
  // A null name fails without a lookup, which is why the list below has three names and not four.
  EXPECT_FALSE(bmp.LoadPNG(nullptr));
  EXPECT_EQ(m_asked, (std::vector<std::string>{"Knob.png", "Panel.png", "Missing.png"}));

  // The file name is cut to 255 bytes, as a resource name can be no longer.
  m_asked.clear();
  EXPECT_FALSE(bmp.LoadPNG(std::string(300, 'n').c_str()));
  ASSERT_EQ(m_asked.size(), 1u);
  // The cut comes after the extension is added: 300 letters and .png are 304 bytes, and the first
  // 255 are letters only.
  EXPECT_EQ(m_asked[0], std::string(255, 'n'));
}

TEST_F(ImageResources, LoadPngFromFileUsesTheCallersBufferOnlyWhenLargeEnough) {
  const auto image = SampleImage();
  const auto path = WriteFile("sample.png", image);
  // The second buffer is one byte too short for the file. Loading has to succeed with it all the
  // same, without using it for the whole file.
  std::vector<unsigned char> large(image.size()), small(image.size() - 1);
  for (auto* buffer : {&large, &small}) {
    CHfcBmp bmp;
    EXPECT_TRUE(bmp.LoadPNGFromFile(path.c_str(), buffer->data(), buffer->size()));
    EXPECT_EQ(bmp.m_width, 9);
  }
  // The large buffer now holds the file's bytes, which shows that it was read into.
  EXPECT_EQ(large, image);
  CHfcBmp bmp;
  EXPECT_FALSE(bmp.LoadPNGFromFile((m_dir / "absent.png").c_str()));
  // A path that names a folder is refused like a missing file.
  EXPECT_FALSE(bmp.LoadPNGFromFile(m_dir.c_str()));
  ExpectEmpty(bmp);
}

// An image loaded for first use and drawn in part decodes only down to the rows drawn: a file cut off
// after its first frames still draws them, and fails (leaving the bitmap empty) only when a later frame
// is drawn. A whole file draws any frame, and locking all its pixels decodes the rest.
TEST_F(ImageResources, ImagesForFirstUseDecodeOnlyDownToTheRowsDrawn) {
  // The strip has 16 frames of 16 rows each.
  constexpr int kWidth = 64, kHeight = 256, kFrame = 16;
  TestPng strip{PNG_COLOR_TYPE_RGB, 8, kWidth, kHeight, false, {}, {}, {}, {}};
  std::mt19937 random(7);  // noise, which deflate cannot shrink: the cut falls in the middle rows
  for (int i = 0; i < kWidth * kHeight * 3; ++i) strip.samples.push_back(static_cast<uint16_t>(random() & 0xFF));
  const auto expected = [&](int x, int y) {
    const uint16_t* rgb = &strip.samples[static_cast<std::size_t>((y * kWidth + x) * 3)];
    // The image has no alpha channel, so each expected word is opaque.
    return 0xFF000000u | uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2];
  };
  const std::vector<unsigned char> whole = EncodePng(strip);
  // The rows hardly compress, so half the file reaches to about row 128: well past the second
  // frame, rows 16 to 31, and far short of the last, rows 240 to 255.
  m_blobs["Cut.png"].assign(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
  m_blobs["Whole.png"] = whole;

  CHfcBmp cut;
  // Loading succeeds on the cut file and already knows the height, as no pixels are needed yet.
  ASSERT_TRUE(cut.LoadPNGOnFirstUse("Cut"));
  EXPECT_EQ(cut.m_height, kHeight);
  CHfcOffscreenContext buffer(kWidth, kFrame);
  buffer.CopyBmp(0, 0, kWidth, kFrame, &cut, 0, kFrame);  // the second frame
  for (int y = 0; y < kFrame; ++y)
    for (int x = 0; x < kWidth; ++x)
      ASSERT_EQ(buffer.GetBmp()->GetPixel(x, y), expected(x, kFrame + y)) << x << ", " << y;
  buffer.CopyBmp(0, 0, kWidth, kFrame, &cut, 0, kHeight - kFrame);  // the last frame lies past the cut
  ExpectEmpty(cut);
  // The buffer still shows the second frame, drawn before the failure.
  EXPECT_EQ(buffer.GetBmp()->GetPixel(0, 0), expected(0, kFrame)) << "nothing drawn from the failed frame";

  CHfcBmp full;
  ASSERT_TRUE(full.LoadPNGOnFirstUse("Whole"));
  // Skips the first two frames: row 3 of the buffer is row 35 of the strip.
  buffer.CopyBmp(0, 0, kWidth, kFrame, &full, 0, 2 * kFrame);
  EXPECT_EQ(buffer.GetBmp()->GetPixel(5, 3), expected(5, 2 * kFrame + 3));
  buffer.CopyBmp(0, 0, kWidth, kFrame, &full, 0, kHeight - kFrame);
  EXPECT_EQ(buffer.GetBmp()->GetPixel(kWidth - 1, kFrame - 1), expected(kWidth - 1, kHeight - 1));
  ASSERT_NE(full.LockPixels(), nullptr);
  full.UnlockPixels();
  // Rows 0 and 100 belong to no frame drawn above, so their pixels come from decoding that went
  // beyond the rows asked for.
  for (int y : {0, 100, kHeight - 1}) EXPECT_EQ(full.GetPixel(9, y), expected(9, y)) << y;
}

// An image loaded for first use is shared: the editors of several instances draw it at once, each on its own
// message thread, and the first to draw a part decodes it. Threads started together draw frames of the same
// fresh strip, down the strip and at random, then lock it whole: each sees the image's own pixels and nothing
// breaks (the decoding is serialised; ThreadSanitizer reports any access outside it). Also for an interlaced
// image, which decodes whole at the first lock.
TEST_F(ImageResources, ImagesForFirstUseDecodeOnceWhenThreadsDrawThemAtOnce) {
  constexpr int kWidth = 64, kHeight = 1024, kFrame = 16, kThreads = 4, kRounds = 40;
  std::mt19937 random(11);
  std::vector<uint16_t> samples;
  // The samples stay outside the encoded images because the threads compare against them, and both
  // images are made from the same ones.
  for (int i = 0; i < kWidth * kHeight * 3; ++i) samples.push_back(static_cast<uint16_t>(random() & 0xFF));
  const auto expected = [&](int x, int y) {
    const uint16_t* rgb = &samples[static_cast<std::size_t>((y * kWidth + x) * 3)];
    return 0xFF000000u | uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2];
  };
  m_blobs["Rows.png"] = EncodePng({PNG_COLOR_TYPE_RGB, 8, kWidth, kHeight, false, samples, {}, {}, {}});
  m_blobs["Passes.png"] = EncodePng({PNG_COLOR_TYPE_RGB, 8, kWidth, kHeight, true, samples, {}, {}, {}});

  for (const char* name : {"Rows", "Passes"}) {
    for (int round = 0; round < kRounds; ++round) {
      // A new bitmap in each round means that nothing is decoded yet when the threads start, so
      // the contest for the first decode is repeated 40 times per image.
      CHfcBmp shared;
      ASSERT_TRUE(shared.LoadPNGOnFirstUse(name));
      // A starting gate: each thread sets up its own buffer, counts itself off and then spins
      // until the count is zero, so the drawing begins at nearly the same moment.
      std::atomic<int> waiting{kThreads};
      std::atomic<int> wrong{0};
      std::vector<std::thread> threads;
      for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
          CHfcOffscreenContext buffer(kWidth, kFrame);
          // round * 4 + t gives every thread of every round its own seed, yet the same one on each
          // run.
          std::mt19937 frames(static_cast<unsigned>(round * kThreads + t));
          waiting.fetch_sub(1);
          while (waiting.load() > 0) std::this_thread::yield();
          // There are 64 frames and 24 draws, so a walking thread takes frames 0, 2, 5 and so on
          // to 61, in whole-number division.
          for (int i = 0; i < 24; ++i) {
            // Every other thread walks down the strip; the others jump about in it.
            const int frame =
                t % 2 == 0 ? i * (kHeight / kFrame) / 24 : static_cast<int>(frames() % (kHeight / kFrame));
            buffer.CopyBmp(0, 0, kWidth, kFrame, &shared, 0, frame * kFrame);
            // One random pixel per draw is checked, at its place in the frame just copied.
            const int x = static_cast<int>(frames() % kWidth), y = static_cast<int>(frames() % kFrame);
            // Mistakes are only counted here; the main thread asserts on the total once all
            // threads are done.
            if (buffer.GetBmp()->GetPixel(x, y) != expected(x, frame * kFrame + y)) wrong.fetch_add(1);
          }
          const uint8_t* whole = shared.LockPixels();
          if (!whole)
            wrong.fetch_add(1);
          else
            shared.UnlockPixels();
        });
      // The threads use the bitmap and both counters by reference, so they must end before these
      // go out of scope at the end of the round.
      for (auto& thread : threads) thread.join();
      ASSERT_EQ(wrong.load(), 0) << name << ", round " << round;
      for (int y : {0, kHeight / 2, kHeight - 1}) ASSERT_EQ(shared.GetPixel(7, y), expected(7, y)) << name << y;
    }
  }
}

TEST_F(ImageResources, ByDefaultTheBundleIsAskedFolderFirstThenEmbedded) {
  // An empty resolver brings back the default lookup. TearDown later restores the one that was in
  // place before the fixture.
  HfcSetImageResolver({});
  const HfcBundleRef previous = HfcMacGetBundle();
  // The test's folder becomes the resource folder of the bundle, so files written there are found
  // by name.
  HfcMacSetBundle(std::make_shared<CHfcBundle>(std::string(), m_dir.string()));

  // Static, like the table that points to it, because the registration is not undone when the test
  // ends.
  static const std::vector<unsigned char> embedded =
      EncodePng({PNG_COLOR_TYPE_RGB, 8, 1, 1, false, {7, 8, 9}, {}, {}, {}});
  static const tagHfcEmbeddedResource table[] = {{"GuiTestEmbedded.png", embedded.data(), embedded.size()},
                                                 {"GuiTestBoth.png", embedded.data(), embedded.size()}};
  HfcRegisterEmbeddedResources(table, std::size(table));
  // The same name exists in both places with different colours: 0x010203 in the folder and
  // 0x070809 embedded, so the pixel tells which one was used.
  WriteFile("GuiTestBoth.png", EncodePng({PNG_COLOR_TYPE_RGB, 8, 1, 1, false, {1, 2, 3}, {}, {}, {}}));

  CHfcBmp bmp;
  EXPECT_TRUE(bmp.LoadPNG("GuiTestEmbedded"));
  EXPECT_EQ(bmp.GetPixel(0, 0), 0xFF070809u);
  EXPECT_TRUE(bmp.LoadPNG("GuiTestBoth"));
  EXPECT_EQ(bmp.GetPixel(0, 0), 0xFF010203u) << "the resource folder overrides the embedded image";
  EXPECT_FALSE(bmp.LoadPNG("GuiTestMissing"));
  // The checks above are of the kind that lets the test go on after a failure, so the earlier
  // bundle is put back even then.
  HfcMacSetBundle(previous);
}

}  // namespace
