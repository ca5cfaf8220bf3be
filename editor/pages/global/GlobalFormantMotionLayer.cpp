/*
 * Edits the formant motions: choosing one by number or name, showing its frames as a graph, and
 * transforming them. Choices and finished transformations go through RequestChangeFMotion, and the
 * next idle selects the motion and reloads number, name and graph. The transformations at the end
 * work directly on the section's frame data and return whether they changed it; RunAction asks for
 * a refresh only then. A motion's length is the section's size parameter, so trimming and scaling
 * move the frames first and write the new length after.
 */
#include "editor/pages/global/GlobalFormantMotionLayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "editor/base/ResourceManager.h"
#include "editor/controls/CCustomFormantGraph.h"
#include "editor/controls/CXBCtrlHorizontalValueBar.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/global/GlobalPagePanels.h"
#include "editor/pages/program/SoundPagePanel.h"
#include "editor/shell/XEUtils.h"
#include "gui/controls/CHfcCtrlCharEditText.h"
#include "gui/controls/CHfcCtrlSwitch.h"
#include "model/Section.h"

namespace {

constexpr int kBands = GlobalFormantMotionLayer::kBands, kMaxFrames = GlobalFormantMotionLayer::kMaxFrames;
constexpr int kFrameBytes = kMaxFrames * kBands;
constexpr int kNameListStyle = 0;  // 154 wide
constexpr int kLeft = 0, kRight = 2, kMiddle = 1;
constexpr int kValueFont = 0, kParameterFont = 2;

// The chosen motion's frames, at most 750 of them.
struct Motion {
  std::uint8_t* data = nullptr;
  int frames = 0;
};

// False without a section or data, or with fewer frames than `minimum`.
bool TakeMotion(Z6200::IGlobalArraySection* section, int minimum, Motion& out) {
  // On false, `out` may be half filled and must not be used.
  if (!section) return false;
  // Sizes past the room of a motion count as a full motion, never as more.
  out.frames = static_cast<int>(std::min<unsigned>(section->GetCurrentDataSize(), kMaxFrames));
  out.data = static_cast<std::uint8_t*>(section->GetCurrentData());
  return out.frames >= minimum && out.data != nullptr;
}

XEStaticText* Label(XEControlCreater& creater, int x, int y, const char* text, int width, int kind, int align) {
  return creater.CreateLabel(x, y, text, width, 13, kind, align, kMiddle, -1);
}

}  // namespace

// The sixth and seventh values are the graph's place inside its background image, which is put at
// 270, 32: 280 - 270 = 10 and 35 - 32 = 3. Moving the image means changing them too.
const tagHfcCtrlFormantGraphParam GlobalFormantMotionLayer::sm_mFormantParam = {
    280, 35, 500, 310, nullptr, 280 - 270, 35 - 32, 100, 5, 13, 0x0000CCu, 0xAA000000u};

GlobalFormantMotionLayer::GlobalFormantMotionLayer(Z6200::IRemoteSynth* synth) : GlobalPageLayerBase(synth, false) {
  SetTargetMode(kTargetMode);
}

// The controls come first, because OnChangeSelectedFMotion and UpdateControlStatus look them up by
// id and skip those they do not find.
bool GlobalFormantMotionLayer::OnCreate() {
  CreateFormantControls();
  GlobalPageLayerBase::OnCreate();
  OnChangeSelectedFMotion();
  // The board is known from the start; the connection reports keep the controls in step later.
  UpdateControlStatus();
  return true;
}

