/*
 * Ties the controls of an editor page to synthesizer parameters and keeps the page registered with
 * the sections holding them. Two maps carry the state: m_bindings leads from a control's key to
 * its section and parameter, and m_sectionRefs counts the bindings and explicit links that need a
 * section. The first of them advises the sink and the last one to go withdraws it. Reports from
 * the model are replayed on idle, traced back through m_bindings to the controls, and end in a
 * refresh. OnCreate registers with the synthesizer; OnDestroy, or else the destructor, gives back
 * what is left and deletes the owned objects.
 */
#include "editor/shell/XESynthLayer.h"

#include <typeinfo>

#include "editor/controls/XEDropdownList.h"
#include "editor/shell/EnvelopeGraphManager.h"
#include "editor/shell/FxRoutingGraphManager.h"
#include "editor/shell/KeyTrkGraphManager.h"
#include "editor/shell/VeloZoneGraphManager.h"
#include "editor/shell/XEControlContainer.h"
#include "editor/shell/XYSetupGraphManager.h"
#include "gui/CHfcOffscreenContext.h"
#include "gui/controls/CHfcControl.h"
#include "model/Section.h"

using Z6200::eMode;
using Z6200::ISection;

namespace {

// Clearing the list after the deletes lets a second call find nothing, which matters because
// OnDestroy and the destructor both come here.
template <typename T>
void DeleteAll(std::vector<T*>& list) {
  for (T* item : list) delete item;
  list.clear();
}

// The key is built from the two ids and not from the pointer, so two controls with equal ids share
// one binding, and a control whose ids change after linking is no longer found.
std::int64_t KeyOf(CHfcControl* control) { return XEControlKey(control->GetControlId(), control->GetSubId()); }

}  // namespace

XESynthLayer::XESynthLayer(Z6200::IRemoteSynth* synth) : m_pSynth(synth) {}

// After OnDestroy the flag is false and the counts and owned lists are empty, so nothing is
// withdrawn or deleted twice. Sections still counted here must be alive, as UnadviseSink is called
// on them.
XESynthLayer::~XESynthLayer() {
  // A page deleted without Destroy must not stay registered anywhere.
  if (m_bSynthAdvised && m_pSynth) m_pSynth->UnadviseSink(this);
  WithdrawAllSections();
  DeleteContainersAndManagers();
}

// --- Parameters ------------------------------------------------------------------------------------

ISection* XESynthLayer::GetParamSection(eMode mode, int id) {
  if (!m_pSynth) return nullptr;
  // The edit buffer is searched for the child section holding the id. Modes without a case below,
  // such as 5, 7 and kNoTargetMode (255), end in the default and give null.
  if (mode >= 0 && mode <= 4) {
    Z6200::ISoundSection* buffer = m_pSynth->GetEditBuffer(mode);
    ISection* found = nullptr;
    if (!buffer || !buffer->FindSectionByPID(id, &found)) return nullptr;
    return found;
  }
  ISection* section = nullptr;
  switch (static_cast<int>(mode)) {
    case 6: section = m_pSynth->GetGlobal(); break;
    case 8: section = m_pSynth->GetDrumKits(); break;
    case 9: section = m_pSynth->GetFormantMotion(); break;
    case 10: section = m_pSynth->GetExtControls(); break;
    case 11: section = m_pSynth->GetSetup(); break;
    default: return nullptr;
  }
  // The fixed sections are asked for the id here, so that callers may use a non-null result
  // without checking again.
  if (!section || section->GetIndexByParamID(id) == Z6200::kNoIndex) return nullptr;
  return section;
}

bool XESynthLayer::GetParamDesc(Z6200::PARAMDESC* out, eMode mode, int id) {
  ISection* section = GetParamSection(mode, id);
  return section && section->GetParamDesc(id, out);
}

int XESynthLayer::GetParamValue(eMode mode, int id) {
  ISection* section = GetParamSection(mode, id);
  return section ? section->GetParamI(id) : -1;
}

std::string XESynthLayer::GetParamString(eMode mode, int id) {
  ISection* section = GetParamSection(mode, id);
  return section ? section->GetParamS(id) : std::string();
}

