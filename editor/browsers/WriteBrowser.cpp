/*
 * Lets the user give the current sound a category, sub-category, name and destination, and then
 * has the synthesizer store it there. OnCreate fills the controls from the current sound, and the
 * change handlers keep the sub-category names and the destination text in step with the choices.
 * The choices stay in the controls until OnSave, which asks for confirmation, puts them into the
 * current sound and sends the write command. A song has no categories and goes to its own number,
 * so its dialog is shorter. OnSave and OnCancel both end the modal state.
 */
#include "editor/browsers/WriteBrowser.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#include "editor/browsers/ConfirmedSound.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEStaticText.h"
#include "editor/shell/XEUtils.h"
#include "gui/controls/CHfcCtrlCharEditText.h"
#include "gui/controls/CHfcCtrlSwitch.h"
#include "model/Section.h"
#include "model/Sound.h"
#include "platform/MessageThread.h"
#include "platform/services/HfcAlert.h"
#include "remote/synth/IRemoteSynth.h"

namespace {

constexpr unsigned kLabelColor = 0xff6178c2u;
constexpr const char* kLabelFont = "FontGeneva10";
constexpr int kListStyle = 10;
constexpr int kFieldWidth = 164;
constexpr int kFieldHeight = 16;
// In this mode the sound is a song: OnCreate leaves out the category lists and fixes the
// destination.
constexpr int kSequencerMode = 4;
// The destination text: three digits, a blank and a whole name.
constexpr int kDestinationChars = 4 + WriteBrowser::kNameLength;
constexpr int kAlignRight = 2;

// The two modes whose banks are tied to an oscillator kind, so that OnCreate has to rule some of
// them out.
bool IsProgramMode(int mode) { return mode == 2 || mode == 3; }

}  // namespace

WriteBrowser::WriteBrowser(Z6200::IRemoteSynth* synth, int unused, const std::string& caption,
                           UnsentEdit::Teller teller)
    : CTabPageLayer(synth, caption), m_unused(unused), m_teller(std::move(teller)) {}

// Adds a new control to the page, hidden, and hands it back so that creation and set-up can be
// chained. A control that could not be made comes back as null, which the callers test. Labels
// pass false for listen, as they have nothing to report.
template <class T>
T* WriteBrowser::Attach(T* control, bool listen) {
  if (!control) return nullptr;
  AddControl(control, false);
  if (listen) control->m_pListener = this;
  control->Show(false);
  return control;
}

// Null when the page has no such control or it is of another class. A song's dialog has no
// category lists, so the callers have to test for it.
XEDropdownList* WriteBrowser::List(int id) { return dynamic_cast<XEDropdownList*>(GetControlById(id, 0)); }

CHfcCtrlCharEditText* WriteBrowser::Field(int id) { return dynamic_cast<CHfcCtrlCharEditText*>(GetControlById(id, 0)); }

// A missing list or a negative position counts as bank 0, so the result can be used as a bank
// number without a further test.
int WriteBrowser::ChosenBank() {
  XEDropdownList* banks = List(kIdBank);
  const int bank = banks ? banks->SelectedPosition() : -1;
  return bank < 0 ? 0 : bank;
}

// Keeps the pointer as well as returning it: OnCreate sets the switch up, and OnSave disables it
// later.
CHfcControl* WriteBrowser::CreateSaveSwitch() {
  XEControlCreater factory(GetBackgroundImage(), 0, 0);
  m_pSaveSwitch = Attach(factory.CreateSwitch(140, 385, "Switch_Blue_OK", 2, kIdSave, 0));
  return m_pSaveSwitch;
}

CHfcControl* WriteBrowser::CreateCancelSwitch() {
  XEControlCreater factory(GetBackgroundImage(), 0, 0);
  m_pCancelSwitch = Attach(factory.CreateSwitch(49, 385, "Switch_Blue_Cancel", 2, kIdCancel, 0));
  return m_pCancelSwitch;
}

