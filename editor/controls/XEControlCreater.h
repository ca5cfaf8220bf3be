#pragma once
// The factory through which pages, browsers and the main window build the editor's controls: it
// picks the skins, fonts, colours, sizes and behaviour switches of each kind of control so that
// all pages look alike, fills the control's creation record and creates it. Positions are
// relative to the factory's origin; the caller owns the returned control and adds it to a layer.
//
// Main (GUI) thread only.

class CHfcBmp;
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
