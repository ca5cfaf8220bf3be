/*
 * Edits many tuning parameters through two fixed sets of twelve number fields. The fields keep
 * their control ids for the life of the page, while the parameter behind each one changes:
 * OnUserOctaveChanged and OnAllNotesOctaveChanged compute the new parameter id, relink the field
 * and then refresh it. OnCreate loads the two keyboard pictures, builds the controls and calls
 * both functions with 0 to reach a consistent first state. Later calls come from the scale list
 * and the octave selector, which are bound to no parameter themselves.
 */
#include "editor/pages/global/GlobalUserScaleLayer.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "editor/base/ResourceManager.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/global/GlobalPageMenus.h"
#include "editor/pages/global/GlobalPagePanels.h"
#include "editor/pages/global/XEOctaveSelector.h"
#include "editor/pages/program/SoundPagePanel.h"
#include "editor/shell/XEControlContainer.h"
#include "editor/shell/XEUtils.h"
#include "gui/CHfcBmp.h"
#include "gui/controls/CHfcCtrlCharEditText.h"

namespace {

// Where the label-and-field pair of each note lies on a keyboard picture: the white keys' fields
// low, the black keys' high.
struct KeyPosition {
  // Top left corner of the field, measured from the corner of the keyboard picture.
  int x, y;
};
// In chromatic order from C to B, because the index is also the note's offset within the octave.
// White keys have y 85 and black keys y 30; the wider step from E (126) to F (185) is where no
// black key lies between.
constexpr KeyPosition kKeyPositions[GlobalUserScaleLayer::kKeys] = {
    {8, 85},   {38, 30},  {67, 85},  {97, 30},  {126, 85}, {185, 85},
    {215, 30}, {244, 85}, {274, 30}, {303, 85}, {333, 30}, {362, 85},
};
constexpr const char* kScaleNoteNames[GlobalUserScaleLayer::kKeys] = {"C(Key)", "C#", "D",  "D#", "E",  "F",
                                                                      "F#",     "G",  "G#", "A",  "A#", "B"};
// The label's top is 18 pixels above the field's and the label is 13 high, which leaves 5 pixels
// between them.
constexpr int kFieldWidth = 40, kFieldHeight = 13, kLabelRise = 18;
// Each keyboard lies 15 pixels below the top of its body panel: 46 + 15 = 61 and 210 + 15 = 225.
constexpr int kKeyboardX = 176, kScaleKeyboardY = 61, kAllNotesKeyboardY = 225;
constexpr int kSelectorX = 116, kSelectorY = 358;
constexpr int kTitleWidth = 120;
// Drop-down width class 2: 115 x 13.
constexpr int kScaleListStyle = 2;

// The notes of the all-notes scale: octave 10 stops at note 127.
constexpr int kNotes = 128;

}  // namespace

GlobalUserScaleLayer::GlobalUserScaleLayer(Z6200::IRemoteSynth* synth) : GlobalPageLayerBase(synth, true) {}

bool GlobalUserScaleLayer::OnCreate() {
  // Both pictures are fetched before OnAllNotesOctaveChanged runs, since it assigns one of them to
  // the lower keyboard.
  mOctaveImage = ResourceManager::LoadImageFromCache(kOctaveImage);
  mOctave10Image = ResourceManager::LoadImageFromCache(kOctave10Image);
  CreateUserOctaveControls();
  CreateAllNotesControls();
  // These calls find the list, selector and fields by id, so they must follow the creation of the
  // controls.
  OnUserOctaveChanged(0);
  OnAllNotesOctaveChanged(0);
  GlobalPageLayerBase::OnCreate();
  return true;
}

