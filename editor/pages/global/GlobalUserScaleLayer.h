#pragma once
// The user tunings: sixteen octave scales (a detune in cents for each note of an octave) and one
// all-notes scale (a detune for each of the 128 notes), both edited on a picture of one octave of
// keys with a number field on every key. A list chooses which octave scale the upper keyboard
// edits and the octave selector which octave of the all-notes scale the lower one edits; choosing
// changes no parameter, it rebinds the twelve fields. Octave 10 has only eight notes: the last four
// fields are hidden and the keyboard shows eight keys. The page carries the dump switch. Target
// mode 6.
//
// Main (GUI) thread only.

#include "editor/pages/global/GlobalPageLayerBase.h"

class CHfcBmp;
class XEControlContainer;
class XEControlCreater;

class GlobalUserScaleLayer : public GlobalPageLayerBase {
public:
  static constexpr int kScaleListId = 0x100001;
  static constexpr int kOctaveSelectorId = 0x100002;
  // Note label k of the octave-scale and of the all-notes keyboard.
  static constexpr int kScaleLabelId = 0x110000;
  static constexpr int kAllNotesLabelId = 0x120000;
  // Field k of each keyboard has its first parameter's id; scale s, note k is 0x81000000 + 12s + k,
  // note n of the all-notes scale 0x81000100 + n.
  static constexpr int kScaleFirstId = static_cast<int>(0x81000000u);
  static constexpr int kAllNotesFirstId = static_cast<int>(0x81000100u);
  static constexpr int kScaleCount = 16;
  static constexpr int kKeys = 12;
  static constexpr const char* kOctaveImage = "Container_UserScale_Octave";
  static constexpr const char* kOctave10Image = "Container_UserScale_Octave10";

  explicit GlobalUserScaleLayer(Z6200::IRemoteSynth* synth);

  bool OnCreate() override;
  // The scale list and the octave selector rebind the fields; every other control goes to the base.
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  // A scale number typed into the list chooses that scale (clamped to the list); typed detunes go
  // to the fields' parameters.
  void OnHfcCtrlPtrValueChanged(CHfcControl* control, void* value) override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;

  // The all-notes keyboard picture, whose image follows the octave.
  const XEControlContainer* GetAllNotesKeyboard() const { return mAllNotesKeyboard; }

private:
  void CreateUserOctaveControls();
  void CreateAllNotesControls();
  // The twelve labels and fields of one keyboard; the factory's origin is the keyboard's corner.
  void CreateOctaveEdit(XEControlCreater& factory, int firstId);
  void OnUserOctaveChanged(int scale);
  void OnAllNotesOctaveChanged(int octave);

  XEControlContainer* mAllNotesKeyboard = nullptr;  // the page's
  CHfcBmp* mOctaveImage = nullptr;                  // the image cache's
  CHfcBmp* mOctave10Image = nullptr;                // the image cache's
};
