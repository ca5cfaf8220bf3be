#pragma once
// The base of every page of the editor: a layer whose controls are bound to synthesizer parameters.
// Each bound control is linked to one {section, parameter id}; a user's edit is written to the
// section at once, and every change the model reports is queued and, on the page's next idle,
// refreshes every control bound to that parameter (value, range, enabled and visible state, text,
// drop-down contents) and the page's graph managers. A page that was hidden catches up when shown.
//
// The page registers itself with a section once for all its bindings there: the registration is
// counted, made with the first binding (or explicit link) and withdrawn when the last one goes, so
// that unlinking one control never silences the others bound to the same section.
//
// Main (GUI) thread only; the model may post notifications from any thread (see the event queue).

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "editor/shell/XELayerBase.h"
#include "editor/shell/XERemoteSynthEventHandler.h"
#include "model/ParamDesc.h"

class CHfcControl;
class XEControlContainer;
class XEDropdownList;
class XEKnob;
class EnvelopeGraphManager;
class KeyTrkGraphManager;
class VeloZoneGraphManager;
class XYSetupGraphManager;
class FxRoutingGraphManager;

// A binding: a control's section and parameter id. {null, -1} answers a lookup without one.
struct SParamIdInfo {
  Z6200::ISection* section = nullptr;
  int paramId = -1;
  // Only -1 is "no parameter": negative ids (the editor's setup parameters) are ordinary.
  bool Counts() const { return section != nullptr && paramId != -1; }
  bool operator==(const SParamIdInfo&) const = default;
};

// The ids of one bound control, as read back from its binding key.
struct ControlId {
  int id;
  int secondId;
  bool operator==(const ControlId&) const = default;
};

class XESynthLayer : public XELayerBase, public XERemoteSynthEventHandler {
public:
  // No target mode yet.
  static constexpr Z6200::eMode kNoTargetMode = Z6200::eMode(255);
  // A control's label is registered under the control's id plus this, second id 0.
  static constexpr int kLabelIdOffset = 0x26D00;

  explicit XESynthLayer(Z6200::IRemoteSynth* synth);
  // Withdraws whatever registrations are left; deletes the containers and managers still held. The
  // controls belong to the layer's owner.
  ~XESynthLayer() override;

  Z6200::IRemoteSynth* GetRemoteSynth() const { return m_pSynth; }

  // --- Parameters by {mode, id}; none needs a binding ----------------------------------------
  // Modes 0-4: the edit buffer's child section holding the id; 6 and 8-11: the global, drum-kit,
  // formant-motion, external-control and setup sections when they hold it; otherwise null.
  Z6200::ISection* GetParamSection(Z6200::eMode mode, int id);
  bool GetParamDesc(Z6200::PARAMDESC* out, Z6200::eMode mode, int id);
  // -1 without a section.
  int GetParamValue(Z6200::eMode mode, int id);
  std::string GetParamString(Z6200::eMode mode, int id);
  // Written as the section's plain put (every flag, change source the editor); nothing without a
  // section.
  void PutParamValue(Z6200::eMode mode, int id, int value);
  void PutParamString(Z6200::eMode mode, int id, const std::string& text);

  // --- Binding ---------------------------------------------------------------------------------
  bool LinkControlWithParam(CHfcControl* control, Z6200::eMode mode, int id);
  // False for a null control or section, and when the page was already registered with the section.
  // A drop-down list is filled from the parameter's description.
  bool LinkControlWithParam(CHfcControl* control, Z6200::ISection* section, int id);
  void UnlinkControlWithParam(CHfcControl* control);
  // Nothing for a null control or when no section holds the parameter.
  void RelinkControlWithParam(CHfcControl* control, Z6200::eMode mode, int id);
  // Every binding goes, its control on the page or not.
  void UnlinkAllControlsWithParam();
  SParamIdInfo GetParameterIdByControlId(int id, int secondId) const;
  SParamIdInfo GetParameterIdByControl(CHfcControl* control) const;
  // In key order, every control bound to exactly that section and id.
  void GetCtrlIdListByParamId(std::vector<ControlId>& out, const SParamIdInfo& info) const;
  // A binding without registration with the section, and its removal.
  void AssociateCtrlIdWithParamId(std::int64_t key, SParamIdInfo& info);
  void UnassociateCtrlIdWithParamId(std::int64_t key);
  // A registration with the section without a binding; each counts like one binding.
  bool LinkWithParameter(Z6200::eMode mode, int id);
  bool LinkWithParameter(Z6200::ISection* section, int id);
  // Takes back one registration made by LinkWithParameter; false for null or a section the page
  // holds none with.
  bool UnlinkWithParameter(Z6200::ISection* section);
  // Whether the page is registered with the section now.
  bool IsLinkedWithSection(Z6200::ISection* section) const { return m_sectionRefs.count(section) != 0; }