// Without a synthesizer the page is created empty, and still counts as created.
bool WriteBrowser::OnCreate() {
  if (!m_pSynth) return true;
  const Z6200::SOUNDINDEX cur = m_pSynth->GetCurSound();
  const int mode = m_pSynth->GetSoundMode();
  const bool sequencer = mode == kSequencerMode;
  XEControlCreater factory(GetBackgroundImage(), 0, 0);
  auto label = [&](int x, int y, int w, const char* text) {
    Attach(factory.CreateStaticText(x, y, w, 13, text, kLabelFont, kLabelColor, 0, 0, -1), false);
  };

  // The later pass over the banks just clears entries, so all of them have to start as true.
  if (IsProgramMode(mode)) std::fill(std::begin(m_bankEnables), std::end(m_bankEnables), true);

  if (!sequencer) {
    label(15, 45, 100, "1. Select Category");
    XEDropdownList* categories = Attach(factory.CreateDropdownList(37, 63, kListStyle, kIdCategory));
    label(15, 115, 110, "2. Select SubCategory");
    XEDropdownList* subCategories = Attach(factory.CreateDropdownList(37, 133, kListStyle, kIdSubCategory));
    // The sub-category names depend on the category, so the current sound's category is needed for
    // filling both lists.
    const int category = XEUtils::GetCategory(m_pSynth, mode, cur.bank, cur.number);
    if (categories) {
      for (int i = 0; i < 18; ++i) {
        std::string name;
        XEUtils::GetCategoryName(name, m_pSynth, mode, i, true);
        categories->AddItem(name.c_str(), false);
      }
      categories->SetIntValue(category, false);
    }
    if (subCategories) {
      for (int j = 0; j < 8; ++j) {
        std::string name;
        XEUtils::GetSubCategoryName(name, m_pSynth, mode, category, j, true);
        subCategories->AddItem(name.c_str(), false);
      }
      subCategories->SetIntValue(XEUtils::GetSubCategory(m_pSynth, mode, cur.bank, cur.number), false);
    }
  }

  // A song's dialog lacks the two category steps, so its name step moves up from 193 to 45 and
  // becomes number 1 instead of 3.
  const int top = sequencer ? 45 : 193;
  label(15, top, 100, sequencer ? "1. New Name" : "3. New Name");
  if (CHfcCtrlCharEditText* name =
          Attach(factory.CreateTextEdit(27, top + 18, kFieldWidth, kFieldHeight, kIdName, false))) {
    const std::string text = XEUtils::GetProgramName(m_pSynth, mode, cur.bank, cur.number, false, true);
    name->SetPtrValue(const_cast<char*>(text.c_str()), false);
    // Read back from the field, not taken from text, so that HoldsTypedText compares what the
    // field itself held at opening with what it holds later.
    m_openedName = static_cast<const char*>(name->GetPtrValue());
  }

  const int destination = sequencer ? 111 : 259;
  label(15, destination, 100, sequencer ? "2. Choose Destination" : "4. Choose Destination");
  XEDropdownList* banks = Attach(factory.CreateDropdownList(37, destination + 18, kListStyle, kIdBank));
  // For a song the bank list gets no items and is disabled.
  if (banks && sequencer) {
    banks->SetDisabledAlpha(0.3f);
    banks->Disable(false);
  } else if (banks) {
    Z6200::IBankList* list = m_pSynth->GetAllSounds(mode);
    const int count = list ? static_cast<int>(list->GetCount()) : 0;
    for (int i = 0; i < count; ++i) {
      Z6200::IBank* bank = list->GetAt(static_cast<unsigned>(i));
      const std::string name = bank ? bank->GetName() : std::string();
      banks->AddItem(name.c_str(), false);
    }
    bool usable = cur.bank < count;
    if (list && IsProgramMode(mode)) {
      // A program of one oscillator kind cannot be stored into a bank of the other, nor into the
      // General MIDI banks.
      const bool tessel = XEUtils::IsTesselOSCBank(m_pSynth, mode, cur.bank);
      for (int i = 0; i < kBankCount; ++i)
        if (XEUtils::IsGMBank(m_pSynth, mode, i) || XEUtils::IsTesselOSCBank(m_pSynth, mode, i) != tessel)
          m_bankEnables[i] = false;
      banks->SetEnableParameterList(m_bankEnables, kBankCount);
      // The size test comes first because it guards the array index. The current bank matches its
      // own oscillator kind, so within that range it is ruled out just for being a General MIDI
      // bank.
      usable = usable && cur.bank < kBankCount && m_bankEnables[cur.bank];
    }
    if (list) banks->SetIntValue(usable ? cur.bank : 0, false);
  }

  const int numberTop = sequencer ? 159 : 307;
  // This field has two values: the integer is the destination number, and the text shows that
  // number with the name of the sound stored there. A song's field has no listener, since it is
  // disabled on the current number.
  if (CHfcCtrlCharEditText* number = Attach(factory.CreateTextEdit(27, numberTop, kFieldWidth, kFieldHeight,
                                                                   kDestinationChars, kIdNumber, false, kAlignRight),
                                            !sequencer)) {
    number->SetMinIntValue(0, false);
    number->SetMaxIntValue(kMaxNumber, false);
    number->SetIntValue(cur.number, false);
    if (sequencer) {
      number->SetDisabledAlpha(1.0f);
      number->Disable(false);
    }
  }

  if (CHfcControl* save = CreateSaveSwitch()) {
    save->SetIntValue(1, false);
    save->Enable(false);
  }
  if (CHfcControl* cancel = CreateCancelSwitch()) {
    cancel->SetIntValue(1, false);
    cancel->Enable(false);
  }
  // Comes after the bank list and the number are set, since the destination text is built from
  // both.
  UpdateDestinationSound();
  return true;
}

