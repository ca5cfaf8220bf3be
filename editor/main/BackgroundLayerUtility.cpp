// The utility switch's menu: the entries of the page on view and the main window's own, and the
// remote commands, conversions and dialogs they run. Also All Sound Off, which the logo's menu
// shares.

#include <algorithm>
#include <functional>
#include <string>

#include "editor/shell/CTabControl.h"
#include "editor/main/BackgroundLayer.h"
#include "editor/main/TransferEndText.h"
#include "editor/main/Z62VstEditor.h"
#include "editor/shell/EditTabPageLayerBase.h"
#include "editor/shell/XEUtils.h"
#include "gui/menus/CHfcPopupMenu.h"
#include "model/Section.h"
#include "platform/HfcSystem.h"
#include "platform/services/HfcAlert.h"
#include "plugin/Z62Vst.h"
#include "remote/link/RemoteStatus.h"

namespace {

// The sample-name synchronisations live with the RAM banks of the expansion memory.
constexpr bool kExBankWithRamBank = true;

constexpr int kHiddenIds[] = {1001, 1002, 1026, 1027, 1028, 1029, 1031, 1032, 1044, 1048, 1049, 1052};
constexpr int kGMBankIds[] = {1011, 1012, 1013, 1014, 1061};
constexpr int kTesselIds[] = {1037, 1038, 1039, 1040, 1050, 1051};

template <std::size_t N>
bool Contains(const int (&ids)[N], int id) {
  return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// The arguments of a remote command. -2 in a field stands for the mode, the bank, the number or
// the formant motion of the moment, read when the command runs.
struct RemoteCommand {
  int command, mode, bank, number, flags;
};
constexpr int kNow = -2;

bool FindRemoteCommand(int id, RemoteCommand& out) {
  switch (id) {
    case 1007: out = {2, 0, 0, 0, 0}; return true;
    case 1008: out = {1, 0, 0, 0, 0}; return true;
    case 1009:
    case 1015:
    case 1021: out = {4, kNow, -1, -1, 255}; return true;
    case 1010:
    case 1016: out = {3, kNow, -1, -1, 255}; return true;
    case 1022: out = {3, kNow, -1, -1, 6}; return true;
    case 1011:
    case 1017:
    case 1023: out = {4, kNow, kNow, kNow, 255}; return true;
    case 1012:
    case 1018: out = {3, kNow, kNow, kNow, 5}; return true;
    case 1024: out = {3, kNow, kNow, kNow, 6}; return true;
    case 1013:
    case 1019: out = {4, kNow, kNow, -1, 255}; return true;
    case 1014:
    case 1020: out = {3, kNow, kNow, -1, 255}; return true;
    case 1033: out = {15, 0, 0, 0, 0}; return true;
    case 1034:
    case 1043: out = {14, 0, 0, 0, 0}; return true;
    case 1035: out = {19, -1, 0, 0, 0}; return true;
    case 1036: out = {18, -1, 255, 0, 0}; return true;
    case 1046: out = {17, -1, 0, 0, 0}; return true;
    case 1037: out = {24, -1, 0, 0, 0}; return true;
    case 1038: out = {23, -1, 0, 0, 0}; return true;
    case 1039: out = {24, kNow, 0, 0, 0}; return true;
    case 1040: out = {23, kNow, 0, 0, 0}; return true;
    case 1050: out = {22, kNow, 0, 0, 0}; return true;
    case 1041: out = {29, 0, 0, 0, 0}; return true;
    case 1042: out = {30, 0, 0, 0, 0}; return true;
    case 1055: out = {31, 0, 0, 0, 0}; return true;
    case 1056: out = {32, 0, 0, 0, 0}; return true;
    case 1057: out = {33, 0, 0, 0, 0}; return true;
    case 1058: out = {34, 0, 0, 0, 0}; return true;
    default: return false;
  }
}

// The formant-motion commands address the selected motion, the others the current mode.
bool IsFormantMotionCommand(int id) { return id == 1039 || id == 1040 || id == 1050; }

// The commands whose dumps replace data of the image with the synthesizer's.
bool IsReceiveCommand(int command) {
  return command == 2 || command == 4 || command == 15 || command == 19 || command == 24;
}

constexpr const char* kReceiveOverProjectText =
    "?\n\nThe synthesizer may not hold the whole restored project. What it sends replaces the project's data, "
    "which is then lost; Transmit All sends the project instead.\nReceive anyway?";
constexpr int kTransmitAllCommand = 1;

// Transmit All sends only the records with data, named by describe in at most the room it is given (as
// DescribeHeldRecordsWithin); every record of the editor's initial fill keeps the synthesizer's data.
std::string TransmitOverSynthText(const std::string& title, bool pending,
                                  const std::function<std::string(std::size_t)>& describe) {
  const std::string waits = pending ? "A restored project waits. " : "";
  const auto text = [&](const std::string& banks) {
    return title + "?\n\n" + waits + "Transmit All sends the records with data" +
           (banks.empty() ? std::string() : " (" + banks + ")") +
           " over the synthesizer's, which is then lost; the others keep its data.\nTransmit anyway?";
  };
  const std::size_t bare = text({}).size() + 3;  // the names go in " (...)"
  const std::string named = describe(bare < kHfcAlertTextMax ? kHfcAlertTextMax - bare : 0);
  if (named.empty())
    return title + "?\n\n" + waits +
           "No record holds data: every record keeps the synthesizer's data.\nTransmit anyway?";
  return text(named);
}

}  // namespace

void BackgroundLayer::ShowError(const std::string& text) {
  HfcMessageBoxForWindow(text.c_str(), GetProductName().c_str(), GetParentWindow(), 0, 4);
}

bool BackgroundLayer::AskQuestion(const std::string& text) {
  return HfcMessageBoxForWindow(text.c_str(), GetProductName().c_str(), GetParentWindow(), 1, 2) == kHfcAlertDefault;
}

std::vector<MenuItemInfo> BackgroundLayer::MakeUtilityMenuEntries(const std::list<MenuItemInfo>& pageEntries,
                                                                  bool syncSampleNames, bool gmBank, bool hasTessel) {
  std::list<MenuItemInfo> listed = pageEntries;
  if (!listed.empty()) listed.push_back(MenuItemInfo::kMenuItemInfo_Separator);
  if (kExBankWithRamBank && syncSampleNames) {
    listed.push_back(MenuItemInfo::kMenuItemInfo_SyncRAMBankSampleName);
    listed.push_back(MenuItemInfo::kMenuItemInfo_SyncAllPCMBankSampleName);
    listed.push_back(MenuItemInfo::kMenuItemInfo_Separator);
  }
  listed.push_back(MenuItemInfo::kMenuItemInfo_AllSoundOff);
  std::vector<MenuItemInfo> shown;
  for (MenuItemInfo entry : listed) {
    if (Contains(kHiddenIds, entry.id)) continue;
    if (entry.id == MenuItemInfo::kMenuItemInfo_Separator.id)
      entry.flag = CHfcPopupMenu::kItemSeparator;
    else if ((gmBank && Contains(kGMBankIds, entry.id)) || (!hasTessel && Contains(kTesselIds, entry.id)))
      entry.flag |= CHfcPopupMenu::kItemDisabled;
    shown.push_back(entry);
  }
  return shown;
}

void BackgroundLayer::OnUtilitySwitch() {
  const int lit = GetGUIMode();
  CTabControl* strip = GetMainTab(lit);
  auto* page = strip ? dynamic_cast<EditTabPageLayerBase*>(strip->GetActivePage()) : nullptr;
  if (!page || !m_pSynth) return;
  std::list<MenuItemInfo> pageEntries;
  page->GetMenuItemInfoList(pageEntries);
  const int soundMode = m_pSynth->GetSoundMode();
  const std::vector<MenuItemInfo> entries = MakeUtilityMenuEntries(
      pageEntries, m_pSynth->IsEnableSyncSampleNames(),
      XEUtils::IsGMBank(m_pSynth, soundMode, m_pSynth->GetCurSound().bank), m_pSynth->HasOPBTessel() != 0);

  CHfcPopupMenu menu;
  if (!menu.Create(0, false)) return;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const MenuItemInfo& entry = entries[i];
    // The menu wants a text even for a separator.
    const char* text = entry.text.empty() ? "-" : entry.text.c_str();
    menu.InsertItem(static_cast<int>(i), entry.id, text, static_cast<unsigned>(entry.flag));
  }
  int x = 0, y = 0;
  if (CHfcControl* utility = GetControlById(kIdUtilitySwitch, 0)) {
    x = utility->GetControlRect().left;
    y = utility->GetControlRect().bottom;
  }
  const int chosen = menu.TrackPopupById(x, y, GetParentWindow(), 0);
  while (menu.GetNumItems() > 0) menu.DeleteItem(0);
  menu.Destroy();
  if (chosen == 0 || chosen == -1) return;

