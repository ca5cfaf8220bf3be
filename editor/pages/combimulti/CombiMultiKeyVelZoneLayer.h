#pragma once
// The key and velocity zone page of a combination (target mode 0) or a multi setup (target mode 4):
// for each of the 16 timbres or tracks its key zone (top and bottom key, top and bottom slope) and
// its velocity zone, as numbers and as one zone-slope bar per timbre over a keyboard picture and a
// velocity scale.
//
// An edit from a field, a list or a bar never lets a zone's slopes overlap: a new top or bottom is
// pushed out by both slopes' widths, a new slope gets the widest width that still fits between the
// ends. The bars only follow the model. A note played while a key or velocity field is being typed
// into fills in the note number or velocity, unconfirmed.
//
// Main (GUI) thread only.

#include "editor/pages/combimulti/CombiMultiLayerBase.h"
#include "remote/synth/IRemoteSynth.h"

class Z62ZoneSlopeBar;

// The index of the table's width nearest to `width` among those that fit `limit` (the table
// ascending, 16 entries); a tie goes to the lower index, and 0 comes back when not even index 1's
// width fits.
int GetNearestIndex(const int table[16], int width, int limit);

class CombiMultiKeyVelZoneLayer : public CombiMultiLayerBase, private Z6200::IRemoteSynthMIDISink {
public:
  // A timbre's zone parameters from its id base.
  static constexpr int kTopKey = 0x38, kKeyTopSlope = 0x39, kKeyBottomSlope = 0x3A, kBottomKey = 0x3B;
  static constexpr int kTopVelocity = 0x3C, kVelTopSlope = 0x3D, kVelBottomSlope = 0x3E, kBottomVelocity = 0x3F;
  // The bars' own ids: + timbre.
  static constexpr int kKeyBarId = 0x20000, kVelocityBarId = 0x30000;
  static constexpr const char* kTimbreImage = "Container_KeyZone_Timbre";
  static constexpr const char* kKeyboardImage = "Image_Keyboard_Big";
  static constexpr const char* kVelocityScaleImage = "Image_VelocityScale";
  static constexpr int kBarX = 52, kKeyBarY = 102, kVelocityBarY = 293, kBarStep = 5;
  static constexpr int kKeyboardY = 183, kVelocityScaleY = 373;

  CombiMultiKeyVelZoneLayer(Z6200::IRemoteSynth* synth, Z6200::eMode mode, bool twoGroups);

  // The first parameter id of a timbre's block.
  virtual int GetParamIdBase(int timbre) = 0;

  Z62ZoneSlopeBar* GetKeyBar(int timbre) const;
  Z62ZoneSlopeBar* GetVelocityBar(int timbre) const;

  // MIDI from the synthesizer: note input while the page is shown.
  void OnRemoteSynthMIDIIn(Z6200::IRemoteSynth* synth, const void* data, unsigned length) override;
  // The editor's MIDI: note input, then the lights.
  void OnMidiIn(unsigned char status, unsigned char data1, unsigned char data2) override;

  bool OnCreate() override;
  bool OnDestroy() override;
  void OnPostDrawBackground(CHfcOffscreenContext* context) override;
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  void OnHfcCtrlPtrValueChanged(CHfcControl* control, void* value) override;
  void OnPostSynchronizeControlWithParam(CHfcControl* control, Z6200::ISection* section, int id) override;

  int GetNearestKeyIndex(int width, int limit) const;
  int GetNearestVelIndex(int width, int limit) const;

private:
  struct Zone;
  static const Zone* KeyZone();
  static const Zone* VelocityZone();

  void CreateKeyZoneControls();
  void CreateVelocityZoneControls();
  void CreateZoneRows(const Zone& zone, int firstRowY);
  Z62ZoneSlopeBar* CreateBar(int x, int y, int id, int minimum);
  void CreateTimbreNumbers(XEControlCreater* creater, XEControlContainer* container, int timbre);
  void ApplyKeyValueChange(int id, int value, bool fromList);
  void ApplyVelValueChange(int id, int value, bool fromList);
  void ApplyZoneValueChange(const Zone& zone, int id, int value, bool fromList);
  void FollowZone(const Zone& zone, Z62ZoneSlopeBar* bar, int base, int offset, int value);
  void OnNoteInput(unsigned char status, unsigned char data1, unsigned char data2);
  // Typed text: 1-127 as a number, anything else through the parameter's converter.
  int TypedZoneValue(int id, const char* text);

  Z62ZoneSlopeBar* m_keyBars[kTracks] = {};
  Z62ZoneSlopeBar* m_velocityBars[kTracks] = {};
};