void GlobalUserScaleLayer::CreateUserOctaveControls() {
  using namespace SoundPage;
  const int bodyWidth = ImageWidth(kBodyImage);
  GlobalPagePanels::AddTitleBar(*this, 6, 5, ImageWidth(kTitleBarImage), "User Octave Scale", kTitleWidth);

  XEControlCreater choice = AddPanel(*this, kBodyImage, 6, 25, bodyWidth, 20).creater;
  PlaceLabel(*this, nullptr, choice.CreateLabel(10, 4, "Octave Scale", 80, 13, 0, 0, 1, -1));
  if (XEDropdownList* list = choice.CreateDropdownList(100, 4, kScaleListStyle, kScaleListId)) {
    for (int s = 0; s < kScaleCount; ++s) {
      // Numbers are padded to two digits, from 00 to 15, and match the item index that
      // OnUserOctaveChanged receives.
      const std::string item = std::string("User Octave Scale ") + (s < 10 ? "0" : "") + std::to_string(s);
      list->AddItem(item.c_str(), false);
    }
    // The parameter id is -1 because the list only selects what is edited. Its control id,
    // kScaleListId, is what the change handlers test for.
    PlaceControl(*this, nullptr, list, GetTargetMode(), -1);
  }

  AddPanel(*this, kBodyImage, 6, 46, bodyWidth, 140);
  XEControlCreater keyboard = AddPanel(*this, kOctaveImage, kKeyboardX, kScaleKeyboardY, 0, 0).creater;
  CreateOctaveEdit(keyboard, kScaleFirstId);
}

void GlobalUserScaleLayer::CreateAllNotesControls() {
  using namespace SoundPage;
  const int bodyWidth = ImageWidth(kBodyImage);
  SoundPagePanel bar = AddPanel(*this, kTitleBarImage, 6, 190, 0, 0);
  PlaceLabel(*this, nullptr, bar.creater.CreateLabel(10, 4, "User All Notes Scale", kTitleWidth, 13, 1, 0, 1, -1));

  AddPanel(*this, kBodyImage, 6, 210, bodyWidth, 140);
  SoundPagePanel keyboard = AddPanel(*this, kOctaveImage, kKeyboardX, kAllNotesKeyboardY, 0, 0);
  // Kept because this picture changes with the octave; the upper keyboard's never does, so its
  // container is not remembered.
  mAllNotesKeyboard = keyboard.container;
  CreateOctaveEdit(keyboard.creater, kAllNotesFirstId);

  AddPanel(*this, kBodyImage, 6, 351, bodyWidth, 39);
  auto* selector = new XEOctaveSelector();
  // Until PlaceControl is reached nothing else holds the selector, so a failed Create has to
  // delete it here. The fields then stay on octave 0, as OnAllNotesOctaveChanged does nothing
  // without a selector.
  if (!selector->Create(kSelectorX, kSelectorY, ResourceManager::LoadImageFromCache(kBodyImage), 0, 0,
                        kOctaveSelectorId)) {
    delete selector;
    return;
  }
  PlaceControl(*this, nullptr, selector, GetTargetMode(), -1);
}

// firstId both tells the keyboards apart and numbers the fields. The first binding is to the
// parameter with the field's own id, that is scale 0 or octave 0.
void GlobalUserScaleLayer::CreateOctaveEdit(XEControlCreater& factory, int firstId) {
  const bool allNotes = firstId == kAllNotesFirstId;
  const int labelId = allNotes ? kAllNotesLabelId : kScaleLabelId;
  for (int k = 0; k < kKeys; ++k) {
    const KeyPosition& at = kKeyPositions[k];
    const std::string name = allNotes ? XEUtils::GetKeyNoteString(k) : kScaleNoteNames[k];
    SoundPage::PlaceLabel(*this, nullptr,
                          factory.CreateLabel(at.x, at.y - kLabelRise, name, kFieldWidth, 13, 0, 0, 1, labelId + k));
    SoundPage::PlaceControl(*this, nullptr,
                            factory.CreateTextEdit(at.x, at.y, kFieldWidth, kFieldHeight, firstId + k, false),
                            GetTargetMode(), firstId + k);
  }
}

