// Expansion sample banks and their sample names, the placeholder RAM banks, and the requests for user generated
// effects and user drum-pattern names. The receive handlers fill the two bank lists on the MIDI read thread; the
// operations run on the main thread and wait in the transport's progress loop, never holding the model lock while
// a request or a pause runs.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "model/ExBank.h"
#include "platform/services/HfcAlert.h"
#include "remote/link/RemoteMIDIImpl.h"
#include "remote/link/RemoteMIDITypes.h"
#include "remote/synth/RemoteSynthImpl.h"
#include "remote/synth/SetupIds.h"
#include "sections/ToneAdjustUtil.h"

namespace Z6200 {
namespace {

// Fetches bank and sample names in steps that build on one another: the number of titles sizes the
// bank-list requests, and the sample counts in those lists size the name requests. The shared
// SMSDSBankDumpInfo carries the awaited step and the expected size between the requests and the
// receive handlers. When names have arrived, the parameters that show them are notified through
// the dispatcher. Requests for a user effect bank or the drum patterns use the same frame: open
// the progress window, wait, send, and close the window if it was opened here.
constexpr int kRejected = static_cast<int>(IRemoteMIDI::kNotConnected);
// Twice kBankRecordWire, so a title makes room for two bank records: 3 titles give 276 bytes, or 6
// records.
constexpr unsigned kTitleRecordSize = 92;   // per title, as the bank list travels
constexpr unsigned kBankRecordWire = 46;    // one bank record as it travels
constexpr unsigned kBankRecordSize = 40;    // one bank record decoded
constexpr unsigned kSampleRecordWire = 33;  // one sample-name record as it travels
constexpr unsigned kSampleRecordSize = 28;  // one sample-name record decoded
// The RAM banks' ids, which also index DEFAULTBANKNAMES.
constexpr long kRamMono = 2;
constexpr long kRamStereo = 3;
constexpr int kRamMultisamples = 1000;
constexpr int kRamSamples = 4000;
constexpr long kButtonsOKCancel = 1;
constexpr long kIconNote = 2;
constexpr const char* kBanksChangedText = "Borvane Bank was changed.\nSynchronize Borvane Bank information with J7?";

// Reads a fixed-size field that may fill its space without a zero. The copy is taken by size
// first, so the search for the end cannot run past the field.
std::string Bounded(const std::uint8_t* bytes, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(bytes), size);
  text.resize(std::strlen(text.c_str()));
  return text;
}

const char* KindWord(bool multisample) { return multisample ? " Multisample " : " Drumsample "; }

// A sample name shows when one of its characters before the first zero byte is printable; blanks or nothing
// show as "----".
std::string SampleName(const std::uint8_t* bytes) {
  // The name takes 24 of the record's 28 bytes, between the two of the number and the two of
  // flags.
  const std::string name = Bounded(bytes, kSampleRecordSize - 4);
  for (char c : name)
    if (static_cast<signed char>(c) > 32) {
      char padded[25];
      std::snprintf(padded, sizeof padded, "%-24.24s", name.c_str());
      return padded;
    }
  return "----";
}

}  // namespace

// The lists themselves are members and stay in place; their contents are shared between threads,
// so callers hold m_modelLock while they read or change them.
CExBankList* CRemoteSynthImpl::ExBankList(bool multisample) {
  return multisample ? m_exBanks.GetMultisampleList() : m_exBanks.GetSampleList();
}

// --- Receive handlers (MIDI read thread)

int CRemoteSynthImpl::OnRcvPCMBankInfoNumOfTitlesInfo(IRemoteMIDI*, int titles, SMSDSBankDumpInfo* info) {
  if (info == nullptr) return kRejected;
  // HandleReceivePCMSampleNames asks for the bank lists only when it finds this state, so it shows
  // that the number of titles has arrived.
  info->state = SMSDSBankDumpInfo::kAwaitBankList;
  // A negative number of titles counts as none, which keeps the unsigned product from becoming
  // huge.
  info->expectedSize = static_cast<std::uint32_t>(std::max(titles, 0)) * kTitleRecordSize;
  return 0;
}