void GlobalFormantMotionLayer::CreateFormantControls() {
  using namespace SoundPage;
  const Z6200::eMode mode = GetTargetMode();
  GlobalPagePanels::AddTitleBar(*this, 6, 5, ImageWidth(kTitleBarImage), "Formant Motion", 150);

  SoundPagePanel choice = AddPanel(*this, kBodyImage, 6, 25, 249, 119);
  PlaceLabel(*this, choice.container, Label(choice.creater, 10, 7, "Formant", 42, kValueFont, kLeft));
  CHfcControl* number = PlaceControl(*this, choice.container,
                                     choice.creater.CreateTextEdit(52, 7, 37, 13, kMotionId, false), mode, kMotionId);
  if (auto* names = static_cast<XEDropdownList*>(PlaceControl(
          *this, choice.container, choice.creater.CreateDropdownList(91, 7, kNameListStyle, kNameListId), mode, -1))) {
    // The list is already on the page here, which FillNameList needs to find it by id. It then
    // starts at the motion in the number field, or at 0 without that field.
    FillNameList(false);
    names->SetMinIntValue(0, false);
    names->SetMaxIntValue(kMotionCount - 1, false);
    names->SetIntValue(number ? number->GetIntValue() : 0, false);
  }
  PlaceLabel(*this, choice.container, Label(choice.creater, 10, 43, "Duration (sec)", 80, kValueFont, kLeft));
  PlaceControl(*this, choice.container, choice.creater.CreateHorizontalValueBar(102, 43, 0, 100, 0, kSizeId, false),
               mode, kSizeId);

  SoundPagePanel transform = AddPanel(*this, kBodyImage, 6, 145, 249, 245);
  XEControlCreater& t = transform.creater;
  PlaceLabel(*this, transform.container, Label(t, 10, 7, "Transform", 80, kParameterFont, kLeft));
  PlaceControl(*this, transform.container, t.CreateSwitch(20, 30, "Switch_Normalize", 2, kNormalizeId, 0), mode, -1);
  PlaceControl(*this, transform.container, t.CreateSwitch(20, 80, "Switch_AutoTrim", 2, kAutoTrimId, 0), mode, -1);
  PlaceLabel(*this, transform.container, Label(t, 130, 82, "Threshold", 50, kValueFont, kRight));
  if (CHfcControl* threshold =
          PlaceControl(*this, transform.container, t.CreateTextEdit(190, 82, 37, 13, kThresholdId, false), mode, -1)) {
    // A threshold of 0 would find no frame quiet, as no level is below it; AutoTrimFormantMotion
    // refuses it too.
    threshold->SetMinIntValue(1, false);
    threshold->SetMaxIntValue(255, false);
    threshold->SetIntValue(kDefaultThreshold, false);
    SetThresholdText(threshold, kDefaultThreshold);
  }
  PlaceControl(*this, transform.container, t.CreateSwitch(20, 130, "Switch_Reverse", 2, kReverseId, 0), mode, -1);
  PlaceControl(*this, transform.container, t.CreateSwitch(20, 180, "Switch_ExpCmp", 2, kScaleId, 0), mode, -1);
  PlaceLabel(*this, transform.container, Label(t, 130, 182, "Scale", 50, kValueFont, kRight));
  if (CHfcControl* scale =
          PlaceControl(*this, transform.container, t.CreateTextEdit(190, 182, 40, 13, kScaleFieldId, false), mode, -1))
    SetScaleText(scale, 1.0);

  AddPanel(*this, kBodyImage, 256, 25, ImageWidth(kBodyImage) - 250, 365);
  SoundPagePanel graphArea = AddPanel(*this, kGraphImage, 270, 32, 0, 0);
  // A copy, because the shared constant has no background image: that is loaded at run time.
  tagHfcCtrlFormantGraphParam param = sm_mFormantParam;
  param.backBmp = ResourceManager::LoadImageFromCache(kGraphImage);
  auto* graph = new CCustomFormantGraph();
  graph->Create(&param, kGraphId, 0);
  m_pFormantGraph = graph;
  PlaceControl(*this, graphArea.container, graph, mode, -1);
}

void GlobalFormantMotionLayer::FillNameList(bool redraw) {
  auto* names = dynamic_cast<XEDropdownList*>(GetControlById(kNameListId, 0));
  if (!names) return;
  // Emptied first, so that filling again does not double the names. An item's position is its
  // motion number, which the list's value relies on.
  names->DeleteAllItems();
  for (int i = 0; i < kMotionCount; ++i) names->AddItem(XEUtils::GetFormantMotionName(m_pSynth, i).c_str(), redraw);
}

void GlobalFormantMotionLayer::SetThresholdText(CHfcControl* control, int threshold) {
  if (!control) return;
  std::string text = std::to_string(threshold);
  control->SetPtrValue(text.data(), true);
}

void GlobalFormantMotionLayer::SetScaleText(CHfcControl* control, double scale) {
  if (!control) return;
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", scale);
  control->SetPtrValue(text, true);
}

int GlobalFormantMotionLayer::SelectedMotion() { return GetParamValue(GetTargetMode(), kMotionId); }