  std::string text;
  for (const MenuItemInfo& entry : entries)
    if (entry.id == chosen) {
      text = entry.text;
      break;
    }
  const int selector = FileTypeSelector();
  if (chosen == MenuItemInfo::kMenuItemInfo_AllSoundOff.id) {
    AllSoundOff();
    return;
  }
  m_pSynth->BeginUtility();
  switch (chosen) {
    case 1000:
    case 1025:
    case 1030: PostCommand(XECommand{XECommand::kWriteDialog, 0, 0, 0}); break;
    case 1003:
    case 1004:
    case 1005:
    case 1054: RunFileDialog(chosen, selector); break;
    case 1045: OpenRenameBrowser(2); break;
    case 1047: OpenRenameBrowser(0); break;
    case 1051: OpenRenameBrowser(1); break;
    case 1059:
    case 1060:
    case 1061:
      if (HfcMessageBoxForWindow("You can't undo this operation.\nAre you sure?", XEUtils::mProductName.c_str(),
                                 GetParentWindow(), 1, 2) == kHfcAlertDefault)
        m_pSynth->PatchProgramOrderV1ToV2();
      break;
    default: OnRemoteSynthCommand(chosen, text); break;
  }
  m_pSynth->EndUtility(true);
}

int BackgroundLayer::FileTypeSelector() const {
  int selector = -1;
  if (CTabControl* global = m_apMainTab[3]) {
    if (global->GetActiveIndex() == 7) selector = 1;
    if (global->GetActiveIndex() == 6) selector = 0;
  }
  return selector;
}

