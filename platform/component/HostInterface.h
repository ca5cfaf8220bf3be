#pragma once
// The interfaces the standalone host and its hosted plug-in exchange through the 'Vinc' property:
// the host's (LEDs, displays, CPU cost, MIDI channel changes of the hardware controllers) and the
// plug-in's (controller events and the host's menu commands). Both sides are built by the same
// compiler, so the C++ layouts match.

#include <cstdint>

class CONSTANT_vintrovstinterface1 {
public:
  typedef int LED_ID;       // 0 to 44
  typedef int LED_STATE;    // 0 to 3
  typedef int LCD_ID;       // 1 to 8
  typedef int LCD_COLOR;    // the low three bits are sent
  typedef int LED_PT55_ID;  // sent as one byte
};

class IVINTROHOST_vintrovstinterface1 {
public:
  virtual void SetLed_vintrovstinterface1(int endpoint, CONSTANT_vintrovstinterface1::LED_ID led,
                                          CONSTANT_vintrovstinterface1::LED_STATE state, int value) = 0;
  virtual void SetLcd_vintrovstinterface1(int endpoint, CONSTANT_vintrovstinterface1::LCD_ID lcd,
                                          CONSTANT_vintrovstinterface1::LCD_COLOR colour, const char* text) = 0;
  virtual void SetLedPt55_vintrovstinterface1(int endpoint, CONSTANT_vintrovstinterface1::LED_PT55_ID led,
                                              CONSTANT_vintrovstinterface1::LED_STATE state, int value) = 0;
  virtual void GetCpuCost_vintrovstinterface1(bool* processing, double* load, bool* c, double* d, bool* e) = 0;
  virtual void SetCombiMIDIChannel_vintrovstinterface1(int channel) = 0;
  virtual ~IVINTROHOST_vintrovstinterface1() = default;
};

class IVINTROPLUGIN_vintrovstinterface1 {
public:
  virtual int GetCombiMIDIChannel_vintrovstinterface1(std::uint8_t* channel) = 0;
  virtual int ControllerConnected_vintrovstinterface1(int variant, std::uint32_t source) = 0;
  virtual int ControllerDisconnected_vintrovstinterface1(std::uint32_t source) = 0;
  virtual int OnControllerDelta_vintrovstinterface1(std::uint32_t source, int control, int delta) = 0;
  virtual int OnControllerValue_vintrovstinterface1(std::uint32_t source, int control, int value) = 0;
  virtual int OnControllerPad_vintrovstinterface1(std::uint32_t source, int pad, int flag, int value) = 0;
  virtual int OnControllerFunction7_vintrovstinterface1(std::uint32_t source, bool on, int value) = 0;
  virtual int OnControllerSwitch_vintrovstinterface1(std::uint32_t source, int sw, bool on) = 0;
  virtual int OnControllerFunction11_vintrovstinterface1(std::uint32_t source, int a, int b) = 0;
  virtual int OnControllerFunction6_vintrovstinterface1(std::uint32_t source, bool on, int value) = 0;
  virtual int HandleBankOpen_vintrovstinterface1() = 0;
  virtual int Reserved_vintrovstinterface1() = 0;  // never called by the host
  virtual int HandleBankSaveAs_vintrovstinterface1() = 0;
  virtual int HandlePresetImport_vintrovstinterface1() = 0;
  virtual int HandlePresetExport_vintrovstinterface1() = 0;
  virtual int SetKnobMode_vintrovstinterface1(int mode) = 0;
};

// Passed by address as the 'Vinc' property's data (the data is a pointer to this block, its size
// that of one pointer). The plug-in writes its interface into reply during the call.
struct VintroHandOver {
  IVINTROHOST_vintrovstinterface1* host;
  IVINTROPLUGIN_vintrovstinterface1* reply;
  std::uint32_t version;
};
inline constexpr std::uint32_t kVintroHandOverVersion = 0x00010005;