// Reads the selection back from the section and brings the number, the name and the graph to it.
// The number is shown with at least two digits: 7 becomes "07".
void GlobalFormantMotionLayer::OnChangeSelectedFMotion() {
  Z6200::IGlobalArraySection* section = m_pSynth ? m_pSynth->GetFormantMotion() : nullptr;
  if (!section) return;
  const int current = static_cast<int>(section->GetSelection() & 0xFFFFFFFFu);
  if (CHfcControl* number = GetControlById(kMotionId, 0)) {
    number->SetIntValue(current, true);
    char text[16];
    std::snprintf(text, sizeof text, "%02d", current);
    number->SetPtrValue(text, true);
  }
  if (CHfcControl* names = GetControlById(kNameListId, 0)) names->SetIntValue(current, true);
  if (!m_pFormantGraph) return;
  // The length is set before the frames, then the curve is computed and marked for drawing. A
  // motion without data changes the length only.
  m_pFormantGraph->SetDataSize(static_cast<int>(section->GetCurrentDataSize()));
  if (void* frames = section->GetCurrentData()) m_pFormantGraph->SetPtrValue(frames, false);
  m_pFormantGraph->Calc(false);
  m_pFormantGraph->SetDirty(true);
}

// Numbers outside the range go to the nearest motion, so -1 selects motion 0. The controls are
// refreshed even if the selection stays the same, which is how an edited motion gets redrawn.
void GlobalFormantMotionLayer::ChangeSelectedFMotion(int index) {
  if (Z6200::IGlobalArraySection* section = m_pSynth ? m_pSynth->GetFormantMotion() : nullptr)
    section->Select(static_cast<unsigned>(std::clamp(index, 0, kMotionCount - 1)), 0);
  OnChangeSelectedFMotion();
}

// A later request replaces an earlier one, so several changes between two idles cost one reload.
void GlobalFormantMotionLayer::RequestChangeFMotion(int index) {
  m_pendingMotion = index;
  m_changePending = true;
}

// Without the board the name list and the transformations are disabled. The number field, the
// duration and the graph are not in the list and stay as they are.
void GlobalFormantMotionLayer::UpdateControlStatus() {
  const bool tessel = m_pSynth && m_pSynth->HasOPBTessel() > 0;
  for (int id : {kNameListId, kNormalizeId, kThresholdId, kAutoTrimId, kReverseId, kScaleId, kScaleFieldId}) {
    CHfcControl* control = GetControlById(id, 0);
    if (!control) continue;
    if (tessel)
      control->Enable(true);
    else
      control->Disable(true);
  }
}

void GlobalFormantMotionLayer::OnRemoteSynthConnectionStateChanged(Z6200::IRemoteSynth*, bool, bool) {
  UpdateControlStatus();
}

void GlobalFormantMotionLayer::OnIdle(unsigned long elapsedMs) {
  if (m_changePending) {
    // Cleared before the change is made, so that a request raised during it is kept for the next
    // idle.
    m_changePending = false;
    ChangeSelectedFMotion(m_pendingMotion);
  }
  GlobalPageLayerBase::OnIdle(elapsedMs);
}

void GlobalFormantMotionLayer::RunAction(CHfcControl* control, int value) {
  Z6200::IGlobalArraySection* section = m_pSynth ? m_pSynth->GetFormantMotion() : nullptr;
  if (!section) return;
  // A press (the value with bit 31 set) only shows the switch pressed.
  control->SetIntValue(value < 0 ? 1 : 0, true);
  // The transformation runs on release, so one click changes the motion once.
  if (value < 0) return;
  bool changed = false;
  switch (control->GetControlId()) {
    case kNormalizeId: changed = NormalizeFormantMotion(section); break;
    case kAutoTrimId: changed = AutoTrimFormantMotion(section, m_threshold); break;
    case kReverseId: changed = ReverseFormantMotion(section); break;
    case kScaleId: changed = ScaleFormantMotion(section, m_scale); break;
    default: break;
  }
  // The motion number stays the same; asking for it again reloads the new length and frames into
  // the graph.
  if (changed) RequestChangeFMotion(section->GetParamI(kMotionId));
}

void GlobalFormantMotionLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  const int id = control ? control->GetControlId() : -1;
  switch (id) {
    case kNormalizeId:
    case kAutoTrimId:
    case kReverseId:
    case kScaleId: RunAction(control, value); return;
    case kThresholdId:
      // Out-of-range values go to the nearest end, 0 to 1 and 300 to 255, and the field is
      // rewritten to show the value in force.
      m_threshold = std::clamp(value, 1, 255);
      SetThresholdText(control, m_threshold);
      return;
    case kScaleFieldId: return;  // the scale comes from typed text only
    default: break;
  }
  // The threshold, the scale and the four switches have returned above; the rest goes through the
  // base class before the graph is asked to follow.
  GlobalPageLayerBase::OnHfcCtrlIntValueChanged(control, value);
  if (id == kMotionId) {
    RequestChangeFMotion(value);
  } else if (id == kSizeId) {
    // A new duration changes how many frames the graph shows, so the current motion is loaded
    // again.
    RequestChangeFMotion(SelectedMotion());
  } else if (id == kNameListId) {
    // The name list is not bound to a parameter, so the chosen number is written to the section
    // here.
    if (Z6200::ISection* section = GetParamSection(GetTargetMode(), kMotionId)) section->PutParamI(kMotionId, value);
    RequestChangeFMotion(value);
  }
}

