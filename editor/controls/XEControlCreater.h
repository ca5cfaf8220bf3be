#pragma once
// The factory through which pages, browsers and the main window build the editor's controls: it
// picks the skins, fonts, colours, sizes and behaviour switches of each kind of control so that
// all pages look alike, fills the control's creation record and creates it. Positions are
// relative to the factory's origin; the caller owns the returned control and adds it to a layer.
//
// An operation whose control needs an image or a font that the cache cannot give (or arguments
// that select none) builds nothing and returns null; images and fonts that are only handed on to
// the control may be missing, and the control's own Create then decides.
//
// Main (GUI) thread only.

#include <string>

class CHfcBmp;
class CHfcCtrlCharEditText;
class CHfcCtrlHorizontalSlideSwitch;
class CHfcCtrlSlideSwitch;
class CHfcCtrlSwitch;
class CHfcCtrlTextSwitch;
class CMMPCtrlFlash;
class CMMPCtrlList;
class CMMPCtrlScrollBar;
class CXBCtrlHorizontalValueBar;
class XEDropdownList;
class XEDropdownListSwitch;
class XEKnob;
class XESoundSelector;
class XEStaticBmp;
class XEStaticText;
class Z62ZoneSlopeBar;
struct tagHfcBmpFontInfo;
class CXBCtrlEnvelopeGraph;
class CXBCtrlFilterGraph;
class CXBCtrlFxRoutingGraph;
class CXBCtrlKeyTrkGraph;
class CXBCtrlTG01FilterGraph;
class CXBCtrlTesselFilterAGraph;
class CXBCtrlTesselFilterBGraph;
class CXBCtrlVeloZoneGraph;
class CXBCtrlXYSetupGraph;

class XEControlCreater {
public:
  // The disabled alpha factor the factory gives its controls.
  static constexpr float kDisabledAlpha = 0.35f;

  XEControlCreater(CHfcBmp* background, int originX, int originY)
      : m_pBackground(background), m_iOriginX(originX), m_iOriginY(originY) {}
  virtual ~XEControlCreater() = default;
  XEControlCreater(const XEControlCreater&) = default;
  XEControlCreater& operator=(const XEControlCreater&) = default;

  CHfcBmp* GetBackground() const { return m_pBackground; }
  int GetOriginX() const { return m_iOriginX; }
  int GetOriginY() const { return m_iOriginY; }

  // --- Text ---------------------------------------------------------------------------------------
  // h 0 lets the label take the font's cell height. Alignments: 0 left/top, 1 centre, 2 right/bottom.
  XEStaticText* CreateStaticText(int x, int y, int w, int h, const std::string& text, tagHfcBmpFontInfo* font,
                                 unsigned int colour, int hAlign, int vAlign, int id);
  // Null when the font cache holds no font of that name.
  XEStaticText* CreateStaticText(int x, int y, int w, int h, const std::string& text, const char* fontName,
                                 unsigned int colour, int hAlign, int vAlign, int id);
  // kind 0-6 picks the font and colour; null for other kinds (they have no font).
  XEStaticText* CreateLabel(int x, int y, const std::string& text, int w, int h, int kind, int hAlign, int vAlign,
                            int id);
  // Only the sizes with an edit skin (23, 37, 40, 48, 53, 70, 96, 114, 154 x 13 and 164 x 16).
  CHfcCtrlCharEditText* CreateTextEdit(int x, int y, int w, int h, int maxChars, int id, bool readOnly, int align);
  // Right-aligned, the length chosen by size.
  CHfcCtrlCharEditText* CreateTextEdit(int x, int y, int w, int h, int id, bool readOnly);

  // --- Switches --------------------------------------------------------------------------------
  CHfcCtrlSwitch* CreateSwitch(int x, int y, int id, int secondId);
  CHfcCtrlSwitch* CreateCheckBox(int x, int y, int id, int secondId);
  CHfcCtrlSwitch* CreateSwitch(int x, int y, const std::string& skin, int states, int id, int secondId);
  CHfcCtrlTextSwitch* CreateTextSwitch(int x, int y, const std::string& skin, int states, unsigned int colour, int id,
                                       int yOffset);
  // A font name the cache does not hold leaves the label without a font.
  CHfcCtrlTextSwitch* CreateTextSwitch(int x, int y, const std::string& skin, int states, const std::string& fontName,
                                       unsigned int colour, int id, int xOffset, int yOffset, int hAlign);
  CHfcCtrlSlideSwitch* CreateSlideSwitch(int x, int y, const std::string& skin, int positions, int id);
  CHfcCtrlHorizontalSlideSwitch* CreateHorizontalSlideSwitch(int x, int y, const std::string& skin, int positions,
                                                             int id);
  // Styles 0-14; any other style gives a list that is not created.
  XEDropdownList* CreateDropdownList(int x, int y, int style, int id);
  // type 0 blue, 1 red, 2 parameter browser; at (x, y) without the origin.
  XEDropdownListSwitch* CreateDropdownListSwitch(int x, int y, int type, int hAlign, int id);

