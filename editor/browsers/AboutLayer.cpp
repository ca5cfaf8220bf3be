// The about page.

#include "editor/browsers/AboutLayer.h"

#include <cctype>
#include <cstdio>

#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEStaticText.h"
#include "editor/base/FontManager.h"
#include "editor/base/ResourceManager.h"
#include "gui/CHfcBmp.h"
#include "gui/CHfcOffscreenContext.h"
#include "model/ExBank.h"

namespace {

// The label of a library; its first letters are what a bank's short name starts with.
constexpr const char* kLibraryLabelFormat = "QF%d";
// The list's own sample banks come first.
constexpr int kFirstLibraryBank = 2;
// The layout the lines are placed for when the picture cannot be loaded.
constexpr int kNominalWidth = 480;
constexpr int kNominalHeight = 300;

// The cast matters: isdigit is undefined for negative values, which a plain char can hold.
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

const char* const AboutLayer::kStrAboutImage = "Image_About";
const char* const AboutLayer::kStrAboutImageOvarel = "Image_About-Ovarel";

AboutLayer::AboutLayer(const std::string& productName, const std::string& version, Z6200::ePCMSET pcmSet,
                       int tesselBoards, bool m256Board, bool fireWireBoard, Z6200::CExBankList* firstList,
                       Z6200::CExBankList* secondList)
    : m_productName(productName),
      m_version(version),
      m_imageName(pcmSet == 1 ? kStrAboutImageOvarel : kStrAboutImage),
      m_nTesselBoards(tesselBoards),
      m_bM256(m256Board),
      m_bFireWire(fireWireBoard),
      m_pFirstList(firstList),
      m_pSecondList(secondList) {
  // Borrowed from the image cache and possibly null; every use of the picture's size falls back to
  // the nominal layout then.
  m_pPicture = ResourceManager::LoadImageFromCache(m_imageName);
  // The bank counts are taken once, here, and OnCreate scans only that far.
  if (m_pFirstList) m_nFirstBanks = m_pFirstList->GetNumOfBanks();
  if (m_pSecondList) m_nSecondBanks = m_pSecondList->GetNumOfBanks();
}

AboutLayer::~AboutLayer() {
  // Lines still held when the page is deleted without Destroy.
  RemoveAllControls(true);
  // The cache may already be gone, and its images with it; then there is nothing to unload.
  if (m_pPicture)
    if (ResourceManager* cache = ResourceManager::GetInstance()) cache->UnloadImage(m_imageName);
}

// Centres the picture: without one, a page 800 wide gives (800 - 480) / 2 = 160. A picture wider
// than the page gives a negative left edge.
int AboutLayer::PictureLeft() const { return (GetWidth() - (m_pPicture ? m_pPicture->m_width : kNominalWidth)) / 2; }

int AboutLayer::PictureTop() const { return (GetHeight() - (m_pPicture ? m_pPicture->m_height : kNominalHeight)) / 2; }

// Reads a library number from the first three characters of a bank's short name: "QF1" to "QF9"
// give 1 to 9, "Q10" to "Q98" give 10 to 98, and anything else gives -1. Two digits replace the F,
// yet LibraryLine shows "Q12" as "QF12".
int AboutLayer::LibraryNumber(const char* shortName) {
  if (!shortName) return -1;
  // The letters the label starts with: "QF".
  const char prefix[2] = {kLibraryLabelFormat[0], kLibraryLabelFormat[1]};
  const char c0 = shortName[0];
  // Each character is read only if the one before it is not the terminator, so names shorter than
  // three characters are never read past their end.
  const char c1 = c0 ? shortName[1] : '\0';
  const char c2 = c1 ? shortName[2] : '\0';
  if (c0 != prefix[0]) return -1;
  if (c1 == prefix[1] && c2 >= '1' && c2 <= '9') return c2 - '0';
  if (IsDigit(c1) && IsDigit(c2)) {
    const int number = (c1 - '0') * 10 + (c2 - '0');
    // Turns away "Q05", since single digits are written with the F, and "Q99".
    if (number >= 10 && number <= 98) return number;
  }
  return -1;
}

std::vector<int> AboutLayer::LibraryNumbers(Z6200::CExBankList* firstList, int firstCount,
                                            Z6200::CExBankList* secondList, int secondCount) {
  // One flag per number merges both lists: a library with several banks, or one in both lists, is
  // named once, and the result comes out in ascending order.
  bool found[kLibrarySlots] = {};
  auto scan = [&](Z6200::CExBankList* list, int count) {
    if (!list) return;
    for (int i = kFirstLibraryBank; i < count; ++i) {
      const int number = LibraryNumber(list->GetBankShortNameFromIndex(i));
      // The bounds test also drops the -1 of banks that belong to no library.
      if (number >= 0 && number < kLibrarySlots) found[number] = true;
    }
  };
  scan(firstList, firstCount);
  scan(secondList, secondCount);
  std::vector<int> numbers;
  for (int n = 0; n < kLibrarySlots; ++n)
    if (found[n]) numbers.push_back(n);
  return numbers;
}

std::string AboutLayer::LibraryLine(const std::vector<int>& numbers) {
  if (numbers.empty()) return {};
  std::string line = "Borvane-PCM: ";
  for (int n : numbers) {
    // Room enough for any int: two letters, at most eleven characters of number and the
    // terminator.
    char label[16];
    std::snprintf(label, sizeof label, kLibraryLabelFormat, n);
    line += " ";
    line += label;
  }
  return line;
}

bool AboutLayer::OnCreate() {
  // The product line is always there; the boards and libraries add lines only when present, so the
  // block of text has no gaps.
  std::vector<std::string> lines{m_productName + " Ver. " + m_version};
  if (m_nTesselBoards > 0) lines.push_back("OPB-TESSEL");
  if (m_bM256) lines.push_back("OPB-M256");
  if (m_bFireWire) lines.push_back("OPB-FW");
  const std::string libraries = LibraryLine(LibraryNumbers(m_pFirstList, m_nFirstBanks, m_pSecondList, m_nSecondBanks));
  if (!libraries.empty()) lines.push_back(libraries);

  XEControlCreater factory(m_pPicture, PictureLeft(), PictureTop());
  // Counted from the picture's left edge and not the page's, as the factory is given the picture's
  // position.
  const int x = (m_pPicture ? m_pPicture->m_width : kNominalWidth) - kTextRight;
  int y = kFirstLineY;
  for (const std::string& line : lines) {
    XEStaticText* text = factory.CreateStaticText(x, y, kTextWidth, kLineHeight, line, FontManager::FontName_HelvB11,
                                                  kTextColour, 2, 0, -1);
    // Without the font the line is left out, and the next one takes its place.
    if (!text) continue;
    AddControl(text, false);
    text->Show(true);
    // Reached only for a line that was really made, which is what closes the gap after a skipped
    // one.
    y += kLineHeight;
  }
  return true;
}

bool AboutLayer::OnDestroy() {
  // The lines are the page's own: destroyed and deleted before the layer lets go of its controls.
  RemoveAllControls(true);
  return ModalLayer::OnDestroy();
}

// A click anywhere on the page ends it; the position is ignored.
bool AboutLayer::OnHfcMouseLButtonDown(CHfcMouse*, int, int, int) {
  SetDone(true);
  return true;
}

// Paints from back to front in the back buffer: dimmed ground, picture, then text. Only the
// finished frame goes to the window.
void AboutLayer::OnRefresh() {
  CHfcOffscreenContext* backBuffer = GetBackBuffer();
  if (!backBuffer) return;
  const int width = GetWidth();
  const int height = GetHeight();
  // Clearing first keeps the dim fill from building on what the last refresh left in the buffer.
  backBuffer->ClearRect(0, 0, width, height);
  backBuffer->SetBrushColor(kDimColor);
  backBuffer->FillRect(0, 0, width, height);
  if (m_pPicture)
    backBuffer->CopyBmp(PictureLeft(), PictureTop(), m_pPicture->m_width, m_pPicture->m_height, m_pPicture, 0, 0);
  // The text lines are redrawn after the picture, which would otherwise cover them.
  for (int i = 0; i < GetControlCount(); ++i) GetControl(i)->Update(true, false);
  CopyToWindow(false);
}