void XESynthLayer::PutParamValue(eMode mode, int id, int value) {
  if (ISection* section = GetParamSection(mode, id)) section->PutParamI(id, value);
}

void XESynthLayer::PutParamString(eMode mode, int id, const std::string& text) {
  if (ISection* section = GetParamSection(mode, id)) section->PutParamS(id, text.c_str());
}

// --- Registrations with sections -------------------------------------------------------------------

bool XESynthLayer::AcquireSection(ISection* section) {
  int& count = m_sectionRefs[section];
  // A new entry starts at zero, so only the step to 1 advises the sink. False means that the
  // section was already counted or that it refused the sink; the count has gone up in both cases.
  if (++count > 1) return false;
  return section->AdviseSink(this);
}

void XESynthLayer::ReleaseSection(ISection* section) {
  const auto it = m_sectionRefs.find(section);
  if (it == m_sectionRefs.end()) return;
  // With two controls on one section, the first release takes the count from 2 to 1 and stops
  // here; the second takes it to 0 and withdraws the sink.
  if (--it->second > 0) return;
  m_sectionRefs.erase(it);
  section->UnadviseSink(this);
}

void XESynthLayer::WithdrawAllSections() {
  // One UnadviseSink per section whatever its count, because AcquireSection advised once. A
  // ReleaseSection that comes later finds no entry and does nothing.
  for (const auto& [section, count] : m_sectionRefs) section->UnadviseSink(this);
  m_sectionRefs.clear();
}

void XESynthLayer::EraseBinding(std::map<std::int64_t, Binding>::iterator it) {
  // Copied because the erase destroys the entry, while its section is still needed for the
  // release.
  const Binding binding = it->second;
  m_bindings.erase(it);
  if (binding.registered && binding.info.section) ReleaseSection(binding.info.section);
}

// --- Binding ---------------------------------------------------------------------------------------

bool XESynthLayer::LinkControlWithParam(CHfcControl* control, eMode mode, int id) {
  return LinkControlWithParam(control, GetParamSection(mode, id), id);
}

bool XESynthLayer::LinkControlWithParam(CHfcControl* control, ISection* section, int id) {
  if (!control || !section) return false;
  // The new registration is taken before the replaced one is given back, so a control relinked
  // within one section never makes the page leave it.
  const bool first = AcquireSection(section);
  const std::int64_t key = KeyOf(control);
  const auto old = m_bindings.find(key);
  // Relinking within a section held once takes its count from 1 to 2 above and back to 1 here, so
  // the sink stays advised.
  if (old != m_bindings.end()) EraseBinding(old);
  m_bindings[key] = Binding{SParamIdInfo{section, id}, true};
  Z6200::PARAMDESC desc{};
  if (typeid(*control) == typeid(XEDropdownList) && section->GetParamDesc(id, &desc))
    InitDropdownList(static_cast<XEDropdownList*>(control), &desc);
  return first;
}

void XESynthLayer::UnlinkControlWithParam(CHfcControl* control) {
  if (!control) return;
  const auto it = m_bindings.find(KeyOf(control));
  if (it != m_bindings.end()) EraseBinding(it);
}

void XESynthLayer::RelinkControlWithParam(CHfcControl* control, eMode mode, int id) {
  if (!control) return;
  ISection* section = GetParamSection(mode, id);
  if (!section) return;
  AcquireSection(section);  // before the old binding goes: the page never leaves a section it stays in
  UnlinkControlWithParam(control);
  // A drop-down list is not refilled here, unlike in LinkControlWithParam; a full refresh does
  // that.
  m_bindings[KeyOf(control)] = Binding{SParamIdInfo{section, id}, true};
}

// Lowers the counts only by what the bindings took, so a section also held through
// LinkWithParameter stays registered.
void XESynthLayer::UnlinkAllControlsWithParam() {
  while (!m_bindings.empty()) EraseBinding(m_bindings.begin());
}