  // --- Knob, bars and indicators -------------------------------------------------------------
  // `reserved` is not read. Keeps the control base's disabled fade.
  XEKnob* CreateKnob(int x, int y, int min, int max, int originValue, bool reserved, int textLength, int id);
  // Width 96.
  CXBCtrlHorizontalValueBar* CreateHorizontalValueBar(int x, int y, int min, int max, int originValue, int id,
                                                      bool minImage);
  CXBCtrlHorizontalValueBar* CreateHorizontalValueBar(int x, int y, int w, int min, int max, int originValue, int id,
                                                      bool minImage);
  // width 0 keeps the bitmaps' widths.
  Z62ZoneSlopeBar* CreateZoneSlopeBar(int x, int y, int id, int width);
  // index 0-15 (the channel); keeps the control base's disabled fade.
  CMMPCtrlFlash* CreateMIDIIndicator(int x, int y, int index, int id, bool alternate);

  // --- Selectors, pictures and lists -----------------------------------------------------------
  // Styles 0-13.
  XESoundSelector* CreateSoundSelector(int x, int y, int kind, int style, int id, int secondId);
  // w or h 0 takes the image's.
  XEStaticBmp* CreateStaticBmp(int x, int y, int w, int h, const std::string& imageName, int id);
  // orientation 0 horizontal (type 0 only), 1 vertical; type 0 blue, 1 red, 2 parameter browser.
  // At (x, y) without the origin.
  CMMPCtrlScrollBar* CreateScrollBar(int x, int y, int length, int orientation, int type, int id);
  // type 0 blue, 1 red, 2 parameter browser selection colour. At (x, y) without the origin.
  CMMPCtrlList* CreateListControl(int x, int y, int w, int h, int type, int columns, int rows, bool columnMajor,
                                  int id);

  // --- Graphs -------------------------------------------------------------------------------------
  // Null when the key-track image is missing: its size is the graph's.
  CXBCtrlKeyTrkGraph* CreateKeyTrkGraph(int x, int y, int mode, int id);
  CXBCtrlVeloZoneGraph* CreateVeloZoneGraph(int x, int y, int id);
  CXBCtrlXYSetupGraph* CreateXYSetupGraph(int x, int y, int id);
  // type 0 the program's sources, 1 and 2 the timbres'; any other type draws no sources.
  CXBCtrlFxRoutingGraph* CreateFxRoutingGraph(int x, int y, int width, int type, int id);
  // kind 0 pitch, 1 filter, 2 amplifier, 3 analog-modelling amplifier; other kinds fail to create.
  CXBCtrlEnvelopeGraph* CreateEnvelopeGraph(int x, int y, int kind, int id);
  CXBCtrlEnvelopeGraph* CreateMiniEnvelopeGraph(int x, int y, int kind, int id);
  CXBCtrlTG01FilterGraph* CreateTG01FilterGraph(int x, int y, unsigned int colour, int id);
  CXBCtrlTesselFilterAGraph* CreateTesselFilterAGraph(int x, int y, int id);
  CXBCtrlTesselFilterBGraph* CreateTesselFilterBGraph(int x, int y, int id);
  CXBCtrlFilterGraph* CreateMiniFilterGraph(int x, int y, int id);
  CXBCtrlTG01FilterGraph* CreateMiniTG01FilterGraph(int x, int y, int id);
  CXBCtrlTesselFilterAGraph* CreateMiniTesselFilterAGraph(int x, int y, int id);
  CXBCtrlTesselFilterBGraph* CreateMiniTesselFilterBGraph(int x, int y, int id);

private:
  CHfcBmp* m_pBackground = nullptr;
  int m_iOriginX = 0;
  int m_iOriginY = 0;
};
