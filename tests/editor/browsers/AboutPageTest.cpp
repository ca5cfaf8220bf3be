// The about page over the main window on the editor bench: its lines by the option boards and the
// Borvane libraries found in two bank lists of seeded short names, their places under the centred
// picture, the edition's picture, the click that ends it and the picture leaving the image cache
// with it.

#include <memory>

#include "SoundBrowserFixture.h"
#include "editor/browsers/AboutLayer.h"
#include "editor/controls/XEStaticText.h"
#include "model/ExBank.h"

namespace Z6200::test {
namespace {

constexpr const char* kProduct = "J7Editor";
constexpr const char* kVersion = "1.2.3";

struct Line {
  int y;  // relative to the picture
  std::string text;
};

class AboutPage : public SoundBrowserTest {
protected:
  // Bank lists whose short names are given; the first two entries of each are the synthesizer's
  // own banks and are never read as libraries.
  static std::unique_ptr<CExBankList> Banks(std::initializer_list<const char*> shortNames) {
    auto list = std::make_unique<CExBankList>();
    long id = 100;
    for (const char* name : shortNames) list->AddExBank(id++, name, "Library", 0);
    return list;
  }
  // Opened as the main window opens it.
  AboutLayer& OpenAbout(int pcmSet, int tessel, bool m256, bool fireWire, CExBankList* first, CExBankList* second) {
    CHfcWindow* window = editor.get();
    about.reset(static_cast<AboutLayer*>(
        NewAboutLayer(kProduct, kVersion, ePCMSET(pcmSet), tessel, m256, fireWire, first, second)));
    EXPECT_TRUE(about->Create(0, 0, window->GetWidth(), window->GetHeight(), window));
    about->Show(true);
    about->SetRedrawFlag(true);
    return *about;
  }
  void CloseAbout() {
    if (!about) return;
    about->GetParentWindow()->RemoveLayer(about.get(), false);
    about->Destroy();
    about.reset();
  }
  void TearDown() override {
    CloseAbout();
    SoundBrowserTest::TearDown();
  }
  std::vector<Line> Lines() {
    std::vector<Line> lines;
    std::vector<CHfcControl*> controls;
    about->GetControlVec(controls);
    const int left = about->PictureLeft(), top = about->PictureTop();
    for (CHfcControl* control : controls) {
      const tagHfcRect& r = control->GetControlRect();
      EXPECT_EQ(r.left - left, about->GetPicture()->m_width - AboutLayer::kTextRight);
      EXPECT_EQ(r.right - r.left, AboutLayer::kTextWidth);
      EXPECT_EQ(r.bottom - r.top, AboutLayer::kLineHeight);
      lines.push_back({r.top - top, static_cast<const char*>(control->GetPtrValue())});
    }
    return lines;
  }

  std::unique_ptr<AboutLayer> about;
};

bool operator==(const Line& a, const Line& b) { return a.y == b.y && a.text == b.text; }
void PrintTo(const Line& line, std::ostream* os) { *os << line.y << " \"" << line.text << "\""; }

TEST_F(AboutPage, ShowsTheVersionLineThenOneLinePerBoardAndTheLibrariesEach13Below) {
  const std::string version = std::string(kProduct) + " Ver. " + kVersion;
  // 3, 12 and 1 in mixed order over both lists; 99, a zero, a one-digit "Q" number and other names
  // are no libraries; the first two entries of a list never count.
  std::unique_ptr<CExBankList> first = Banks({"QF7 ", "QF8 ", "Q12 ", "QF3 ", "Q99 ", "RAM ", "QF0 "});
  std::unique_ptr<CExBankList> second = Banks({"ROM1", "ROM2", "QF1 ", "Q05 ", "QX4 ", "Q1"});
  std::unique_ptr<CExBankList> onlyOwn = Banks({"QF5 ", "QF6 "});
  struct Case {
    const char* what;
    int tessel;
    bool m256, fireWire;
    CExBankList *first, *second;
    std::vector<Line> lines;
  } cases[] = {
      {"nothing", 0, false, false, nullptr, nullptr, {{158, version}}},
      {"only the list's own banks", 0, false, false, onlyOwn.get(), nullptr, {{158, version}}},
      {"FireWire only", 0, false, true, nullptr, nullptr, {{158, version}, {171, "OPB-FW"}}},
      {"everything",
       2,
       true,
       true,
       first.get(),
       second.get(),
       {{158, version}, {171, "OPB-TESSEL"}, {184, "OPB-M256"}, {197, "OPB-FW"}, {210, "Borvane-PCM:  QF1 QF3 QF12"}}},
      {"libraries of the second list alone",
       0,
       false,
       false,
       nullptr,
       second.get(),
       {{158, version}, {171, "Borvane-PCM:  QF1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenAbout(0, c.tessel, c.m256, c.fireWire, c.first, c.second);
    EXPECT_EQ(Lines(), c.lines);
    CloseAbout();
  }
}

TEST_F(AboutPage, ThePictureIsTheEditionsCentredAndLeavesTheCacheWithThePage) {
  struct Case {
    int pcmSet;
    const char* image;
  } cases[] = {{0, AboutLayer::kStrAboutImage}, {1, "Image_About-Ovarel"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image);
    AboutLayer& page = OpenAbout(c.pcmSet, 0, false, false, nullptr, nullptr);
    EXPECT_EQ(page.GetImageName(), c.image);
    CHfcBmp* picture = ResourceManager::LoadImageFromCache(c.image);
    ASSERT_EQ(page.GetPicture(), picture);
    EXPECT_EQ(page.PictureLeft(), (814 - picture->m_width) / 2);
    EXPECT_EQ(page.PictureTop(), (600 - picture->m_height) / 2);
    // Marks the cached picture: a picture loaded afresh after the page closed does not carry it.
    auto* pixels = reinterpret_cast<std::uint32_t*>(picture->LockPixels());
    pixels[0] = 0x12345678u;
    picture->UnlockPixels();
    EXPECT_EQ(ResourceManager::LoadImageFromCache(c.image)->GetPixel(0, 0), 0x12345678u);
    CloseAbout();
    EXPECT_NE(ResourceManager::LoadImageFromCache(c.image)->GetPixel(0, 0), 0x12345678u);
  }
}

TEST_F(AboutPage, AnyLeftClickEndsIt) {
  struct Case {
    const char* where;
    int x, y;  // relative to the picture's corner
  } cases[] = {{"on the picture", 20, 20}, {"on a line", 400, 160}, {"beside the picture", -100, -50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    AboutLayer& page = OpenAbout(0, 1, true, true, nullptr, nullptr);
    Idle();
    EXPECT_FALSE(page.IsDone());
    const int x = page.PictureLeft() + c.x, y = page.PictureTop() + c.y;
    editor->OnHfcMouseLButtonDown(CHfcMouse::sm_pInstance, x, y, 0);
    editor->OnHfcMouseLButtonUp(CHfcMouse::sm_pInstance, x, y, 0);
    EXPECT_TRUE(page.IsDone());
    CloseAbout();
  }
}

}  // namespace
}  // namespace Z6200::test
