#pragma once
// What every tone-adjust control shares: the sub ids of a control's fields, the kinds and widgets
// of the assignment values of PCM and Tessel programs, the program parameters that absolute
// assignments replace, and the program values saved when the switches were last reset.

#include <cstdint>

#include "model/Mode.h"
#include "model/OscMode.h"

// The tone-adjust page's widget builders work on these editor classes; they are defined with the
// editor's pages, so the model never links the interface.
class CHfcControl;
class CTabPageLayer;
class XEControlCreater;

namespace Z6200 {

// Oscillator modes of a program that tone adjust tells apart.
inline constexpr int kOscModeDrums = 2;

// "[OSC1] MS/DKit Select" and "[OSC2] MS/DKit Select" of a PCM program; the oscillator's
// "MS Bank", "Min #" and "Max #" follow at + 1, + 2, + 3.
inline constexpr int kToneAdjustOsc1Select = 40;
inline constexpr int kToneAdjustOsc2Select = 60;

// Kinds of an assignment.
enum eToneAdjustAssignType : int {
  eToneAdjustAssignNone = 0,
  eToneAdjustAssignAbsolute = 1,
  eToneAdjustAssignRelative = 2,
  eToneAdjustAssignMeta = 3,
};

// The control a page builds for a value.
enum eToneAdjustValueWidget : int {
  eToneAdjustWidgetText = 0,
  eToneAdjustWidgetList = 1,
  eToneAdjustWidgetBar = 2,
  eToneAdjustWidgetSound = 3,
};

class CToneAdjustUtil {
public:
  // Controls 0-7 are the switches (assignment 3k, on/off 3k + 1, value 3k + 2), 8-15 the sliders
  // (assignment 24 + 2k, value 25 + 2k).
  static constexpr int kControlCount = 16;
  static constexpr int kSwitchCount = 8;
  static constexpr int kFirstSliderSubId = 24;
  static constexpr int kSubIdCount = 40;
  static const int sm_aiToneAdjustAssignSId[kControlCount];

  // The program value of each switch's absolute target when the switch was last reset. Shared
  // by every tone-adjust section and the program oscillator section; no lock (main thread, or the
  // MIDI read thread while it applies a change).
  static std::int16_t sm_asProgSwitchValueBuffer[kSwitchCount];

  // Any thread, for these and the rest.
  static int GetAssignSId(int index) { return sm_aiToneAdjustAssignSId[index]; }
  static int GetAssignIndexFromSubId(int subId) {
    return subId < kFirstSliderSubId ? subId / 3 : (subId - kFirstSliderSubId) / 2 + kSwitchCount;
  }
  static int GetValueSIdFromAssignSId(int subId) { return subId < kFirstSliderSubId ? subId + 2 : subId + 1; }
  static bool IsSwitchSubId(int subId) { return subId >= 0 && subId < kFirstSliderSubId; }

  static int GetAssignType(int value, int oscMode);
  static int GetAssignTypeForPCM(int value);
  static int GetAssignTypeForTessel(int value);
  // "Abs", "Rel", "Meta", "------".
  static const char* GetAssignTypeStr(int kind);

  // The assignment does nothing on this program type: "Off" and the "(N/A)" entries.
  static bool IsDisableParam(int value, int oscMode);
  // The multisample bank and bound assignments of a PCM program, which a switch carries while on.
  static bool IsMSMetaAssign(int value) { return value == 42 || value == 43 || value == 62 || value == 63; }
  // The target is an on/off parameter: the switch's on/off carries it.
  static bool IsTwoStateAssign(int value, int oscMode);

  static int GetValueWidgetType(int oscMode, int value);
  static int GetValueWidgetTypeForPCM(int value);
  static int GetValueWidgetTypeForTessel(int value);
  // Page position of a control's value.
  static int GetControlXPos(int index) { return index < kSwitchCount ? 239 : 591; }
  static int GetControlYPos(int index) { return (index % kSwitchCount) * 18 + 64; }

  // The program-edit parameter an absolute assignment replaces, -1 for none; and back (0 when the
  // id is no target).
  static int GetAbsoluteAssignTargetSysExPId(int value, int oscMode);
  static int GetAbsoluteAssignFromProgEditSysExPId(int id, int oscMode);

  // Whether id is an assignment of one of the tone-adjust blocks of a mode (0 combination,
  // 2 program, 4 multi).
  static bool IsToneAdjustAssignParameter(eMode mode, int id);

  // --- Widgets of the tone-adjust page (defined with the editor's pages) ---------------------------
  // The page's widgets show the timbre `shown` (control ids (high + shown) x 256 + sub id); rebuilds
  // all 16 slots bound to the timbre `next`, whose control ids then equal their parameter ids. Slots
  // without a control on the page are skipped, a missing switch skips only the switch.
  static void SetAllWidgetByTimbre(CTabPageLayer* page, int high, int shown, int next, int oscMode);
  // Replaces the control by an assignment selector bound to the id, at the control's place.
  static void SetAssginWidget(CTabPageLayer* page, XEControlCreater* factory, CHfcControl* control, int assignId);
  // Replaces the page's control (controlId, 0) by the value widget the assignment calls for, bound to
  // valueId (-1: the control id).
  static void SetValueWidgetByAssign(CTabPageLayer* page, int oscMode, int controlId, int assignValue, int valueId);
};

}  // namespace Z6200