int CRemoteSynthImpl::OnRcvPCMBankInfoBankListDump(IRemoteMIDI*, bool multisample, SMSDSBankDumpInfo* info,
                                                   const void* data, unsigned length) {
  CExBankList* list = ExBankList(multisample);
  if (list == nullptr || info == nullptr) return kRejected;
  const unsigned expected = info->expectedSize;
  if (expected < kBankRecordWire || data == nullptr) return 0;
  // The expected size counts bytes as they travel, the length decoded ones, so each is divided by
  // its own record size. With 276 expected and 200 received, the smaller of 6 and 5 is read, and
  // the loop stays inside the data.
  const unsigned records = std::min(expected / kBankRecordWire, length / kBankRecordSize);
  const auto* record = static_cast<const std::uint8_t*>(data);
  CCriticalSectionGuard guard(&m_modelLock);
  for (unsigned r = 0; r < records; ++r, record += kBankRecordSize) {
    const long id = record[0];
    // The count comes high byte first: 0x01, 0x2C is 300 samples.
    const int count = record[38] << 8 | record[39];
    // The built-in banks' ids and banks without samples add no entry to the list.
    if (id < NUM_OF_DEFAULTBANKS || count == 0) continue;
    char shortName[5];
    char longName[33];
    std::snprintf(shortName, sizeof shortName, FMT_EXBANK_SHORTNAME, Bounded(record + 2, 4).c_str());
    std::snprintf(longName, sizeof longName, FMT_EXBANK_LONGNAME, Bounded(record + 6, 32).c_str());
    list->AddExBank(id, shortName, longName, count);
  }
  return 0;
}

int CRemoteSynthImpl::OnRcvPCMBankInfoSampleNameListDump(IRemoteMIDI*, bool multisample, int bankId, SMSDSBankDumpInfo*,
                                                         const void* data, unsigned length) {
  if (bankId < NUM_OF_DEFAULTBANKS) return 0;
  CExBankList* list = ExBankList(multisample);
  if (list == nullptr) return kRejected;
  CCriticalSectionGuard guard(&m_modelLock);
  CExBank* bank = list->GetExBankFromExId(bankId);
  // Names can be stored only for a bank that is already listed, so the bank list has to come
  // before the sample names.
  if (bank == nullptr) return kRejected;
  if (bank->m_sampleCount < 1 || data == nullptr) return 0;
  // Neither more records than the bank has samples nor more than arrived whole are read.
  const unsigned records = std::min(static_cast<unsigned>(bank->m_sampleCount), length / kSampleRecordSize);
  const auto* record = static_cast<const std::uint8_t*>(data);
  for (unsigned r = 0; r < records; ++r, record += kSampleRecordSize) {
    const int number = record[0] << 8 | record[1];
    // The flag is stored inverted: it is true when bit 0 is clear.
    const bool flag = (record[26] & 1) == 0;
    bank->AddSampleEntry(number, record[27] & 7, flag, SampleName(record + 2).c_str());
  }
  return 0;
}

// The transport delivers both notifications on the main thread: they ask the user and open the progress window.
// Either tells that the instrument loaded or changed data of its own: what it held at the receive-all is known no
// more.
int CRemoteSynthImpl::OnRcvNotifyExPCMBankChanged() {
  m_banks.Forget();
  // With automatic synchronization set, the user is not asked. Otherwise, an answer other than the
  // default one leaves the lists as they are and returns 0.
  if (m_setup.GetParamI(setupid::kAutoSyncPCMBank) != 0) return m_bulk->HandleReceivePCMSampleNames();
  const std::string caption = GetModalCaption(m_modelVariant, m_standalone);
  if (HfcMessageBoxForWindow(kBanksChangedText, caption.c_str(), m_parentWindow, kButtonsOKCancel, kIconNote) !=
      kHfcAlertDefault)
    return 0;
  return m_bulk->HandleReceivePCMSampleNames();
}