void BackgroundLayer::OnRemoteSynthCommand(int id, const std::string& text) {
  RemoteCommand row{};
  if (id < 1007 || id > 1058 || !m_pSynth || !FindRemoteCommand(id, row)) return;
  const Z6200::SOUNDINDEX sound = m_pSynth->GetCurSound();
  int mode = row.mode;
  if (mode == kNow) {
    if (IsFormantMotionCommand(id)) {
      Z6200::IGlobalArraySection* motions = m_pSynth->GetFormantMotion();
      mode = motions ? static_cast<int>(motions->GetCurSel()) : 0;
    } else {
      mode = m_pSynth->GetMode();
    }
  }
  const int bank = row.bank == kNow ? sound.bank : row.bank;
  const int number = row.number == kNow ? sound.number : row.number;
  // A project waiting to be sent is given up only on the user's word, asked as such; sent, it replaces on the
  // synthesizer what the user may have written there meanwhile.
  const bool pending = m_pSynth->GetRecallPending();
  Z6200::IRemoteSynth* synth = m_pSynth;
  const std::string overText =
      row.command == kTransmitAllCommand
          ? TransmitOverSynthText(text, pending, [synth](std::size_t room) { return synth->DescribeTransmitAll(room); })
      : pending && IsReceiveCommand(row.command) ? text + kReceiveOverProjectText
                                                 : std::string();
  if (!overText.empty()) {
    if (HfcMessageBoxForWindow(overText.c_str(), GetProductName().c_str(), GetParentWindow(), 1, 3) != kHfcAlertDefault)
      return;
  } else if (!AskQuestion(text + "?")) {
    return;
  }
  unsigned long status = 0;
  const bool linked = TransferEnd::LinkUp(m_pSynth);
  const bool done = m_pSynth->ExecCommand(row.command, mode, bank, number, row.flags, &status);
  // Over a project that waits, what the synthesizer sent meanwhile and was not taken is told with the command's end,
  // with what the command took: an alert of its own for it, and a failure for what did not fail, would mislead.
  const auto endWords = [&](const std::string& heading) { return TransferEnd::NotTakenWords(m_pSynth, heading); };
  if (done) {
    const std::string heading = text + " done.";
    if (const std::string words = endWords(heading); !words.empty()) TellTransferEnd(heading + words, 3);
    return;
  }
  // A transmission cut part-way (the synthesizer switched off, a protected bank, a cancel) leaves what was sent before
  // the cut there; one refused for the mode sent nothing.
  const bool cut = text.rfind("Transmit", 0) == 0 && status != 0xC0000004ul;
  const bool linkLost = linked && !TransferEnd::LinkUp(m_pSynth);
  std::string told;
  long icon = 4;
  // A transfer the user cancelled, or the plug-in's close ended.
  if (status == static_cast<std::uint32_t>(Z6200::kStatusCanceled) && !linkLost) {
    // The user's own cancel is no error: said as what it was, in a caution alert when the synthesizer may hold part
    // of the data.
    told = text + " Cancelled" + TransferEnd::Explanation("data", cut, false);
    icon = cut ? 3 : 2;
  } else {
    const char* suffix = status == 0xC0000004ul   ? " Error! Mode is Wrong"
                         : status == 0xC0000002ul ? " Error! Write Protected."
                                                  : " Error";
    told = text + suffix + TransferEnd::Explanation("data", cut, linkLost);
  }
  TellTransferEnd(told + endWords(told), icon);
}