SParamIdInfo XESynthLayer::GetParameterIdByControlId(int id, int secondId) const {
  const auto it = m_bindings.find(XEControlKey(id, secondId));
  return it == m_bindings.end() ? SParamIdInfo{} : it->second.info;
}

SParamIdInfo XESynthLayer::GetParameterIdByControl(CHfcControl* control) const {
  if (!control) return SParamIdInfo{};
  return GetParameterIdByControlId(control->GetControlId(), control->GetSubId());
}

void XESynthLayer::GetCtrlIdListByParamId(std::vector<ControlId>& out, const SParamIdInfo& info) const {
  out.clear();
  // The whole map is scanned, as several controls may share one parameter. Key 0x0000000500000002
  // splits into id 5 and second id 2: the shift brings down the upper half, the plain cast keeps
  // the lower one.
  for (const auto& [key, binding] : m_bindings)
    if (binding.info == info)
      out.push_back(ControlId{static_cast<int>(static_cast<std::uint64_t>(key) >> 32), static_cast<int>(key)});
}

void XESynthLayer::AssociateCtrlIdWithParamId(std::int64_t key, SParamIdInfo& info) {
  const auto old = m_bindings.find(key);
  if (old != m_bindings.end()) EraseBinding(old);
  // Marked as not registered, so that EraseBinding does not give back a count that was never
  // taken. Changes reach such a control only while something else keeps the page registered with
  // the section.
  m_bindings[key] = Binding{info, false};
}

void XESynthLayer::UnassociateCtrlIdWithParamId(std::int64_t key) {
  const auto it = m_bindings.find(key);
  if (it != m_bindings.end()) EraseBinding(it);
}

bool XESynthLayer::LinkWithParameter(eMode mode, int id) { return LinkWithParameter(GetParamSection(mode, id), id); }

bool XESynthLayer::LinkWithParameter(ISection* section, int) {
  if (!section) return false;
  // The whole section is registered, so the id plays no part. False can also mean that the section
  // was already counted; the new count is held even then and has to be given back.
  return AcquireSection(section);
}

bool XESynthLayer::UnlinkWithParameter(ISection* section) {
  if (!section || !m_sectionRefs.count(section)) return false;
  // The count does not tell who took it, so call this once for each LinkWithParameter; one call
  // too many would use up a binding's registration.
  ReleaseSection(section);
  return true;
}

// --- Containers, managers --------------------------------------------------------------------------

void XESynthLayer::AddContainer(XEControlContainer* container) {
  // Add a container only once: DeleteAll deletes every entry, and a repeated pointer would be
  // deleted twice. The same goes for the managers below.
  if (container) m_containers.push_back(container);
}

XEControlContainer* XESynthLayer::GetContainerByIndex(int index) const {
  if (index < 0 || index >= GetContainerCount()) return nullptr;
  return m_containers[static_cast<std::size_t>(index)];
}

void XESynthLayer::SetActiveContainerIndex(int index) {
  for (int i = 0; i < GetContainerCount(); ++i) m_containers[static_cast<std::size_t>(i)]->active = i == index;
  SetRedrawFlag(true);
}

int XESynthLayer::GetActiveContainerIndex() const {
  for (int i = 0; i < GetContainerCount(); ++i)
    if (m_containers[static_cast<std::size_t>(i)]->active) return i;
  return -1;
}

void XESynthLayer::AddEnvelopeGraphManager(EnvelopeGraphManager* manager) {
  if (manager) m_envelopeManagers.push_back(manager);
}
void XESynthLayer::AddKeyTrkGraphManager(KeyTrkGraphManager* manager) {
  if (manager) m_keyTrkManagers.push_back(manager);
}
void XESynthLayer::AddVeloZoneGraphManager(VeloZoneGraphManager* manager) {
  if (manager) m_veloZoneManagers.push_back(manager);
}
void XESynthLayer::AddXYSetupGraphManager(XYSetupGraphManager* manager) {
  if (manager) m_xySetupManagers.push_back(manager);
}
void XESynthLayer::AddFxRoutingGraphManager(FxRoutingGraphManager* manager) {
  if (manager) m_fxRoutingManagers.push_back(manager);
}