void GlobalFormantMotionLayer::OnHfcCtrlPtrValueChanged(CHfcControl* control, void* value) {
  const int id = control ? control->GetControlId() : -1;
  const char* text = value ? static_cast<const char*>(value) : "";
  if (id == kScaleFieldId) {
    // Anything but a number, or a negative one, is no stretch at all.
    const double typed = std::strtod(text, nullptr);
    // "1.5" gives 1.5, while "abc" and "-2" give 0. With 0 ScaleFormantMotion would leave no frame
    // and returns without a change.
    m_scale = typed > 0.0 ? typed : 0.0;
    SetScaleText(control, m_scale);
    return;
  }
  if (id == kThresholdId) {
    // Text without a number reads as 0 and so becomes 1.
    const long typed = std::strtol(text, nullptr, 10);
    m_threshold = static_cast<int>(std::clamp<long>(typed, 1, 255));
    SetThresholdText(control, m_threshold);
    return;
  }
  GlobalPageLayerBase::OnHfcCtrlPtrValueChanged(control, value);
  // The typed number is limited to one past either end, so that it fits an int;
  // ChangeSelectedFMotion then brings it into range.
  if (id == kSizeId)
    RequestChangeFMotion(SelectedMotion());
  else if (id == kMotionId)
    RequestChangeFMotion(static_cast<int>(std::clamp<long>(std::strtol(text, nullptr, 10), -1, kMotionCount)));
}

void GlobalFormantMotionLayer::OnIdleSectionReinitialized(Z6200::ISection* section) {
  // The names may have changed with the data. Refilling empties the list, so the current motion
  // has to be set in it again afterwards.
  FillNameList(false);
  OnChangeSelectedFMotion();
  GlobalPageLayerBase::OnIdleSectionReinitialized(section);
}

void GlobalFormantMotionLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  using M = MenuItemInfo;
  for (const M* entry : {&M::kMenuItemInfo_RenameFormantMotion, &M::kMenuItemInfo_Separator, &M::kMenuItemInfo_Load,
                         &M::kMenuItemInfo_Save, &M::kMenuItemInfo_Separator, &M::kMenuItemInfo_Import,
                         &M::kMenuItemInfo_Separator, &M::kMenuItemInfo_ReceiveAll, &M::kMenuItemInfo_TransmitAll,
                         &M::kMenuItemInfo_ReceiveFormantMotion, &M::kMenuItemInfo_TransmitFormantMotion,
                         &M::kMenuItemInfo_ReceiveCurFormantMotion, &M::kMenuItemInfo_TransmitCurFormantMotion})
    list.push_back(*entry);
}

// --- Transformations ---------------------------------------------------------------------------------

bool GlobalFormantMotionLayer::NormalizeFormantMotion(Z6200::IGlobalArraySection* section) {
  // Stretches the levels so that the highest becomes 255, keeping their proportions and the
  // length.
  Motion motion;
  if (!TakeMotion(section, 1, motion)) return false;
  const int bytes = motion.frames * kBands;
  const int highest = *std::max_element(motion.data, motion.data + bytes);
  // A silent motion would divide by zero, and one that already reaches 255 would not change.
  if (highest == 0 || highest == 255) return false;
  // With a highest level of 100, a level of 40 becomes 40 * 255 / 100 = 102 and 100 becomes 255.
  // The product is an int, so it does not overflow a byte.
  for (int i = 0; i < bytes; ++i)
    motion.data[i] = static_cast<std::uint8_t>(std::min(255, motion.data[i] * 255 / highest));
  return true;
}

