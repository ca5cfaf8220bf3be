/*
 * Builds an effect slot's controls from the parameter descriptions of its section. Requests only
 * set a flag under the lock; OnRefresh later sees it, drops the old controls, lays out the new
 * rows and then lets the base refresh run. The page advises itself to the section, so a
 * reinitialised section leads to a new request, and OnDestroy withdraws that advice. Each control
 * is bound to its parameter in the page's target mode.
 */
#include "editor/pages/program/EffectEditLayer.h"

#include <string>

#include "editor/controls/CXBCtrlHorizontalValueBar.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticBmp.h"
#include "editor/controls/XEStaticText.h"
#include "editor/base/ResourceManager.h"
#include "gui/CHfcBmp.h"
#include "gui/controls/CHfcControl.h"
#include "gui/controls/CHfcCtrlCharEditText.h"
#include "gui/controls/CHfcCtrlSwitch.h"
#include "model/Section.h"
#include "remote/link/CriticalSectionLock.h"

namespace {

// Insert effect 1, master effect 1 and total effect type ids of the modes with effects.
struct FXTypeIds {
  // Insert and master are the first of consecutive ids, one per effect; GetFXTypeParamId adds the
  // offset.
  int insert, master, total;
};
constexpr FXTypeIds kCombiFXTypeIdBase{0x4A00, 0x5000, 0x5300};
constexpr FXTypeIds kProgFXTypeIdBase{0x1C00, 0x2200, 0x2500};
constexpr FXTypeIds kSeqFXTypeIdBase{0x8300, 0x8900, 0x8C00};

// Where a box row's frame lies for its style: top offset and the size in columns and lines.
struct BoxRect {
  int top, width, height;
};
// Styles 2 and 3 alone depend on t: off line one they start 2 lower and lose 2 in height. Style 2
// at y 40 with 2 columns and 3 lines, off line one, gives top 47, width 389 and height 57. An
// unknown style returns false and leaves out unset, so the caller must test the result.
bool BoxGeometry(int style, int y, int columns, int lines, bool onLineOne, BoxRect* out) {
  const int t = onLineOne ? 0 : 1;
  const int w = 196 * columns, h = 20 * lines;
  switch (style) {
    case 0: *out = {y + 4, w - 3, h - 1}; return true;
    case 1: *out = {y + 5, w - 1, h - 2}; return true;
    case 2: *out = {y + 5 + 2 * t, w - 3, h - 1 - 2 * t}; return true;
    case 3: *out = {y + 5 + 2 * t, w - 1, h - 1 - 2 * t}; return true;
    case 4: *out = {y + 5, w - 3, h - 1}; return true;
    case 5: *out = {y + 5, w - 1, h - 1}; return true;
    case 6: *out = {y + 5, w, h - 1}; return true;
    case 7: *out = {y + 5, w - 3, h - 3}; return true;
    case 8: *out = {y + 5, w, h - 3}; return true;
    default: return false;
  }
}

}  // namespace

EffectEditLayer::EffectEditLayer(Z6200::IRemoteSynth* synth, Z6200::eMode mode, int slot)
    : EditTabPageLayerBase(synth, mode), m_slot(slot) {}

bool EffectEditLayer::Create() {
  CHfcBmp* background = ResourceManager::LoadImageFromCache(kBackgroundImage);
  {
    Z6200::CCriticalSectionLock lock(m_lock);
    // Create drops any pending request, so a first build has to be requested after it.
    m_rebuild = false;
  }
  // Owners build editors only where the section exists; an editor without one stays empty.
  if (Z6200::ISection* section = GetFXSection(m_slot)) section->AdviseSink(this);
  CTabPageLayerCreateParam param;
  param.background = background;
  return CTabPageLayer::Create(param, nullptr);
}