void XESynthLayer::DeleteContainersAndManagers() {
  DeleteAll(m_containers);
  DeleteAll(m_envelopeManagers);
  DeleteAll(m_keyTrkManagers);
  DeleteAll(m_veloZoneManagers);
  DeleteAll(m_xySetupManagers);
  DeleteAll(m_fxRoutingManagers);
}

// --- Layer -----------------------------------------------------------------------------------------

bool XESynthLayer::OnCreate() {
  // The flag prevents a second registration and records a refused one as false, so a later
  // OnCreate tries again.
  if (m_pSynth && !m_bSynthAdvised) m_bSynthAdvised = m_pSynth->AdviseSink(this);
  return true;
}

bool XESynthLayer::OnDestroy() {
  if (m_bSynthAdvised && m_pSynth) m_pSynth->UnadviseSink(this);
  m_bSynthAdvised = false;
  UnlinkAllControlsWithParam();
  // Registrations made without a binding go too: a destroyed page must hear nothing.
  WithdrawAllSections();
  DeleteContainersAndManagers();
  return true;
}

bool XESynthLayer::Show(bool redraw) {
  if (!m_hiddenReinit.empty()) SetRedrawFlag(true);
  SynchronizeAllControlWithParam(nullptr, true);
  return XELayerBase::Show(redraw);
}

void XESynthLayer::OnIdle(unsigned long) { ProcessEventQueue(); }

void XESynthLayer::OnRefresh() {
  if (!IsShown()) return;
  CHfcOffscreenContext* backBuffer = GetBackBuffer();
  if (!backBuffer) return;
  // The qualified call bypasses a page's own override of the background drawing;
  // OnPostDrawBackground is the virtual step where a page can add to it. Drawing runs from back to
  // front, and the window gets the finished picture in one copy.
  XELayerBase::OnDrawBackground(backBuffer);
  OnPostDrawBackground(backBuffer);
  for (int i = 0; i < GetControlCount(); ++i) GetControl(i)->Update(true, false);
  CopyToWindow(false);
}

// --- Replays ---------------------------------------------------------------------------------------

void XESynthLayer::OnIdleRemoteSynthBankListChanged(Z6200::IRemoteSynth*, eMode, const Z6200::SOUNDINDEX&) {
  // Sound selectors show names looked up through the synthesizer, which can change while the
  // parameter's value stays the same, so everything is refreshed.
  SynchronizeAllControlWithParam(nullptr, true);
}

void XESynthLayer::OnIdleRemoteSynthAuditionStateChanged(Z6200::IRemoteSynth*, bool) {
  SynchronizeAllControlWithParam(nullptr, true);
}

void XESynthLayer::OnIdleSectionReinitialized(ISection* section) {
  if (IsShown()) {
    SynchronizeAllControlWithParam(nullptr, true);
    SetRedrawFlag(true);
    return;
  }
  // While hidden, the section is only noted, once however often it is reported; Show then
  // refreshes all controls and repaints.
  for (ISection* known : m_hiddenReinit)
    if (known == section) return;
  m_hiddenReinit.push_back(section);
}

void XESynthLayer::OnIdleSectionParamPropsChanged(ISection* section, int id) {
  std::vector<ControlId> ids;
  // The ids are copied out before the loop, because the post-synchronise hook may relink controls
  // and so change m_bindings. A full refresh follows, since flags and range may have changed along
  // with the value.
  GetCtrlIdListByParamId(ids, SParamIdInfo{section, id});
  for (const ControlId& c : ids)
    if (CHfcControl* control = GetControlById(c.id, c.secondId))
      SynchronizeControlWithParam(control, section, id, true);
}

void XESynthLayer::OnIdleSectionParamChanged(ISection* section, int id) {
  std::vector<ControlId> ids;
  // Only the value is reported here, so the refresh is not full and leaves the enabled and visible
  // state alone.
  GetCtrlIdListByParamId(ids, SParamIdInfo{section, id});
  for (const ControlId& c : ids)
    if (CHfcControl* control = GetControlById(c.id, c.secondId))
      SynchronizeControlWithParam(control, section, id, false);
}
