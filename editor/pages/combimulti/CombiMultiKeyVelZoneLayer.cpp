/*
 * Edits the key and velocity zones of the timbres through text fields, slope lists and draggable
 * bars. Both kinds of zone share one code path, steered by a Zone record that holds offsets, slope
 * widths and layout. Edits from any of the controls meet in ApplyZoneValueChange, which limits the
 * value so that the two slopes still fit between the zone's ends, and then writes one parameter.
 * In the other direction, OnPostSynchronizeControlWithParam passes a parameter's value to
 * FollowZone, which moves the bar. A played note can also fill in the field being typed into.
 */
#include "editor/pages/combimulti/CombiMultiKeyVelZoneLayer.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "editor/base/ResourceManager.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/Z62ZoneSlopeBar.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/program/SoundPagePanel.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/CHfcBmp.h"
#include "gui/CHfcOffscreenContext.h"
#include "gui/controls/CHfcControl.h"
#include "gui/controls/CHfcCtrlCharEditText.h"
#include "model/Section.h"
#include "model/StringConverter.h"

namespace {

// Both width tables, the Zone reference and the clamp in Width share this size, and
// GetNearestIndex takes a table of the same length.
constexpr int kSlopeSteps = 16;
// Slope widths by slope index: semitones for a key zone, velocity steps for a velocity zone.
constexpr int kKeySlopeWidths[kSlopeSteps] = {0, 1, 2, 3, 4, 6, 8, 10, 12, 18, 24, 30, 36, 48, 60, 72};
// Both tables must start at 0 and rise: the searches below stop at, or keep, the last width that
// fits.
constexpr int kVelocitySlopeWidths[kSlopeSteps] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 96, 104, 112, 120};

constexpr int kLabelHeight = 13;
constexpr int kRowLabelWidth = 81, kRowControlX = 81, kColumnStep = 45, kRowStep = 18;
constexpr int kEntryWidth = 40, kSlopeListStyle = 7;
constexpr int kTimbreX = 85, kTimbreY = 5, kIndicatorY = 4;
// The full-size light is centred on 13 pixels in a combination, on its own 16 in a multi setup.
constexpr int kCombiIndicatorWidth = 13, kMultiIndicatorWidth = 16;
// Outside this range a typed number is not taken at face value but handed to the parameter's
// converter; see TypedZoneValue.
constexpr int kLowestTypedValue = 1, kHighestTypedValue = 127;
// A bar reports {part, value}: the zone's ends, then the slopes' ends.
constexpr int kPartBottom = 0, kPartTop = 1, kPartBottomSlope = 2, kPartTopSlope = 3;

// Clamps the index, so a value outside the table still gives a width: -1 counts as 0 and 20 as 15.
int Width(const int (&table)[kSlopeSteps], int index) { return table[std::clamp(index, 0, kSlopeSteps - 1)]; }

}  // namespace

// One kind of zone: its four parameters, slope widths, row labels and bar.
struct CombiMultiKeyVelZoneLayer::Zone {
  // Offsets within a timbre's block of 0x100 ids. The records are filled by position, so this
  // order must match the initialisers in KeyZone and VelocityZone; it is not the order of the rows
  // on the page.
  int top, topSlope, bottomSlope, bottom;
  const int (&widths)[kSlopeSteps];
  // Rows in order: the two ends as fields, then the two slopes as lists.
  const char* rowLabels[4];
  // barId is the id of timbre 1's bar; adding the timbre index gives the others. CreateZoneRows
  // also uses it to choose the array that stores the bars.
  int barId, barY, barMinimum;
  // The container under the bars and its two centred labels.
  int baseY, baseHeight, labelY;
  const char* baseLabel;
};

// Finds the index whose width is nearest to the one asked for without exceeding the limit. In the
// key table, width 7 with limit 20 lies between 6 and 8, and the tie goes to the narrower, index
// 5. Width 100 with limit 20 stops at 18, index 9, because the next width is 24. A negative limit
// or width gives 0.
int GetNearestIndex(const int table[16], int width, int limit) {
  for (int i = 0; i < kSlopeSteps - 1; ++i) {
    // The limit is tested before the width, so the wider neighbour is never chosen when it does
    // not fit.
    if (table[i + 1] > limit) return i;
    if (table[i + 1] <= width) continue;
    return std::abs(table[i] - width) <= std::abs(table[i + 1] - width) ? i : i + 1;
  }
  return kSlopeSteps - 1;
}