Z6200::ISection* EffectEditLayer::GetFXSection(int slot) {
  // The cast turns a negative slot into a huge number, so one comparison rejects both ends of the
  // range. Past it, the default below can only mean slot 7.
  if (!m_pSynth || static_cast<unsigned>(slot) >= kSlotCount) return nullptr;
  Z6200::ISoundSection* sound = m_pSynth->GetEditBuffer(GetTargetMode());
  if (!sound) return nullptr;
  switch (slot) {
    case 0: return sound->GetIFX1();
    case 1: return sound->GetIFX2();
    case 2: return sound->GetIFX3();
    case 3: return sound->GetIFX4();
    case 4: return sound->GetIFX5();
    case 5: return sound->GetMFX1();
    case 6: return sound->GetMFX2();
    default: return sound->GetTFX();
  }
}

int EffectEditLayer::GetFXTypeParamId(int number) {
  FXTypeIds ids;
  switch (static_cast<int>(GetTargetMode())) {
    case 0: ids = kCombiFXTypeIdBase; break;
    case 2: ids = kProgFXTypeIdBase; break;
    case 4: ids = kSeqFXTypeIdBase; break;
    default: return 0;
  }
  // Numbers count from 1 here, unlike slots. In target mode 2, number 2 gives 0x1C01, number 7
  // gives 0x2201 and number 8 gives 0x2500.
  if (number <= 5) return ids.insert + number - 1;
  if (number <= 7) return ids.master + number - 6;
  return ids.total;
}

void EffectEditLayer::RequestRebuild() {
  Z6200::CCriticalSectionLock lock(m_lock);
  m_rebuild = true;
  SetRedrawFlag(true);
}

bool EffectEditLayer::IsRebuildRequested() {
  Z6200::CCriticalSectionLock lock(m_lock);
  return m_rebuild;
}

bool EffectEditLayer::OnDestroy() {
  // Undoes the AdviseSink of Create and OnRefresh, so that the section does not go on notifying a
  // destroyed page.
  if (Z6200::ISection* section = GetFXSection(m_slot)) section->UnadviseSink(this);
  return CTabPageLayer::OnDestroy();
}

void EffectEditLayer::OnIdleSectionReinitialized(Z6200::ISection* section) {
  // The rebuild synchronises everything; the base's replay would only repeat it.
  if (section) RequestRebuild();
}

void EffectEditLayer::OnRemoteSynthAuditionStateChanged(Z6200::IRemoteSynth* synth, bool auditioning) {
  if (synth && !auditioning) RequestRebuild();
}

// Slots count from 0 and effect numbers from 1, so passing m_slot unchanged asks for the effect
// before this one: slot 6 reads number 6, the first master effect. Slots 0, 5 and 7 have no
// predecessor that could take them over. A preceding type of 153 still shows the controls; 154
// hides them.
bool EffectEditLayer::ShowsControls() {
  switch (m_slot) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 6: return GetParamValue(GetTargetMode(), GetFXTypeParamId(m_slot)) < kFirstDoubleSizeType;
    default: return true;
  }
}

void EffectEditLayer::OnRefresh() {
  // Held until the rebuild is done: a request from another thread waits and sets the flag for the
  // next refresh instead of being cleared by this one.
  Z6200::CCriticalSectionLock lock(m_lock);
  if (!m_rebuild) return EditTabPageLayerBase::OnRefresh();
  // Links go before their controls, so no parameter stays linked to a control that has been
  // removed.
  UnlinkAllControlsWithParam();
  RemoveAllControls(true);
  Z6200::ISection* section = GetFXSection(m_slot);
  // Cleared before the section is tested, so a missing section leaves an empty page rather than a
  // rebuild retried on every refresh.
  m_rebuild = false;
  if (!section) return;
  const bool shows = ShowsControls();
  Z6200::PARAMDESC header{};
  // A box as the very first row means the controls lie on the box image, so the creater gets that
  // as its background instead of the page's own.
  const bool boxed = section->GetParamDescByIndex(0, &header) && header.ptype == 3;
  XEControlCreater creater(boxed ? ResourceManager::LoadImageFromCache(kBoxImage) : GetBackgroundImage(), 0, 0);
  // A slot that shows nothing still goes on to advise the section and refresh the base.
  if (shows) LayoutRows(section, creater);
  // The section refuses a sink it already holds.
  section->AdviseSink(this);
  EditTabPageLayerBase::OnRefresh();
}