// Removes the quiet frames at the start only. A frame is quiet when all its bands are below the
// threshold; the first with one band at or above it ends the search, and later quiet frames stay.
bool GlobalFormantMotionLayer::AutoTrimFormantMotion(Z6200::IGlobalArraySection* section, int threshold) {
  Motion motion;
  if (threshold < 1 || threshold > 255 || !TakeMotion(section, 1, motion)) return false;
  int quiet = 0;
  while (quiet < motion.frames) {
    const std::uint8_t* frame = motion.data + quiet * kBands;
    if (std::any_of(frame, frame + kBands, [&](std::uint8_t level) { return level >= threshold; })) break;
    ++quiet;
  }
  if (quiet == 0) return false;
  // With 100 frames, the first 12 of them quiet, 88 are kept. Source and target may overlap, hence
  // memmove below. If no frame is loud, nothing is moved and the length becomes 0.
  const int kept = motion.frames - quiet;
  // Frame `quiet` becomes frame 0; what lies past the new end stays as it was.
  if (kept > 0) std::memmove(motion.data, motion.data + quiet * kBands, static_cast<std::size_t>(kept) * kBands);
  section->PutParamI(kSizeId, kept);
  return true;
}

// Swaps frames from both ends inward, leaving the bands within a frame in order. With 5 frames, 0
// and 4 then 1 and 3 change places and frame 2 stays; fewer than 2 frames have nothing to swap.
bool GlobalFormantMotionLayer::ReverseFormantMotion(Z6200::IGlobalArraySection* section) {
  Motion motion;
  if (!TakeMotion(section, 2, motion)) return false;
  for (int k = 0; k < motion.frames / 2; ++k)
    std::swap_ranges(motion.data + k * kBands, motion.data + (k + 1) * kBands,
                     motion.data + (motion.frames - 1 - k) * kBands);
  return true;
}

// Resamples the motion to a new length: factor 2 turns 100 frames into 200, factor 0.5 into 50.
// 500 frames at factor 2 would give 1000 and are cut to 750.
bool GlobalFormantMotionLayer::ScaleFormantMotion(Z6200::IGlobalArraySection* section, double factor) {
  Motion motion;
  if (!TakeMotion(section, 1, motion)) return false;
  const double length = motion.frames * factor;
  // A negative, infinite or undefined factor gives no length; anything longer than a motion is a
  // full one.
  if (!(length >= 0.0) || std::isinf(length)) return false;
  const int frames = static_cast<int>(std::min(length, static_cast<double>(kMaxFrames)));
  // The length is rounded down, so 3 frames at 0.3 give 0.9 and thus none. Past this check the
  // factor is above 0, and the division below is valid.
  if (frames <= 0) return false;
  const int n = motion.frames;
  const double step = 1.0 / factor;
  // Frames outside the motion count as silent, so the last frames blend towards 0 and places
  // beyond the end come out as 0.
  auto level = [&](long long frame, int band) {
    return frame >= 0 && frame < n ? static_cast<double>(motion.data[frame * kBands + band]) : 0.0;
  };
  // Results go to a separate buffer because the source frames are still read; writing in place
  // would spoil those needed later.
  std::array<std::uint8_t, kFrameBytes> out{};
  for (int k = 0; k < kMaxFrames; ++k) {
    // Output frame k lies at source position k / factor: at factor 2, frame 5 is at 2.5, so i = 2
    // and f = 0.5.
    const double t = step * k;
    const auto i = static_cast<long long>(t);
    const double f = t - static_cast<double>(i);
    for (int band = 0; band < kBands; ++band) {
      // Levels 0, 100, 100 at f = 0.5 give 0 + 50 + (-50 * 0.5 * -0.5) = 62.5, stored as 62.
      const double a = level(i, band), b = level(i + 1, band), c = level(i + 2, band);
      // Newton's forward interpolation of the second order through the three frames.
      const double value = a + (b - a) * f + (0.5 * a - b + 0.5 * c) * f * (f - 1.0);
      // The curve can overshoot its points: 255, 255, 0 at f = 0.5 gives about 286, which would
      // wrap in a byte without the clamp.
      out[static_cast<std::size_t>(k * kBands + band)] =
          static_cast<std::uint8_t>(std::clamp(static_cast<int>(value), 0, 255));
    }
  }
  // Copies a full 750 frames whatever the new length, so no old frames remain past the end.
  std::memcpy(motion.data, out.data(), out.size());
  section->PutParamI(kSizeId, frames);
  return true;
}

bool GlobalFormantMotionLayer::ClearFormantMotion(Z6200::IGlobalArraySection* section) {
  Motion motion;
  if (!TakeMotion(section, 1, motion)) return false;
  std::uint8_t* end = motion.data + motion.frames * kBands;
  // Looked up before the fill, so that the result tells whether any level was set. The length is
  // not changed.
  const bool changed = std::any_of(motion.data, end, [](std::uint8_t level) { return level != 0; });
  std::fill(motion.data, end, std::uint8_t{0});
  return changed;
}