void BackgroundLayer::TellTransferEnd(const std::string& told, long icon, const std::string& heading) {
  // On standard output too, as the ends of the link's other transfers are told.
  std::string line = "J7: " + told + (heading.empty() ? "" : " (" + heading + ")");
  std::replace(line.begin(), line.end(), '\n', ' ');
  HfcDebugStr(line.c_str());
  // The host may close the editor's window while the transfer runs, or under the alert: nobody has read it then, and
  // the editor tells it when its window opens again.
  auto* editor = dynamic_cast<Z62VstEditor*>(GetParentWindow());
  if (editor == nullptr || editor->isOpen())
    HfcMessageBoxForWindow(told.c_str(), (heading.empty() ? GetProductName() : heading).c_str(), GetParentWindow(), 0,
                           icon);
  if (editor != nullptr && !editor->isOpen()) editor->KeepUnreadTransferEnd(told, icon, heading);
}

void BackgroundLayer::AllSoundOff() {
  if (m_pSynth)
    for (unsigned char channel = 0; channel < 16; ++channel) {
      const unsigned char soundOff[3] = {static_cast<unsigned char>(0xB0 + channel), 120, 0};
      const unsigned char resetAll[3] = {static_cast<unsigned char>(0xB0 + channel), 123, 0};
      m_pSynth->MIDIOut(soundOff, 3);
      m_pSynth->MIDIOut(resetAll, 3);
    }
  if (auto* plugin = dynamic_cast<Z62Vst*>(m_pEffect))
    for (int note = 0; note < 128; ++note) plugin->MidiInFromGUI(0x80, static_cast<std::uint8_t>(note), 0);
}
