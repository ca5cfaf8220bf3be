#pragma once
// The base of every Plexa module sub-page: a form page that also
// - names the 32 real-time parameters of its module's generated effect (GE) in two columns of 16
//   labels beside the form's rows (a page made for module -1 has none);
// - fills the pop-ups of the eight performance real-time groups itself: a group's type list greys
//   out "PE" while another group already holds it with its only assign (the time signature), and a
//   group's assign list names the assigns of the group's type;
// - makes a switch press toggle its parameter (the release writes nothing), and after every edit,
//   typed ones included, lets the Plexa edit buffer repair the values that depend on the edited one.
// The mode classes answer where the Plexa blocks of their sound mode lie.
//
// Main (GUI) thread only.

#include <string>
#include <vector>

#include "editor/shell/CTabPageLayer.h"

class XEDropdownList;
class XEStaticText;

class CPlexaTabPageLayer : public CTabPageLayer {
public:
  static constexpr int kGroups = 8;
  static constexpr int kGroupTypes = 7;
  static constexpr int kGEParams = 32;
  // Low bytes of the common block: the group types 0x76-0x7D, the group assigns 0x7E-0x85.
  static constexpr int kGroupTypeFirst = 118;
  static constexpr int kGroupAssignFirst = 126;
  static constexpr int kGroupAssignLast = 133;
  // The "PE" group type, whose assign 0 is the time signature that only one group may hold.
  static constexpr int kTypePE = 1;
  static constexpr const char* kGELabelImage = "Container_SubTab_Base";

  CPlexaTabPageLayer(Z6200::IRemoteSynth* synth, std::string caption, int module);
  ~CPlexaTabPageLayer() override;

  virtual int GetNumberOfModule() const = 0;
  virtual int GetPIDSIDHigh_Common() const = 0;
  virtual int GetPIDSIDHigh_Module(int module) const = 0;
  virtual int GetPIDSIDHigh_ModuleGE_All(int module) const = 0;
  virtual int GetPIDSIDHigh_ModuleGE_Module(int module) const = 0;
  // The labels named after the module's current GE; empty names when it cannot be read.
  virtual void UpdateGEParamLabel();

  // The form, then (with a module) the 32 GE parameter labels.
  bool Create(const UI_FORMINFO& form, CHfcWindow* window, const std::string& backgroundName) override;
  using CTabPageLayer::Create;
  void InitDropdownList(XEDropdownList* list, Z6200::PARAMDESC* desc) override;
  void InitDropdownListForPerfRTGroup(XEDropdownList* list, Z6200::PARAMDESC* desc, int group, bool allowTimeSignature);
  void InitDropdownListForPerfRTAssign(XEDropdownList* list, Z6200::PARAMDESC* desc, int groupType);
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  void OnHfcCtrlPtrValueChanged(CHfcControl* control, void* value) override;

  int GetModule() const { return m_module; }
  const std::vector<XEStaticText*>& GetGEParamLabels() const { return m_geLabels; }
  // The seven type flags of group g, as its pop-up sees them.
  const bool* GetGroupEnableFlags(int group) const { return m_groupFlags + kGroupTypes * group; }

private:
  void CreateGEParamLabels();

  bool* m_groupFlags;  // kGroups x kGroupTypes; the group pop-ups point into it
  std::vector<XEStaticText*> m_geLabels;
  int m_module;
};
