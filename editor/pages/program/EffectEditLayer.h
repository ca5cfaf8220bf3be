#pragma once
// The editor of one effect slot: every control is laid out at run time from the description rows of
// the effect type the slot holds, so one page serves every type. The owner (an effect page) builds
// one per slot in its own target mode and asks for a rebuild; a new effect type (the slot's section
// reinitialised) and the end of an audition ask for another. A rebuild runs on the next idle.
//
// Slots: 0 to 4 insert effects 1 to 5, 5 and 6 master effects 1 and 2, 7 the total effect. A slot
// that follows a double-size effect (insert effects 2 to 5 and master effect 2) stays empty while
// that effect is chosen.
//
// Main (GUI) thread only; the lock keeps a rebuild request from slipping between the flag being
// read and cleared.

#include "editor/shell/EditTabPageLayerBase.h"
#include "platform/CHfcCriticalSection.h"

class XEControlCreater;

class EffectEditLayer : public EditTabPageLayerBase {
public:
  static constexpr int kSlotCount = 8;
  // Effect types from here on take two slots.
  static constexpr int kFirstDoubleSizeType = 154;
  static constexpr const char* kBackgroundImage = "Background_SubTab";
  static constexpr const char* kBoxImage = "Container_SubTab_Base";
  // Layout grid: columns 196 apart from x 15, lines 20 high, values 83 right of their names.
  static constexpr int kFirstColumnX = 15;
  static constexpr int kColumnWidth = 196;
  static constexpr int kLineHeight = 20;
  static constexpr int kValueX = 83;

  EffectEditLayer(Z6200::IRemoteSynth* synth, Z6200::eMode mode, int slot);

  // The page with its own background, not yet on a window (the owner's strip places it); advised
  // to the slot's section when there is one.
  bool Create();
  // The slot's effect section in the target mode; null without an edit buffer or for a slot
  // outside 0 to 7.
  Z6200::ISection* GetFXSection(int slot);
  // The effect-type parameter of effect number 1 to 8 (1-5 insert, 6-7 master, 8 total) in the
  // target mode; 0 in modes without effects.
  int GetFXTypeParamId(int number);
  int GetSlot() const { return m_slot; }

  // The controls are built again on the next idle.
  void RequestRebuild();
  bool IsRebuildRequested();

  bool OnDestroy() override;
  void OnRefresh() override;
  void OnIdleSectionReinitialized(Z6200::ISection* section) override;
  // Reaches the page directly, not through its queue: an audition's end rebuilds.
  void OnRemoteSynthAuditionStateChanged(Z6200::IRemoteSynth* synth, bool auditioning) override;

private:
  // False when the preceding slot holds a double-size effect.
  bool ShowsControls();
  void LayoutRows(Z6200::ISection* section, XEControlCreater& creater);

  int m_slot;
  CHfcCriticalSection m_lock;
  bool m_rebuild = false;
};