CombiMultiKeyVelZoneLayer::CombiMultiKeyVelZoneLayer(Z6200::IRemoteSynth* synth, Z6200::eMode mode, bool twoGroups)
    : CombiMultiLayerBase(synth, mode, twoGroups) {}

int CombiMultiKeyVelZoneLayer::GetNearestKeyIndex(int width, int limit) const {
  return GetNearestIndex(kKeySlopeWidths, width, limit);
}

int CombiMultiKeyVelZoneLayer::GetNearestVelIndex(int width, int limit) const {
  return GetNearestIndex(kVelocitySlopeWidths, width, limit);
}

// Null for a timbre out of range, and also while the page has no bars, before OnCreate and after
// OnDestroy.
Z62ZoneSlopeBar* CombiMultiKeyVelZoneLayer::GetKeyBar(int timbre) const {
  return timbre >= 0 && timbre < kTracks ? m_keyBars[timbre] : nullptr;
}

Z62ZoneSlopeBar* CombiMultiKeyVelZoneLayer::GetVelocityBar(int timbre) const {
  return timbre >= 0 && timbre < kTracks ? m_velocityBars[timbre] : nullptr;
}

// --- Lifecycle -----------------------------------------------------------------------------------

bool CombiMultiKeyVelZoneLayer::OnCreate() {
  // The fields are made before the bars, so the pointers start out null and a synchronisation that
  // arrives in between skips the missing bar.
  std::fill(std::begin(m_keyBars), std::end(m_keyBars), nullptr);
  std::fill(std::begin(m_velocityBars), std::end(m_velocityBars), nullptr);
  CreateKeyZoneControls();
  CreateVelocityZoneControls();
  // Once more now that every bar exists: each bar end depends on the others' parameters.
  SynchronizeAllControlWithParam(GetParamSection(GetTargetMode(), GetParamIdBase(0) + kTopKey), true);
  // Registers for the synth's MIDI data, which arrives in OnRemoteSynthMIDIIn. OnDestroy must undo
  // this with the same sink.
  if (m_pSynth) m_pSynth->AdviseMIDISink(this);
  return CombiMultiLayerBase::OnCreate();
}

bool CombiMultiKeyVelZoneLayer::OnDestroy() {
  // Unregisters first, so that no MIDI data is delivered to a page whose controls are being taken
  // down.
  if (m_pSynth) m_pSynth->UnadviseMIDISink(this);
  const bool result = CombiMultiLayerBase::OnDestroy();
  // The arrays are plain pointers to controls placed on the page, so they are cleared once the
  // base class has finished its teardown.
  std::fill(std::begin(m_keyBars), std::end(m_keyBars), nullptr);
  std::fill(std::begin(m_velocityBars), std::end(m_velocityBars), nullptr);
  return result;
}

// --- Layout ----------------------------------------------------------------------------------------

void CombiMultiKeyVelZoneLayer::CreateKeyZoneControls() {
  const bool framed = GetTargetMode() == 4;
  for (int t = 0; t < kTracks; ++t) {
    SoundPagePanel column = SoundPage::AddPanel(*this, kTimbreImage, kTimbreX + kColumnStep * t, kTimbreY, 0, 0);
    column.container->framed = framed;
    AddTrackShiftList(t / kTracksPerGroup, column.container);
    CreateTimbreNumbers(&column.creater, column.container, t);
  }
  SoundPagePanel title = SoundPage::AddPanel(*this, SoundPage::kTitleBarImage, 6, 5, 78,
                                             SoundPage::ImageHeight(SoundPage::kTitleBarImage));
  SoundPage::PlaceLabel(*this, title.container,
                        title.creater.CreateLabel(5, 5, "K/V Zone", 60, kLabelHeight, 1, 0, 1, -1));
  // The first row's y has to agree with the zone's baseY: four rows of 18 from 26 end at 98, where
  // the key body starts. For velocity, 217 + 72 = 289.
  CreateZoneRows(*KeyZone(), 26);
}

void CombiMultiKeyVelZoneLayer::CreateVelocityZoneControls() { CreateZoneRows(*VelocityZone(), 217); }