// Walks the description rows with a cursor of column position x and line. Rows whose description
// cannot be read are skipped and take up no line.
void EffectEditLayer::LayoutRows(Z6200::ISection* section, XEControlCreater& creater) {
  const Z6200::eMode mode = GetTargetMode();
  const auto place = [this](CHfcControl* control) {
    if (!control) return;
    AddControl(control, false);
    control->Show(false);
  };
  int x = kFirstColumnX, line = 0;
  const unsigned count = section->GetParamCount();
  for (unsigned i = 0; i < count; ++i) {
    Z6200::PARAMDESC row{};
    if (!section->GetParamDescByIndex(i, &row)) continue;
    const int id = section->GetParamIDByIndex(i);
    const int y = kLineHeight * line;
    const std::string name = row.name ? row.name : "";
    if (row.ptype == 0) {
      // A name of a single line feed starts the next column, moving x from 15 to 211 and line back
      // to 0. An empty name leaves a blank line; other text becomes a heading.
      if (name == "\n") {
        x += kColumnWidth;
        line = 0;
      } else {
        if (!name.empty()) place(creater.CreateLabel(x, y + 8, name, 188, 13, 1, 0, 1, -1));
        ++line;
      }
      continue;
    }
    const bool box = row.ptype == 3;
    std::string text = box ? std::string() : name;
    // A row named Time with unit ms reads "Time [ms]"; a null or empty unit adds nothing.
    if (!box && row.unit && *row.unit) text += std::string(" [") + row.unit + "]";
    // A check box stands at the column's left edge instead of the value position, so its text
    // moves 18 to the right to clear it.
    if (row.ptype == 8)
      place(creater.CreateLabel(x + 18, y + 8, text, 120, 13, 0, 0, 1, -1));
    else
      place(creater.CreateLabel(x, y + 8, text, 83, 13, 0, 0, 1, -1));
    const int vx = x + kValueX, vy = y + 8;
    CHfcControl* value = nullptr;
    switch (row.ptype) {
      case 1: place(creater.CreateLabel(x, y + 8, name, 188, 13, 2, 0, 1, -1)); break;
      case 2: place(creater.CreateLabel(x, y + 8, name, 376, 13, 1, 0, 1, -1)); break;
      case 3: {
        BoxRect r;
        // Box rows reuse the description's fields: flags holds the style, minValue the columns and
        // maxValue the lines.
        if (BoxGeometry(static_cast<int>(row.flags), y, row.minValue, row.maxValue, line == 1, &r))
          place(creater.CreateStaticBmp(x - 5, r.top, r.width, r.height, kBoxImage, -1));
        break;
      }
      case 5:
        value = creater.CreateHorizontalValueBar(vx, vy, 96, row.minValue, row.maxValue, row.defaultValue, id, false);
        break;
      case 6: value = creater.CreateDropdownList(vx, vy, 4, id); break;
      case 7: value = creater.CreateSoundSelector(vx, vy, 12, 13, id, 0); break;
      case 8: value = creater.CreateCheckBox(x, vy, id, 0); break;
      case 9:
        value = creater.CreateHorizontalValueBar(vx, vy, 88, row.minValue, row.maxValue, row.defaultValue, id, false);
        break;
      case 10: value = creater.CreateTextEdit(vx, vy, 40, 13, id, false); break;
      default: break;
    }
    // Only rows with an editable value get here. The control is placed first, then linked, then
    // synchronised, so it starts out with the parameter's current value.
    if (value) {
      place(value);
      value->m_pListener = this;
      LinkControlWithParam(value, mode, id);
      SynchronizeControlWithParam(value, true);
    }
    // A box takes no line of its own, so the rows after it are laid out over its frame.
    if (!box) ++line;
  }
}