int CRemoteSynthImpl::OnRcvNotifyUserGEChanged(std::uint8_t bank) {
  m_banks.Forget();
  Post(kEventUserGE, bank);
  return m_bulk->HandleReceiveNewPLEXAGE(bank);
}

// --- Operations (main thread)

void CRemoteSynthImpl::SettlePause() { m_midi->UIWait(m_midi->GetDevType() == 2 ? 500 : 100); }

std::int32_t CRemoteSynthImpl::RequestSampleNames(bool multisample, long bankId, int count, const char* label,
                                                  const char* progress) {
  const std::string title = std::string("Synchronize ") + label + KindWord(multisample) + " Names..";
  m_midi->UIConfigure(title.c_str(), 990, 990, 0);
  m_midi->UIProgress(50, 50, progress);
  // The size as it travels: 100 samples make 3300 bytes.
  const unsigned expected = static_cast<unsigned>(count) * kSampleRecordWire;
  // Stored before the request goes out, so that the size is in place when the answer comes.
  if (SMSDSBankDumpInfo* info = m_midi->GetMSDSBankDumpInfo()) info->expectedSize = expected;
  return m_midi->SendBankSampleNameListReq(multisample, static_cast<int>(bankId), static_cast<int>(expected));
}

std::int32_t CRemoteSynthImpl::HandleReceivePCMSampleNames() {
  {
    // Both lists are emptied before anything is requested, even without a transport, so banks that
    // are gone do not linger.
    CCriticalSectionGuard guard(&m_modelLock);
    ExBankList(true)->ClearList(false);
    ExBankList(false)->ClearList(false);
  }
  if (!m_midi) return 0;
  SMSDSBankDumpInfo* info = m_midi->GetMSDSBankDumpInfo();
  // Tells whether this call opened the progress window. Only then is it closed at the end, so a
  // caller's own window survives.
  const bool opened = m_midi->UIActivate();
  m_midi->UIWait(200);
  std::int32_t status = 0;
  // The steps are in a lambda so that the first failing request can leave them all, while the
  // state is still reset and the window closed below. The failing status stays in the outer
  // variable and is returned.
  auto run = [&]() -> bool {
    m_midi->UIConfigure("PCM Option Info..", 1000, 1000, 0);
    m_midi->UIProgress(50, 50, "PCM Option Info");
    if ((status = m_midi->SendNumOfPCMTitleReq()) < 0) return false;
    SettlePause();
    m_midi->UIConfigure("PCM Bank List..", 1000, 1000, 0);
    m_midi->UIProgress(50, 50, "Bank List");
    if (info != nullptr && info->state == SMSDSBankDumpInfo::kAwaitBankList) {
      for (bool multisample : {true, false}) {
        if ((status = m_midi->SendPCMBankListReq(multisample, static_cast<int>(info->expectedSize.load()))) < 0)
          return false;
        Sleep(100);
      }
    }
    // The handlers' next step is set even when no bank list was requested.
    if (info != nullptr) info->state = SMSDSBankDumpInfo::kAwaitSampleNames;
    SettlePause();
    for (bool multisample : {true, false}) {
      for (int i = 0;; ++i) {
        long id = 0;
        int count = 0;
        std::string shortName;
        {
          // The lock covers one look at the list, and what the request needs is copied out. The
          // list may change between turns, so its length is read anew in each.
          CCriticalSectionGuard guard(&m_modelLock);
          CExBankList* list = ExBankList(multisample);
          if (i >= list->GetNumOfBanks()) break;
          const CExBank* bank = list->GetExBankFromBankIndex(i);
          // A bank that already has as many entries as samples is complete and is not requested
          // again.
          if (bank == nullptr || static_cast<int>(bank->GetNumOfEntries()) == bank->m_sampleCount) continue;
          id = bank->m_id;
          count = bank->m_sampleCount;
          shortName = bank->m_shortName;
        }
        if (count > 0 &&
            (status = RequestSampleNames(multisample, id, count, shortName.c_str(), "Sample Name List")) < 0)
          return false;
        Sleep(200);
        SettlePause();
      }
      SettlePause();
    }
    return true;
  };
  if (run()) SyncParamOnReceiveSampleNames(true);
  if (info != nullptr) {
    info->state = 0;
    info->expectedSize = 0;
  }
  if (opened) m_midi->UIDeactivate();
  return status;
}