void CombiMultiKeyVelZoneLayer::CreateZoneRows(const Zone& zone, int firstRowY) {
  const Z6200::eMode mode = GetTargetMode();
  // Row order, which must match rowLabels: both ends come first, then both slopes. The test r < 2
  // below depends on it.
  const int offsets[4] = {zone.top, zone.bottom, zone.topSlope, zone.bottomSlope};
  for (int r = 0; r < 4; ++r) {
    SoundPagePanel row = SoundPage::AddPanel(*this, "Container_HorizontalBar", 6, firstRowY + kRowStep * r, 0, 0);
    SoundPage::PlaceLabel(*this, row.container,
                          row.creater.CreateLabel(8, 2, zone.rowLabels[r], kRowLabelWidth, kLabelHeight, 0, 0, 1, -1));
    for (int t = 0; t < kTracks; ++t) {
      // The control's id is the parameter id itself, and the edit handlers later read the timbre
      // block and the offset back out of it.
      const int id = GetParamIdBase(t) + offsets[r];
      const int x = kRowControlX + kColumnStep * t;
      CHfcControl* control =
          r < 2 ? static_cast<CHfcControl*>(row.creater.CreateTextEdit(x, 2, kEntryWidth, kLabelHeight, id, false))
                : static_cast<CHfcControl*>(row.creater.CreateDropdownList(x, 2, kSlopeListStyle, id));
      // The page's, not the row's: the fields stay when a row would be hidden.
      SoundPage::PlaceControl(*this, nullptr, control, mode, id);
    }
  }
  SoundPagePanel base = SoundPage::AddPanel(*this, SoundPage::kBodyImage, 6, zone.baseY,
                                            SoundPage::ImageWidth(SoundPage::kBodyImage), zone.baseHeight);
  SoundPage::PlaceLabel(*this, base.container,
                        base.creater.CreateLabel(0, zone.labelY, zone.baseLabel, 46, kLabelHeight, 2, 1, 1, -1));
  SoundPage::PlaceLabel(*this, base.container,
                        base.creater.CreateLabel(0, zone.labelY + 16, "Zone", 46, kLabelHeight, 2, 1, 1, -1));
  // The bars are stored as well as placed, since FollowZone has to reach them directly: they are
  // bound to no parameter.
  Z62ZoneSlopeBar** bars = zone.barId == kKeyBarId ? m_keyBars : m_velocityBars;
  for (int t = 0; t < kTracks; ++t)
    bars[t] = CreateBar(kBarX, zone.barY + kBarStep * t, zone.barId + t, zone.barMinimum);
}

Z62ZoneSlopeBar* CombiMultiKeyVelZoneLayer::CreateBar(int x, int y, int id, int minimum) {
  XEControlCreater creater(nullptr, 0, 0);
  // The bar starts at kBarX and takes the keyboard picture's width, which lines it up with the
  // pictures OnPostDrawBackground copies to the same x.
  Z62ZoneSlopeBar* bar = creater.CreateZoneSlopeBar(x, y, id, SoundPage::ImageWidth(kKeyboardImage));
  if (!bar) return nullptr;
  // Keys start at 0 and velocities at 1, as given by the zone's barMinimum.
  bar->SetMinIntValue(minimum, false);
  // Driven by the page from both ends' parameters, so bound to none.
  SoundPage::PlaceControl(*this, nullptr, bar, GetTargetMode(), -1);
  return bar;
}

void CombiMultiKeyVelZoneLayer::CreateTimbreNumbers(XEControlCreater* creater, XEControlContainer* container,
                                                    int timbre) {
  if (!creater || !container) return;
  const int lightWidth = GetTargetMode() == 4 ? kMultiIndicatorWidth : kCombiIndicatorWidth;
  AddTrackIndicator(*creater, container, timbre, (container->width - lightWidth) / 2, kIndicatorY, false);
}

void CombiMultiKeyVelZoneLayer::OnPostDrawBackground(CHfcOffscreenContext* context) {
  if (!context) return;
  const std::pair<const char*, int> pictures[2] = {{kKeyboardImage, kKeyboardY},
                                                   {kVelocityScaleImage, kVelocityScaleY}};
  // An image that cannot be loaded is left out and the other is still drawn. The bars are separate
  // controls and do not depend on it.
  for (const auto& [name, y] : pictures)
    if (CHfcBmp* bmp = ResourceManager::LoadImageFromCache(name))
      context->CopyBmp(kBarX, y, bmp->m_width, bmp->m_height, bmp, 0, 0);
}

