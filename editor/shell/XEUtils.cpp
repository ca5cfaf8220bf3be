// The editor's helpers other than the sound ones: tempo and clock, names of stored sets, notes,
// devices and menus; and the stored-sound look-ups under the model lock.

#include "editor/shell/XEUtils.h"

#include <algorithm>
#include <array>

#include "editor/shell/XEUtilsModel.h"
#include "gui/menus/CHfcPopupMenu.h"
#include "model/HostProxy.h"
#include "model/Section.h"
#include "model/Sound.h"
#include "remote/synth/IRemoteSynth.h"
#include "remote/link/RemoteMIDIImpl.h"
#include "stream/IAudioOut.h"

using Z6200::IRemoteSynth;
using Z6200::ISection;

namespace {

// The unit is a hundredth of a beat per minute, so 4000 is 40.00 BPM and 30000 is 300.00 BPM.
constexpr int kTempoMin = 4000;
constexpr int kTempoMax = 30000;
// The tempo parameter of the fake edit buffer by sound mode 0 to 4.
constexpr int kTempoParams[] = {0x0D00, 0x0D00, 0x1100, 0x1100, 0x5901};

// The model lock of the synthesizer's data image, when it has one.
CHfcCriticalSection* ModelLock(IRemoteSynth* synth) {
  // The cast answers null both for a null synth and for one that is no IHostProxy, so ModelLockOf
  // is called with null in those two cases.
  return Z6200::ModelLockOf(dynamic_cast<Z6200::IHostProxy*>(synth));
}

// The sign is checked before the cast because -1 would become a huge unsigned index. The upper end
// is left to GetAt, and a null item, list or section gives an empty name.
std::string SetName(Z6200::IGlobalArraySection* section, int index) {
  Z6200::IBank* names = section ? section->GetNames() : nullptr;
  Z6200::ISound* item = names && index >= 0 ? names->GetAt(static_cast<unsigned>(index)) : nullptr;
  return item ? item->GetName() : std::string();
}

// "C-1" ... "G9": the pitch class and the octave (note / 12 - 1).
struct NoteNames {
  // Fills both arrays in step. Note 60 has class 60 % 12 = 0 and octave 60 / 12 - 1 = 4, hence
  // "C4"; note 127 has class 7 and octave 9, hence "G9".
  NoteNames() {
    static constexpr const char* kClasses[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    for (int n = 0; n < 128; ++n) {
      texts[static_cast<size_t>(n)] = std::string(kClasses[n % 12]) + std::to_string(n / 12 - 1);
      pointers[static_cast<size_t>(n)] = texts[static_cast<size_t>(n)].c_str();
    }
  }
  std::array<std::string, 128> texts;
  // These point into the strings of texts, so texts must not change after construction and the
  // object must not be copied or moved.
  std::array<const char*, 128> pointers;
};
// Never destroyed: the editor of an instance a host left running may draw while the process exits.
const NoteNames& kStrNote() {
  // Built once, on the first call; the static is only a reference, so no destructor runs for the
  // table at exit.
  static const NoteNames& names = *new NoteNames;
  return names;
}

int KeyCount(const std::vector<AudioDevKey>* keys) { return keys ? static_cast<int>(keys->size()) : 0; }

std::string KeyName(const std::vector<AudioDevKey>* keys, int index) {
  if (!keys) return {};
  // The index is checked against the same copy that is then read, so the bound and the entry
  // belong to one state of the list.
  const std::vector<AudioDevKey> copy = *keys;
  if (index < 0 || index >= static_cast<int>(copy.size())) return {};
  return copy[static_cast<size_t>(index)].name;
}

}  // namespace

// A negative bank is refused here, before the cast to unsigned; a bank past the end depends on
// GetAt answering null.
Z6200::IBank* XEFindBank(IRemoteSynth* synth, int mode, int bank) {
  Z6200::IBankList* banks = synth ? synth->GetAllSounds(mode) : nullptr;
  return banks && bank >= 0 ? banks->GetAt(static_cast<unsigned>(bank)) : nullptr;
}

bool XEReadStoredBytes(IRemoteSynth* synth, int mode, int bank, int number, unsigned offset, void* out,
                       unsigned count) {
  Z6200::IBank* found = XEFindBank(synth, mode, bank);
  Z6200::ISound* sound = found && number >= 0 ? found->GetAt(static_cast<unsigned>(number)) : nullptr;
  if (!sound) return false;
  Z6200::CCriticalSectionGuard lock(ModelLock(synth));
  // A partial copy counts as failure, so callers must not use the contents of out when the answer
  // is false.
  return sound->RawGet(out, offset, count) == count;
}

// The caller's string is assigned only on success and keeps its old text on false. The guard is
// still held during that assignment and is released on return.
bool XEReadStoredName(IRemoteSynth* synth, Z6200::IBank* bank, int number, std::string* name) {
  Z6200::ISound* sound = bank && number >= 0 ? bank->GetAt(static_cast<unsigned>(number)) : nullptr;
  if (!sound) return false;
  Z6200::CCriticalSectionGuard lock(ModelLock(synth));
  *name = sound->GetName();
  return true;
}

// The section pointer is written only for modes 0 to 4, so callers set it to null first. The
// parameter belongs to the fake edit buffer of the same mode: mode 2 gives 0x1100 there.
int XEUtils::GetTempoParamId(IRemoteSynth* synth, ISection** section) {
  const int mode = synth ? synth->GetSoundMode() : -1;
  if (mode < 0 || mode > 4) return -1;
  if (section) *section = synth->GetFakeEditBuffer(mode);
  return kTempoParams[mode];
}

int XEUtils::GetTempo(IRemoteSynth* synth) {
  ISection* section = nullptr;
  const int id = GetTempoParamId(synth, &section);
  // Both checks are needed, since a valid mode yields an id even when its edit buffer is null.
  return id == -1 || !section ? -1 : section->GetParamI(id);
}

void XEUtils::SetTempo(IRemoteSynth* synth, int tempo) {
  ISection* section = nullptr;
  const int id = GetTempoParamId(synth, &section);
  // A tempo outside the range is moved to the nearest limit, not refused: 3500 is stored as 4000
  // and 35000 as 30000.
  if (id != -1 && section) section->PutParamI(id, std::clamp(tempo, kTempoMin, kTempoMax));
}

bool XEUtils::IsClockExternal(IRemoteSynth* synth) {
  if (!synth) return false;
  const std::uint8_t clock = synth->GetExtCtlState().clock;
  // Only the values 1 to 3 count as external; 0 and everything from 4 up count as internal.
  return clock >= 1 && clock <= 3;
}

std::string XEUtils::GetDrumKitName(IRemoteSynth* synth, int kit) {
  return SetName(synth ? synth->GetDrumKits() : nullptr, kit);
}
std::string XEUtils::GetExternalControlName(IRemoteSynth* synth, int set) {
  return SetName(synth ? synth->GetExtControls() : nullptr, set);
}
std::string XEUtils::GetFormantMotionName(IRemoteSynth* synth, int motion) {
  return SetName(synth ? synth->GetFormantMotion() : nullptr, motion);
}

// The table has 128 entries in note order and stays valid until the process ends, so callers may
// keep the pointer and must not free it.
const char* const* XEUtils::GetKeyNoteString() { return kStrNote().pointers.data(); }

std::string XEUtils::GetKeyNoteString(int note) {
  return note >= 0 && note < GetKeyNoteCount() ? kStrNote().texts[static_cast<size_t>(note)] : std::string();
}

std::string XEUtils::GetMIDIPortName(const std::vector<MIDIDevKey>& list, const MIDIDevKey& key) {
  return Z6200::MIDIPortDisplayName(list, key);
}

int XEUtils::GetAudioInEntrySize(IRemoteSynth* synth) {
  return KeyCount(synth ? synth->GetAudioInKeyDevArray() : nullptr);
}
int XEUtils::GetAudioOutEntrySize(IRemoteSynth* synth) {
  return KeyCount(synth ? synth->GetAudioOutKeyDevArray() : nullptr);
}
// Indexes run over the same list that GetAudioInEntrySize counts. If the list has shrunk since the
// count was taken, an index past its end gives an empty name.
std::string XEUtils::GetAudioInName(IRemoteSynth* synth, int index) {
  return KeyName(synth ? synth->GetAudioInKeyDevArray() : nullptr, index);
}
std::string XEUtils::GetAudioOutName(IRemoteSynth* synth, int index) {
  return KeyName(synth ? synth->GetAudioOutKeyDevArray() : nullptr, index);
}

int XEUtils::TrackPopupMenu(CHfcPopupMenu* menu, int x, int y, CHfcWindow* window) {
  if (!menu) return 0;
  const int id = menu->TrackPopupById(x, y, window, 0);
  // Zero and negative results both become 0, so menu items need ids above 0 to be told from a
  // dismissed menu.
  return id > 0 ? id : 0;
}