bool WriteBrowser::OnDestroy() { return CTabPageLayer::OnDestroy(); }

// Shows which sound a write would replace: number 7 gives "007 " followed by the name of that
// sound in the chosen bank. The mask keeps the number at 255 or less, so three digits are enough
// and the text fits the buffer.
void WriteBrowser::UpdateDestinationSound() {
  CHfcCtrlCharEditText* number = Field(kIdNumber);
  if (!number || !m_pSynth) return;
  const int bank = ChosenBank() & 0xFF;
  const int value = number->GetIntValue() & 0xFF;
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03d ", value);
  const std::string text =
      digits + XEUtils::GetProgramName(m_pSynth, m_pSynth->GetSoundMode(), bank, value, false, false);
  number->SetPtrValue(const_cast<char*>(text.c_str()), true);
}

// Refills the names for the chosen category but keeps the position: with index 3 selected, the
// list ends on index 3 of the new category. The position has to be read before the items are
// deleted.
void WriteBrowser::UpdateSubCategory() {
  XEDropdownList* categories = List(kIdCategory);
  XEDropdownList* subCategories = List(kIdSubCategory);
  if (!categories || !subCategories || !m_pSynth) return;
  const int chosen = subCategories->GetSelectedItemIndex();
  subCategories->DeleteAllItems();
  const int mode = m_pSynth->GetSoundMode();
  for (int j = 0; j < 8; ++j) {
    std::string name;
    XEUtils::GetSubCategoryName(name, m_pSynth, mode, categories->GetSelectedItemIndex(), j, true);
    subCategories->AddItem(name.c_str(), false);
  }
  subCategories->SetSelectedItemIndex(chosen, true);
}

// Reading stops at the first character that is not a digit, so the field's own text "007 " and a
// name gives 7. "-5" and a text without digits give 0, and a number too large for a long is cut to
// kMaxNumber.
int WriteBrowser::ParseNumber(const char* text) {
  // strtol takes leading blanks and a sign and gives 0 without digits; a value past the range of
  // destinations would otherwise name a different program by its low bits.
  const long value = text ? std::strtol(text, nullptr, 10) : 0;
  return static_cast<int>(std::clamp<long>(value, 0, kMaxNumber));
}

void WriteBrowser::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  if (!control) return;
  switch (control->GetControlId()) {
    case kIdCategory: UpdateSubCategory(); break;
    case kIdBank: UpdateDestinationSound(); break;
    case kIdNumber:
      // The limited number has to be in the field before the update, which reads it back from
      // there.
      control->SetIntValue(std::clamp(value, 0, kMaxNumber), false);
      UpdateDestinationSound();
      break;
    default: break;
  }
}

void WriteBrowser::OnHfcCtrlPtrValueChanged(CHfcControl* control, void* value) {
  if (!control) return;
  const char* text = static_cast<const char*>(value);
  switch (control->GetControlId()) {
    case kIdNumber:
      // Typed text becomes the number first; the update then replaces it with the full destination
      // text.
      control->SetIntValue(ParseNumber(text), false);
      UpdateDestinationSound();
      break;
    case kIdName: {
      // A null text counts as an empty name, and a longer one loses what follows kNameLength
      // characters.
      const std::string name = std::string(text ? text : "").substr(0, kNameLength);
      control->SetPtrValue(const_cast<char*>(name.c_str()), true);
      break;
    }
    default: break;
  }
}

bool WriteBrowser::OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int) {
  if (!control) return false;
  switch (control->GetControlId()) {
    case kIdSave:
      // OK counts just within the switch: on one 50 wide, x from 0 to 49.
      if (x >= 0 && y >= 0 && x < control->GetWidth() && y < control->GetHeight()) OnSave();
      break;
    case kIdCancel: OnCancel(); break;
    default: break;
  }
  return false;
}

// Consumes a double click on the destination field and lets those on other controls pass.
bool WriteBrowser::OnHfcCtrlMouseLButtonDoubleClick(CHfcControl* control, int, int, int) {
  return control && control->GetControlId() == kIdNumber;
}

// Compares the contents, not the pointers, since m_openedName is a string. A changed category,
// bank or number does not count as typed text.
bool WriteBrowser::HoldsTypedText() {
  CHfcCtrlCharEditText* name = Field(kIdName);
  return name && (name->IsEditing() || static_cast<const char*>(name->GetPtrValue()) != m_openedName);
}

void WriteBrowser::Alert(const char* text) {
  HfcMessageBoxForWindow(text, XEUtils::mProductName.c_str(), GetParentWindow(), 0, 4);
}