// --- The bars follow the model -------------------------------------------------------------------

void CombiMultiKeyVelZoneLayer::OnPostSynchronizeControlWithParam(CHfcControl*, Z6200::ISection*, int id) {
  // The high byte names the timbre. If timbre 1's base were 0x2400, an id of 0x26xx would give
  // (0x2600 - 0x2400) / 256 = 2.
  const int t = ((id & 0xFF00) - GetParamIdBase(0)) / 256;
  // The last test compares the block with the timbre's real base, so an id from an unrelated block
  // is dropped even when the division gives a plausible timbre.
  if (t < 0 || t >= kTracks || (id & 0xFF00) != GetParamIdBase(t)) return;
  const int offset = id & 0xFF;
  const int value = GetParamValue(GetTargetMode(), id);
  // The range tests need the slope offsets to lie between those of the two ends. The bar check
  // covers calls made before the bars exist.
  if (offset >= kTopKey && offset <= kBottomKey && m_keyBars[t])
    FollowZone(*KeyZone(), m_keyBars[t], id & 0xFF00, offset, value);
  else if (offset >= kTopVelocity && offset <= kBottomVelocity && m_velocityBars[t])
    FollowZone(*VelocityZone(), m_velocityBars[t], id & 0xFF00, offset, value);
}

// Moves the parts of a bar that depend on the changed parameter. A slope is stored as a width
// index, while the bar wants a position, so moving an end moves its slope's end as well. For a key
// zone, top 100 with slope index 6, width 8, puts the slope's end at 92; bottom 36 with index 7,
// width 10, puts it at 46.
void CombiMultiKeyVelZoneLayer::FollowZone(const Zone& zone, Z62ZoneSlopeBar* bar, int base, int offset, int value) {
  const Z6200::eMode mode = GetTargetMode();
  // Reads the partner parameter in the same timbre block; the changed one comes in as value.
  auto read = [&](int o) { return GetParamValue(mode, base + o); };
  if (offset == zone.top) {
    bar->SetParamZoneMax(value, true);
    bar->SetParamSlopeMax(value - Width(zone.widths, read(zone.topSlope)), true);
  } else if (offset == zone.topSlope) {
    bar->SetParamSlopeMax(read(zone.top) - Width(zone.widths, value), true);
  } else if (offset == zone.bottomSlope) {
    bar->SetParamSlopeMin(read(zone.bottom) + Width(zone.widths, value), true);
  } else if (offset == zone.bottom) {
    bar->SetParamZoneMin(value, true);
    bar->SetParamSlopeMin(value + Width(zone.widths, read(zone.bottomSlope)), true);
  }
}

// --- Edits -------------------------------------------------------------------------------------------

void CombiMultiKeyVelZoneLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  const int id = control ? control->GetControlId() : -1;
  // The mask drops the timbre byte and the lowest two bits, so one comparison covers four
  // neighbouring offsets. It works only while kTopKey and kTopVelocity are multiples of four.
  if ((id & 0xFC) == kTopKey)
    ApplyKeyValueChange(id, value, true);
  else if ((id & 0xFC) == kTopVelocity)
    ApplyVelValueChange(id, value, true);
}

void CombiMultiKeyVelZoneLayer::OnHfcCtrlPtrValueChanged(CHfcControl* control, void* value) {
  const int id = control ? control->GetControlId() : -1;
  const int barKind = id & 0xF0000;
  // The sign test is needed because -1, used for a missing control, has all the bits of the mask
  // set.
  if (id >= 0 && (barKind == kKeyBarId || barKind == kVelocityBarId)) {
    // The bar's low byte is its timbre index, as added to barId in CreateZoneRows.
    const int t = id & 0xFF;
    if (!value || t >= kTracks) return;
    const int* report = static_cast<const int*>(value);
    const Zone& zone = barKind == kKeyBarId ? *KeyZone() : *VelocityZone();
    int offset = -1;
    switch (report[0]) {
      case kPartBottom: offset = zone.bottom; break;
      case kPartTop: offset = zone.top; break;
      case kPartBottomSlope: offset = zone.bottomSlope; break;
      case kPartTopSlope: offset = zone.topSlope; break;
      default: return;
    }
    // A bar reports a position, also for a slope, so the last argument is false and the width is
    // worked out from the zone's end.
    ApplyZoneValueChange(zone, GetParamIdBase(t) + offset, report[1], false);
    return;
  }
  // The cast gives null for a null control, which then goes on to the base class. Text fields are
  // dealt with completely here and do not reach it.
  if (dynamic_cast<CHfcCtrlCharEditText*>(control)) {
    const char* text = value ? static_cast<const char*>(value) : "";
    if ((id & 0xFC) == kTopKey)
      ApplyKeyValueChange(id, TypedZoneValue(id, text), true);
    else if ((id & 0xFC) == kTopVelocity)
      ApplyVelValueChange(id, TypedZoneValue(id, text), true);
    return;
  }
  CombiMultiLayerBase::OnHfcCtrlPtrValueChanged(control, value);
}