  // --- Refresh ---------------------------------------------------------------------------------
  // By the control's binding when it counts.
  void SynchronizeControlWithParam(CHfcControl* control, bool full);
  // One control from one parameter: enabled and hidden state (full), range, value and text, the
  // graph managers, then OnPostSynchronizeControlWithParam.
  virtual void SynchronizeControlWithParam(CHfcControl* control, Z6200::ISection* section, int id, bool full);
  virtual void OnPostSynchronizeControlWithParam(CHfcControl*, Z6200::ISection*, int) {}
  // Every binding whose control is on the page; the section does not narrow the set.
  void SynchronizeAllControlWithParam(Z6200::ISection* section, bool full);
  // One item per value from minimum to maximum (item k stands for minimum + k), both texts of each.
  virtual void InitDropdownList(XEDropdownList* list, Z6200::PARAMDESC* desc);
  // The value of typed text: a number where the parameter takes one (flags 0x100 and 0x200), else the
  // converter's parsing.
  static int TypedValue(const Z6200::PARAMDESC& desc, const char* text);

  // --- Containers, managers and mode -------------------------------------------------------------
  // The page owns what it is given.
  void AddContainer(XEControlContainer* container);
  XEControlContainer* GetContainerByIndex(int index) const;
  int GetContainerCount() const { return static_cast<int>(m_containers.size()); }
  // Container i active, all others inactive (an index outside makes all inactive); asks for a redraw.
  void SetActiveContainerIndex(int index);
  int GetActiveContainerIndex() const;
  void AddEnvelopeGraphManager(EnvelopeGraphManager* manager);
  void AddKeyTrkGraphManager(KeyTrkGraphManager* manager);
  void AddVeloZoneGraphManager(VeloZoneGraphManager* manager);
  void AddXYSetupGraphManager(XYSetupGraphManager* manager);
  void AddFxRoutingGraphManager(FxRoutingGraphManager* manager);
  virtual Z6200::eMode GetTargetMode() const { return m_eTargetMode; }
  virtual void SetTargetMode(Z6200::eMode mode) { m_eTargetMode = mode; }

  // --- Layer ---------------------------------------------------------------------------------------
  // Registers with the remote synthesizer.
  bool OnCreate() override;
  // Withdraws every registration, drops the bindings, deletes containers and managers.
  bool OnDestroy() override;
  // A page that missed a reinitialisation while hidden repaints completely; every bound control is
  // re-synchronised in full before the layer shows.
  bool Show(bool redraw) override;
  void OnIdle(unsigned long elapsedMs) override;
  // The base's repaint, with the plain background drawing.
  void OnRefresh() override;
  void OnPostDrawBackground(CHfcOffscreenContext*) override {}

  // --- User edits --------------------------------------------------------------------------------
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  void OnHfcCtrlPtrValueChanged(CHfcControl* control, void* value) override;
  // Uncommitted typed text gives way to the parameter's value.
  void OnHfcCtrlKeyLostFocus(CHfcControl* control) override;

  // --- Replays -----------------------------------------------------------------------------------
  void OnIdleRemoteSynthBankListChanged(Z6200::IRemoteSynth*, Z6200::eMode, const Z6200::SOUNDINDEX&) override;
  void OnIdleRemoteSynthAuditionStateChanged(Z6200::IRemoteSynth*, bool) override;
  void OnIdleSectionReinitialized(Z6200::ISection* section) override;
  void OnIdleSectionParamPropsChanged(Z6200::ISection* section, int id) override;
  void OnIdleSectionParamChanged(Z6200::ISection* section, int id) override;

  const std::vector<Z6200::ISection*>& GetSectionsReinitializedWhileHidden() const { return m_hiddenReinit; }

protected:
  // The text a refresh shows for a value: the first of the converter's pair (sound selectors named).
  std::string FormatValueText(CHfcControl* control, const Z6200::PARAMDESC& desc, int value);
  // The knob's value display sized for the longest text of the parameter's range.
  void LayoutKnob(XEKnob* knob, const Z6200::PARAMDESC& desc);
  void RefreshGraphManagers(CHfcControl* control, int id);

  Z6200::IRemoteSynth* m_pSynth;
  Z6200::eMode m_eTargetMode = kNoTargetMode;
  std::vector<EnvelopeGraphManager*> m_envelopeManagers;
  std::vector<XEControlContainer*> m_containers;
  std::vector<KeyTrkGraphManager*> m_keyTrkManagers;
  std::vector<VeloZoneGraphManager*> m_veloZoneManagers;
  std::vector<XYSetupGraphManager*> m_xySetupManagers;
  std::vector<FxRoutingGraphManager*> m_fxRoutingManagers;

private:
  struct Binding {
    SParamIdInfo info;
    bool registered;  // holds one of the page's registrations with its section
  };
  // One more registration with the section: true when it is the first and the section took the sink.
  bool AcquireSection(Z6200::ISection* section);
  // One fewer: the sink leaves the section with the last.
  void ReleaseSection(Z6200::ISection* section);
  void EraseBinding(std::map<std::int64_t, Binding>::iterator it);
  void WithdrawAllSections();
  void DeleteContainersAndManagers();

  std::map<std::int64_t, Binding> m_bindings;
  std::map<Z6200::ISection*, int> m_sectionRefs;
  std::vector<Z6200::ISection*> m_hiddenReinit;  // never emptied: every later Show repaints
  bool m_bSynthAdvised = false;
};
