#pragma once
// The about page: over the dimmed editor window, the product's picture with the product name and
// version, the option boards the synthesizer has and the numbers of the Borvane sample libraries
// it holds. Any left click ends it; the main window then deletes it, and the picture leaves the
// image cache with it, so the large picture is held only while the page is open.
//
// Main (GUI) thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "editor/shell/ModalLayer.h"

class CHfcBmp;

namespace Z6200 {
class CExBankList;
enum ePCMSET : std::int32_t;
}  // namespace Z6200

class AboutLayer : public ModalLayer {
public:
  static const char* const kStrAboutImage;
  // The picture of the edition with the second sample set (PCM set 1).
  static const char* const kStrAboutImageOvarel;
  // Place of the text lines in the picture: right-aligned in a box this far from its right edge.
  static constexpr int kTextRight = 208;
  static constexpr int kTextWidth = 200;
  static constexpr int kLineHeight = 13;
  static constexpr int kFirstLineY = 158;
  static constexpr std::uint32_t kTextColour = 0xFF808080u;
  // Library numbers 0 to 98 can be shown.
  static constexpr int kLibrarySlots = 99;

  // Loads the picture; either list may be null (no banks).
  AboutLayer(const std::string& productName, const std::string& version, Z6200::ePCMSET pcmSet, int tesselBoards,
             bool m256Board, bool fireWireBoard, Z6200::CExBankList* firstList, Z6200::CExBankList* secondList);
  // Gives the picture back to the image cache.
  ~AboutLayer() override;

  // The text lines.
  bool OnCreate() override;
  // Wherever it lands, a click ends the page.
  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  // The dim fill, the picture centred, the lines.
  void OnRefresh() override;

  // The library numbers the bank lists' short names give, in increasing order, each once.
  static std::vector<int> LibraryNumbers(Z6200::CExBankList* firstList, int firstCount, Z6200::CExBankList* secondList,
                                         int secondCount);
  // "Borvane-PCM: " and " QF<n>" for each number; empty for none.
  static std::string LibraryLine(const std::vector<int>& numbers);
  // The library number of one short name, -1 when it names none.
  static int LibraryNumber(const char* shortName);

  const std::string& GetImageName() const { return m_imageName; }
  CHfcBmp* GetPicture() const { return m_pPicture; }
  // The picture's top-left corner on the layer.
  int PictureLeft() const;
  int PictureTop() const;

private:
  std::string m_productName;
  std::string m_version;
  std::string m_imageName;
  CHfcBmp* m_pPicture = nullptr;  // owned by the image cache
  int m_nTesselBoards;
  bool m_bM256;
  bool m_bFireWire;
  Z6200::CExBankList* m_pFirstList;   // not owned
  Z6200::CExBankList* m_pSecondList;  // not owned
  int m_nFirstBanks = 0;
  int m_nSecondBanks = 0;
};