int CombiMultiKeyVelZoneLayer::TypedZoneValue(int id, const char* text) {
  // Text that does not begin with a number gives 0, so a note name such as C4 falls below the
  // accepted range and goes to the converter.
  const int number = std::atoi(text);
  if (number >= kLowestTypedValue && number <= kHighestTypedValue) return number;
  // A note name, or a value the parameter shows as text.
  Z6200::PARAMDESC desc{};
  // With no description or no converter, the number is returned as it was read.
  if (GetParamDesc(&desc, GetTargetMode(), id) && desc.converter) return desc.converter->Parse(text);
  return number;
}

void CombiMultiKeyVelZoneLayer::ApplyKeyValueChange(int id, int value, bool fromList) {
  ApplyZoneValueChange(*KeyZone(), id, value, fromList);
}

void CombiMultiKeyVelZoneLayer::ApplyVelValueChange(int id, int value, bool fromList) {
  ApplyZoneValueChange(*VelocityZone(), id, value, fromList);
}

// Keeps bottom + bottom slope + top slope <= top. The edited parameter gives way and the other
// three stay as they are. fromList tells whether a slope's value is a table index or a bar
// position; for the two ends it makes no difference.
void CombiMultiKeyVelZoneLayer::ApplyZoneValueChange(const Zone& zone, int id, int value, bool fromList) {
  const Z6200::eMode mode = GetTargetMode();
  const int base = id & 0xFF00;
  const int offset = id & 0xFF;
  const int top = GetParamValue(mode, base + zone.top);
  const int bottom = GetParamValue(mode, base + zone.bottom);
  const int topSlope = Width(zone.widths, GetParamValue(mode, base + zone.topSlope));
  const int bottomSlope = Width(zone.widths, GetParamValue(mode, base + zone.bottomSlope));
  // From a list or text the value is an index: the widest that fits, but no wider than asked for.
  auto fitting = [&](int room) {
    int index = 0;
    // The widths rise, so the last match is the widest. In the key table, index 10 with room 20
    // gives 9, as 18 fits and 24 does not. A negative value skips the loop and gives 0.
    for (int j = 0; j <= std::min(value, kSlopeSteps - 1); ++j)
      if (zone.widths[j] <= room) index = j;
    return index;
  };
  int result = 0;
  if (offset == zone.top) {
    // The top stops where the slopes would meet: with bottom 36 and slopes of 8 and 12, asking for
    // 50 gives 56.
    result = std::max(value, bottom + topSlope + bottomSlope);
  } else if (offset == zone.bottom) {
    // The mirror case: with top 100 and the same slopes, asking for 90 gives 80.
    result = std::min(value, top - topSlope - bottomSlope);
  } else if (offset == zone.topSlope) {
    // What the other slope leaves over: top 100, bottom 36 and a bottom slope of 12 leave 52, so
    // the widest key slope that fits is 48, index 13.
    const int room = top - bottom - bottomSlope;
    // For a bar the distance from the top is the wanted width: a slope end dragged to 93 under top
    // 100 asks for 7 and gets index 5, width 6.
    result = fromList ? fitting(room) : GetNearestIndex(zone.widths, top - value, room);
  } else if (offset == zone.bottomSlope) {
    const int room = top - bottom - topSlope;
    result = fromList ? fitting(room) : GetNearestIndex(zone.widths, value - bottom, room);
  } else {
    // An offset that belongs to neither an end nor a slope of this zone writes nothing.
    return;
  }
  PutParamValue(mode, id, result);
}