std::int32_t CRemoteSynthImpl::HandleReceiveRAMSampleNames() {
  // Without a transport or RAM banks there is nothing to ask for; the parameters are still told to
  // show their names anew.
  if (!m_midi || EXBANK_WITHRAMBANK == 0) {
    SyncParamOnReceiveSampleNames(false);
    return 0;
  }
  SMSDSBankDumpInfo* info = m_midi->GetMSDSBankDumpInfo();
  const bool opened = m_midi->UIActivate();
  m_midi->UIWait(200);
  std::int32_t status = 0;
  for (bool multisample : {true, false}) {
    if (ExBankList(multisample) == nullptr) continue;
    if (info != nullptr) info->state = SMSDSBankDumpInfo::kAwaitSampleNames;
    for (long id : {kRamMono, kRamStereo}) {
      std::string longName = DEFAULTBANKNAMES[id];
      int count = 0;
      bool exists = false;
      {
        CCriticalSectionGuard guard(&m_modelLock);
        if (CExBank* bank = ExBankList(multisample)->GetExBankFromExId(id)) {
          exists = true;
          longName = bank->m_longName;
          count = bank->m_sampleCount;
          // The old names, placeholders included, are dropped before the new ones are requested;
          // the bank and its sample count stay.
          bank->ClearSampleNameList();
        }
      }
      const std::string title = "Synchronize " + longName + KindWord(multisample) + " Names..";
      // A bank that is missing or has no samples shows its progress step but sends nothing.
      if (!exists || count <= 0) {
        m_midi->UIConfigure(title.c_str(), 990, 990, 0);
        m_midi->UIProgress(50, 50, "Sample Names");
        continue;
      }
      status = RequestSampleNames(multisample, id, count, longName.c_str(), "Sample Names");
      if (status < 0) break;
      SettlePause();
      Sleep(200);
    }
    if (info != nullptr) info->state = 0;
    // The break above leaves only the loop over the two RAM banks. This one ends the outer loop as
    // well, after the state has been reset.
    if (status < 0) break;
  }
  if (opened) m_midi->UIDeactivate();
  if (status >= 0) SyncParamOnReceiveSampleNames(false);
  return status;
}

// The RAM banks' names are known only to the synthesizer; until they are asked for, numbered placeholders stand in.
void CRemoteSynthImpl::CreateDummyRamBank() {
  if (EXBANK_WITHRAMBANK != 1) return;
  // Held for the whole fill, 10000 entries in the two lists, so no reader finds a RAM bank half
  // filled.
  CCriticalSectionGuard guard(&m_modelLock);
  for (bool multisample : {true, false}) {
    CExBankList* list = ExBankList(multisample);
    const int count = multisample ? kRamMultisamples : kRamSamples;
    list->AddExBank(kRamMono, "RamM", DEFAULTBANKNAMES[kRamMono], count);
    list->AddExBank(kRamStereo, "RamS", DEFAULTBANKNAMES[kRamStereo], count);
    for (long id : {kRamMono, kRamStereo}) {
      CExBank* bank = list->GetExBankFromExId(id);
      for (int n = 0; n < count; ++n) {
        char name[32];
        // Numbers start at 0 and are padded with zeros: sample 42 is "RAM Sample 0042", and the
        // last multisample is 999.
        std::snprintf(name, sizeof name, multisample ? "RAM Multisample %03u" : "RAM Sample %04u",
                      static_cast<unsigned>(n));
        bank->AddSampleEntry(n, 1, false, name);
      }
    }
  }
}