void WriteBrowser::Tell(const std::string& text) {
  if (m_teller)
    m_teller(text, kStopIcon, {});
  else
    Alert(text.c_str());
}

// Each way out ends the dialog, whether the write was declined, failed or done. The current sound
// is left untouched until the user has agreed and the confirmed sound is current again, because
// the category and name go into whatever sound is current.
void WriteBrowser::OnSave() {
  // What is being typed counts as entered: the click on OK means it, and the question below would end the edit
  // without it.
  for (int id : {kIdName, kIdNumber})
    if (CHfcCtrlCharEditText* field = Field(id)) field->ConfirmEdit();
  if (!m_pSynth || !m_pSynth->GetConnected()) {
    Alert("Write Error! (not connected)");
    EndModal();
    return;
  }
  // The sound the user confirmed, taken at the answer: before a restore or program change the host gave while the
  // question stood runs (at the answer too), which may leave another mode or sound current.
  std::optional<CConfirmedSound> confirmed;
  {
    // The inner block limits this object to the time of the question, while confirmed is declared
    // outside because the steps after it need the sound.
    CMessageThread::CBeforeReleasedCalls atAnswer([this, &confirmed] { confirmed = CConfirmedSound::Take(*m_pSynth); });
    if (HfcMessageBoxForWindow("Are you sure?", XEUtils::mProductName.c_str(), GetParentWindow(), 1, 2) !=
        kHfcAlertDefault) {
      EndModal();
      return;
    }
  }
  // When no sound was taken there is nothing to reinstate, and the write goes on with the current
  // one.
  if (confirmed && !confirmed->Reinstate(*m_pSynth)) {
    Tell(
        "Write Error!\nThe host restored its project while the question stood, and the sound being written could "
        "not be made current again: nothing was written.");
    EndModal();
    return;
  }
  const int bank = ChosenBank();
  CHfcCtrlCharEditText* number = Field(kIdNumber);
  const int value = number ? number->GetIntValue() : 0;
  // The confirmed sound's own mode is used when there is one, so that the edit buffer and the
  // write command below refer to the same kind of sound.
  const int mode = confirmed ? confirmed->SoundMode() : int(m_pSynth->GetSoundMode());
  XEDropdownList* categories = List(kIdCategory);
  XEDropdownList* subCategories = List(kIdSubCategory);
  // Skipped for a song, which has neither list.
  if (categories && subCategories) {
    XEUtils::SetCurSoundCategory(m_pSynth, mode, categories->GetSelectedItemIndex());
    XEUtils::SetCurSoundSubCategory(m_pSynth, mode, subCategories->GetSelectedItemIndex());
  }
  CHfcCtrlCharEditText* name = Field(kIdName);
  // The name goes into the edit buffer before the write command, under the same parameter id that
  // the rename dialog uses for an item's name.
  if (Z6200::ISoundSection* buffer = m_pSynth->GetEditBuffer(mode)) {
    const char* text = name ? static_cast<const char*>(name->GetPtrValue()) : nullptr;
    buffer->PutParamS(static_cast<int>(0xFFFF0000u), text ? text : "");
  }
  // Neither switch is enabled again, as the dialog ends after the command whatever its result.
  if (m_pSaveSwitch) m_pSaveSwitch->Disable(true);
  if (m_pCancelSwitch) m_pCancelSwitch->Disable(true);
  unsigned long status = 0;
  // Bank and number go as one byte each. The status matters just on failure, where a value other
  // than the two tested below gets the general message.
  if (!m_pSynth->ExecCommand(5, mode, bank & 0xFF, value & 0xFF, 0, &status)) {
    // The current sound keeps the name, category and sub-category given above, which the host saves with it: the
    // words say so, and whether the synthesizer refused to store it or gave no answer.
    const std::string kept =
        std::string("The editor keeps the new name in the current ") + (mode == 0                ? "combination"
                                                                        : mode == kSequencerMode ? "song"
                                                                                                 : "program");
    // A refusal passes no remedy, so with the link up the text ends after what was kept. The
    // general failure adds that writing again stores the sound.
    const std::string refused = UnsentEdit::Explanation(m_pSynth, kept + "; the synthesizer has not stored it", {});
    if (status == kStatusWriteProtected)
      Tell("Write Error!\nWrite Protected." + refused);
    else if (status == kStatusWrongBankType)
      Tell("Write Error!\nProgram bank type is wrong.\nPlease synchronize the program bank before writing." + refused);
    else
      Tell("Write Error!" + UnsentEdit::Explanation(m_pSynth, kept + "; the synthesizer may not have stored it",
                                                    "Writing again stores it."));
  }
  EndModal();
}

// There is nothing to put back: the choices have not left the controls.
void WriteBrowser::OnCancel() { EndModal(); }