// --- Note input ------------------------------------------------------------------------------------

void CombiMultiKeyVelZoneLayer::OnMidiIn(unsigned char status, unsigned char data1, unsigned char data2) {
  // Passed on unfiltered, since OnNoteInput checks the status itself; the base class still
  // receives each message afterwards.
  OnNoteInput(status, data1, data2);
  CombiMultiLayerBase::OnMidiIn(status, data1, data2);
}

void CombiMultiKeyVelZoneLayer::OnRemoteSynthMIDIIn(Z6200::IRemoteSynth*, const void* data, unsigned length) {
  // Data from the synth counts only while the page is shown, and an empty block is dropped before
  // its first byte is read.
  if (!IsShown() || !data || length == 0) return;
  const auto* bytes = static_cast<const unsigned char*>(data);
  if ((bytes[0] & 0xF0) != 0x90) return;
  // Data bytes that the block is too short to hold count as 0.
  OnNoteInput(bytes[0], length > 1 ? bytes[1] : 0, length > 2 ? bytes[2] : 0);
}

void CombiMultiKeyVelZoneLayer::OnNoteInput(unsigned char status, unsigned char data1, unsigned char data2) {
  // A note-on of velocity 0 counts: its note number still names a key.
  if ((status & 0xF0) != 0x90) return;
  CHfcCtrlCharEditText* entry = nullptr;
  // Stops at the first text field that is being edited. With none open, the note has no effect on
  // the page.
  for (int i = 0; i < GetControlCount() && !entry; ++i) {
    auto* candidate = dynamic_cast<CHfcCtrlCharEditText*>(GetControl(i));
    if (candidate && candidate->IsEditing()) entry = candidate;
  }
  if (!entry) return;
  const SParamIdInfo info = GetParameterIdByControl(entry);
  if (!info.Counts()) return;
  const int offset = info.paramId & 0xFF;
  int value = 0;
  // Only the ends of a zone accept a note. Note 60 played at velocity 100 puts 60 in a key field
  // or 100 in a velocity field.
  if (offset == kTopKey || offset == kBottomKey)
    value = data1;
  else if (offset == kTopVelocity || offset == kBottomVelocity)
    value = data2;
  else
    return;
  Z6200::PARAMDESC desc{};
  // The converter that formats the value here is the one TypedZoneValue can parse with, so a key
  // can appear as text and still be read back; without one, plain digits are used.
  std::string text = GetParamDesc(&desc, GetTargetMode(), info.paramId) && desc.converter
                         ? desc.converter->Format(value)
                         : std::to_string(value);
  // Into the field being typed into, not confirmed: the user's confirmation applies it.
  entry->SetPtrValue(text.data(), true);
}

const CombiMultiKeyVelZoneLayer::Zone* CombiMultiKeyVelZoneLayer::KeyZone() {
  using L = CombiMultiKeyVelZoneLayer;
  // Built once, on the first call, and kept until the program ends, so the returned pointer stays
  // valid. The values follow the order of Zone's members.
  static const L::Zone zone{L::kTopKey,
                            L::kKeyTopSlope,
                            L::kKeyBottomSlope,
                            L::kBottomKey,
                            kKeySlopeWidths,
                            {"Top Key", "Bottom Key", "Top Slope", "Bottom Slope"},
                            L::kKeyBarId,
                            L::kKeyBarY,
                            0,
                            98,
                            115,
                            43,
                            "Key"};
  return &zone;
}

const CombiMultiKeyVelZoneLayer::Zone* CombiMultiKeyVelZoneLayer::VelocityZone() {
  using L = CombiMultiKeyVelZoneLayer;
  // Differs from the key zone in its offsets, widths, bar ids and layout, and in a bar minimum of
  // 1 instead of 0; the code that uses it is the same.
  static const L::Zone zone{L::kTopVelocity,
                            L::kVelTopSlope,
                            L::kVelBottomSlope,
                            L::kBottomVelocity,
                            kVelocitySlopeWidths,
                            {"Top Velocity", "Bottom Velocity", "Top Slope", "Bottom Slope"},
                            L::kVelocityBarId,
                            L::kVelocityBarY,
                            1,
                            289,
                            104,
                            37,
                            "Velocity"};
  return &zone;
}