std::int32_t CRemoteSynthImpl::HandleReceiveNewPLEXAGE(unsigned char bank) {
  if (!m_midi) return 0;
  const bool opened = m_midi->UIActivate();
  m_midi->UIWait(200);
  char title[64];
  // The bank number becomes a letter: bank 2 gives "USER GE Bank U-C  Synchronizing...".
  std::snprintf(title, sizeof title, "%s%8s%c  %s", "USER GE", " Bank U-", 'A' + bank, "Synchronizing...");
  m_midi->UIConfigure(title, 1000, 1000, 0);
  m_midi->UIProgress(200, 200, "USER GE");
  const std::int32_t status = m_midi->SendUserGEBankReq(bank);
  if (opened) m_midi->UIDeactivate();
  return status;
}

std::int32_t CRemoteSynthImpl::HandleReceiveUserPatternList() {
  if (!m_midi) return 0;
  const bool opened = m_midi->UIActivate();
  m_midi->UIWait(200);
  m_midi->UIConfigure("USER Drum Pattern  Synchronizing...", 1000, 1000, 0);
  m_midi->UIProgress(10, 10, "User Drum Pattern");
  const std::int32_t status = m_midi->SendUserDrumPatternReq(-1);
  if (opened) m_midi->UIDeactivate();
  return status;
}

// --- Parameters that show sample names

void CRemoteSynthImpl::PostPropsChanged(ISection* section, int id) {
  // A section that takes no dispatched events, or a null one, is passed over silently.
  if (auto* handler = dynamic_cast<IAsyncDispatchHandler*>(section))
    m_dispatch->NotifyEvent(handler, kSectionEventPropsChanged, id, false);
}

void CRemoteSynthImpl::SyncParamOnReceiveSampleNames(bool banksToo) {
  ISection* osc = nullptr;
  if (m_progEdit.FindSectionByPID(769, &osc) && osc != nullptr) {
    // These are the bank parameters; the sample parameter follows each directly. The second four
    // are the first four moved up by 4096. The bank ones are notified only when the banks
    // themselves may have changed.
    static constexpr int kBankIds[] = {769, 775, 781, 787, 4865, 4871, 4877, 4883};
    for (int id : kBankIds) {
      if (banksToo) PostPropsChanged(osc, id);
      PostPropsChanged(osc, id + 1);
    }
  }
  for (int key = 0; key < 128; ++key) {
    // A drum kit id is the key times 256 plus the layer's offset: key 60 with offset 34 gives
    // 15394 for the bank and 15395 for the sample.
    const int base = key * 256;
    for (int layer : {14, 34, 54, 74}) {
      if (banksToo) PostPropsChanged(&m_drumKit, base + layer);
      PostPropsChanged(&m_drumKit, base + layer + 1);
    }
  }
  ISection* toneAdjust = nullptr;
  if (m_progPlay.FindSectionByPID(256, &toneAdjust)) SyncParamOnReceiveSampleNamesSubForToneAdjust(256, toneAdjust);
  // Sixteen timbres in steps of 256. Id 0x4300 ends this range and starts the sequencer's below;
  // the object that is asked tells the two apart.
  for (int id = 0x3400; id <= 0x4300; id += 256) {
    toneAdjust = nullptr;
    if (m_combiPlay.FindSectionByPID(id, &toneAdjust)) SyncParamOnReceiveSampleNamesSubForToneAdjust(id, toneAdjust);
  }
  for (int id = 0x4300; id <= 0x5200; id += 256) {
    toneAdjust = nullptr;
    if (m_multi.FindSectionByPID(id, &toneAdjust)) SyncParamOnReceiveSampleNamesSubForToneAdjust(id, toneAdjust);
  }
}

void CRemoteSynthImpl::SyncParamOnReceiveSampleNamesSubForToneAdjust(int base, ISection* section) {
  if (section == nullptr) return;
  // Eight turns cover sixteen assignments: the first eight are notified at offset 2 from their id,
  // the other eight at offset 1.
  for (int i = 0; i < 8; ++i) {
    PostPropsChanged(section, CToneAdjustUtil::GetAssignSId(i) + base + 2);
    PostPropsChanged(section, CToneAdjustUtil::GetAssignSId(i + 8) + base + 1);
  }
}

}  // namespace Z6200