void GlobalUserScaleLayer::OnUserOctaveChanged(int scale) {
  CHfcControl* list = GetControlById(kScaleListId, 0);
  if (!list) return;
  scale = std::clamp(scale, 0, kScaleCount - 1);
  list->SetIntValue(scale, true);
  for (int k = 0; k < kKeys; ++k) {
    CHfcControl* field = GetControlById(kScaleFirstId + k, 0);
    if (!field) continue;
    // Scales lie twelve ids apart: note D (k = 2) of scale 3 is 0x81000000 + 38 = 0x81000026. The
    // last one, scale 15 note 11, is 0x810000BF and stays below the all-notes range.
    RelinkControlWithParam(field, GetTargetMode(), kScaleFirstId + kKeys * scale + k);
    // Must follow the relink; otherwise the field would go on showing the detune of the scale
    // chosen before.
    SynchronizeControlWithParam(field, true);
  }
}

void GlobalUserScaleLayer::OnAllNotesOctaveChanged(int octave) {
  CHfcControl* selector = GetControlById(kOctaveSelectorId, 0);
  if (!selector) return;
  octave = std::clamp(octave, 0, XEOctaveSelector::kLastOctave);
  selector->SetIntValue(octave, true);
  for (int k = 0; k < kKeys; ++k) {
    // Octave 5 covers notes 60 to 71. Octave 10 covers 120 to 131, of which only 120 to 127 exist,
    // so k from 8 to 11 is not present.
    const int note = kKeys * octave + k;
    const bool present = note < kNotes;
    if (CHfcControl* label = GetControlById(kAllNotesLabelId + k, 0)) {
      if (present) {
        std::string name = XEUtils::GetKeyNoteString(note);
        label->SetPtrValue(name.data(), true);
        // Shown explicitly because the label may have been hidden by an earlier visit to octave
        // 10.
        label->Show(true);
      } else {
        label->Hide(true);
      }
    }
    CHfcControl* field = GetControlById(kAllNotesFirstId + k, 0);
    if (!field) continue;
    // Past note 127 the field is bound to a spare hidden parameter and stays hidden.
    RelinkControlWithParam(field, GetTargetMode(), kAllNotesFirstId + note);
    SynchronizeControlWithParam(field, true);
    // Hidden after the refresh, so that the refresh cannot have the last word on visibility.
    if (!present) field->Hide(true);
  }
  if (mAllNotesKeyboard)
    mAllNotesKeyboard->image = octave == XEOctaveSelector::kLastOctave ? mOctave10Image : mOctaveImage;
  // The image was replaced directly in the container, so the page has to be asked to redraw.
  SetRedrawFlag(true);
}

void GlobalUserScaleLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  // A null control yields -1, which matches neither selector, and so falls through to the base
  // class.
  const int id = control ? control->GetControlId() : -1;
  if (id == kOctaveSelectorId) return OnAllNotesOctaveChanged(value);
  if (id == kScaleListId) return OnUserOctaveChanged(value);
  GlobalPageLayerBase::OnHfcCtrlIntValueChanged(control, value);
}

void GlobalUserScaleLayer::OnHfcCtrlPtrValueChanged(CHfcControl* control, void* value) {
  if (control && control->GetControlId() == kScaleListId) {
    const char* text = value ? static_cast<const char*>(value) : "";
    // The list's maximum is its item count: the last scale is one below it.
    const int last = control->GetMinIntValue() + kScaleCount - 1;
    // Text without a leading number gives 0. Clamping is done on the long, before the cast, so a
    // huge entry ends at the last scale instead of wrapping.
    const long typed = std::strtol(text, nullptr, 10);
    OnUserOctaveChanged(static_cast<int>(std::clamp<long>(typed, control->GetMinIntValue(), last)));
  }
  GlobalPageLayerBase::OnHfcCtrlPtrValueChanged(control, value);
}

void GlobalUserScaleLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  // The list may already hold entries, so the insertion point is counted from its old size: with
  // two entries before, the global ones start at index 2 and the new item goes to index 3. At
  // least one entry must have been appended for that position to exist.
  const auto first = list.size();
  GlobalPageMenus::AppendGlobalDataList(list, false);
  // "Copy Scale" right after "Write Global Setting".
  list.insert(std::next(list.begin(), static_cast<long>(first) + 1), MenuItemInfo::kMenuItemInfo_CopyScale);
}
