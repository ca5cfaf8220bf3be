/*
 * Answers which parameter a performance real-time assign drives, which values it may take and
 * whether a given parameter is under an assign's control. The answers come from scans of one
 * constant table, while the dynamic MIDI ranges are coded directly in their functions. The
 * functions that take a section first read an assign's type and index from the common block, then
 * look up the matching row, and read the module block only when that module's switch is on.
 * Nothing here writes a parameter or keeps state.
 */
#include "sections/PlexaUtility.h"

#include <algorithm>

#include "model/Section.h"
#include "model/StringConverter.h"
#include "sections/PlexaParams.h"
#include "sections/PlexaRemote.h"

namespace PlexaUtility {

// Several rows may name the same parameter under different meanings: 0x18 has three transpose rows
// and 0x51 two loop length rows. Within a type the indexes run from 0 without gaps, and
// GetPerfRTAssignRange repeats the last one as a literal, so a row added here also needs its limit
// and kPerfRTRowCount changed.
const SPerfRTRow sPerfRT[kPerfRTRowCount] = {
    {1, 0, 0, 0x01, 0, 48, "Time Signature"},
    {2, 0, 1, 0x02, 0, 1, "Run"},
    {2, 1, 1, 0x18, -36, 36, "Transpose"},
    {2, 2, 1, 0x18, -36, 36, "Transpose Octave"},
    {2, 3, 1, 0x18, -36, 36, "Transpose Octave/5th"},
    {3, 0, 1, 0x19, 0, 4, "Force Range"},
    {3, 1, 1, 0x1A, 0, 11, "Force Range Wrap"},
    {3, 2, 1, 0x23, 0, 1, "Root Position"},
    {3, 3, 1, 0x39, 0, 3, "Clock Advance Mode"},
    {3, 4, 1, 0x3A, 0, 11, "Clock Advance Size"},
    {3, 5, 1, 0x3C, 1, 127, "CA Vel. Sensivity"},
    {3, 6, 1, 0x3B, 0, 4, "CA Chord Trigger Mode"},
    {3, 7, 1, 0x2C, 0, 3, "Note Map Mode"},
    {3, 8, 1, 0x2D, 0, 64, "Note Map Table"},
    {3, 9, 1, 0x2E, -12, 12, "Note Map Transpose"},
    {3, 10, 1, 0x2F, 0, 1, "Note Map Chord Track"},
    {3, 11, 1, 0x30, 0, 1, "Note Map Kbd Track"},
    {4, 0, 1, 0x1F, 0, 1, "Quantize Triggers"},
    {4, 1, 1, 0x6E, 0, 5, "Quantize Window"},
    {4, 2, 1, 0x1C, 0, 25, "Delay Start"},
    {4, 3, 1, 0x1B, 0, 5000, "Delay Start ms"},
    {4, 4, 1, 0x31, 0, 3, "Note Trigger"},
    {4, 5, 1, 0x35, 0, 1, "Note Latch"},
    {4, 6, 1, 0x20, 0, 1, "Update On Release"},
    {4, 7, 1, 0x32, 0, 3, "Env1 Trigger"},
    {4, 8, 1, 0x36, 0, 4, "Env1 Latch"},
    {4, 9, 1, 0x33, 0, 3, "Env2 Trigger"},
    {4, 10, 1, 0x37, 0, 4, "Env2 Latch"},
    {4, 11, 1, 0x34, 0, 3, "Env3 Trigger"},
    {4, 12, 1, 0x38, 0, 4, "Env3 Latch"},
    {4, 13, 1, 0x3D, 0, 4, "Trigger By Module"},
    {4, 14, 1, 0x3E, 0, 100, "GE Phrase Length"},
    {5, 0, 1, 0x1D, 0, 1, "Thru Inside Zone"},
    {5, 1, 1, 0x1E, 0, 1, "Thru Outside Zone"},
    {5, 2, 1, 0x08, 0, 127, "Key Zone Bottom"},
    {5, 3, 1, 0x07, 0, 127, "Key Zone Top"},
    {5, 4, 1, 0x43, -36, 36, "Transpose In Thru"},
    {5, 5, 1, 0x44, -36, 36, "Transpose Out Thru"},
    {5, 6, 1, 0x43, -36, 36, "Transpose Octave In Thru"},
    {5, 7, 1, 0x44, -36, 36, "Transpose Octave Out Thru"},
    {5, 8, 1, 0x43, -36, 36, "Transpose Octave/5th In Thru"},
    {5, 9, 1, 0x44, -36, 36, "Transpose Octave/5th Out Thru"},
    {6, 0, 1, -1, -8192, 8191, "Start Seed"},
    {6, 1, 1, 0x51, 0, 32, "Freeze Loop Length"},
    {6, 2, 1, 0x51, 0, 32, "Freeze Loop Length + Reset"},
    {6, 3, 1, 0x52, 0, 1, "Retrigger Each Time"},
};

using namespace Z6200::plexa;

namespace {

constexpr int kSeedFirst = 0x4D;
constexpr int kSeedLast = 0x50;

bool IsSeedByte(int p) { return p >= kSeedFirst && p <= kSeedLast; }
bool IsStartSeed(int t, int q) { return t == 6 && q == 0; }

int Read(const Z6200::ISection* s, int id) { return s->GetParamI_AvoidToCallISectionsPrepareParamDesc(id); }

// Type and parameter of performance assign k.
void ReadAssign(const Z6200::ISection* s, int commonBlock, int k, int& t, int& q) {
  // Ids are built by OR, so a block base must have no bits in common with the parameter numbers.
  // The eight types lie in consecutive rows, as do the eight parameters.
  t = Read(s, commonBlock | (kAssignType + k));
  q = Read(s, commonBlock | (kAssignParam + k));
}

bool AnyRowOfScopeHas(int scope, int p) {
  return std::any_of(std::begin(sPerfRT), std::end(sPerfRT),
                     [&](const SPerfRTRow& row) { return row.scope == scope && row.parameter == p; });
}

}  // namespace

const SPerfRTRow* FindPerfRT(int type, int index) {
  for (const SPerfRTRow& row : sPerfRT) {
    if (row.type == type && row.index == index) return &row;
  }
  return nullptr;
}

void GetDynMIDIPorarityRange(int source, int& min, int& max) {
  // Continuous sources (joystick, pedal, CC#83, ribbon, X-Y, the eight sliders, joystick X) have
  // the two crossed polarities too.
  const bool continuous = source == 1 || source == 2 || source == 3 || (source >= 7 && source <= 14) ||
                          (source >= 17 && source <= 24) || source == 52;
  // Source 4 gets 0 to 1, for instance, while source 7 gets 0 to 3.
  min = 0;
  max = continuous ? 3 : 1;
}

void GetDynMIDIActionRange(int action, int& min, int& max) {
  // Equal limits pin the row to one value: action 5 allows only 2, action 4 only 0. An action not
  // listed gets the full 0 to 2.
  switch (action) {
    case 5:
    case 10:
    case 11:
    case 18:
    case 19:
    case 20:
    case 21: min = max = 2; return;
    case 4:
    case 6:
    case 7:
    case 8:
    case 22: min = max = 0; return;
    case 3:
    case 9:
      min = 0;
      max = 1;
      return;
    default: min = 0; max = 2;
  }
}

void GetPerfRTAssignRange(int modules, int type, int& min, int& max) {
  min = 0;
  switch (type) {
    case 2:
      // With a single module, type 2 starts at 1, which leaves out "Run", and type 4 stops at 12,
      // which leaves out "Trigger By Module" and "GE Phrase Length".
      min = modules == 1 ? 1 : 0;
      max = 3;
      break;
    case 3: max = 11; break;
    case 4: max = modules == 1 ? 12 : 14; break;
    case 5: max = 9; break;
    case 6: max = 3; break;
    default: max = 0; break;
  }
}

void GetPerfRTValueRange(int type, int index, int& min, int& max) {
  const SPerfRTRow* row = FindPerfRT(type, index);
  min = row != nullptr ? row->minimum : 0;
  max = row != nullptr ? row->maximum : 0;
}

void GetPerfRTAssignParameterName(int type, int index, std::string& name) {
  const SPerfRTRow* row = FindPerfRT(type, index);
  name = row != nullptr ? row->name : "-----";
}

bool IsAssignableToPerfRTInCommon(int p) { return AnyRowOfScopeHas(0, p); }

// The seed bytes need their own test because the "Start Seed" row holds -1, which matches none of
// them.
bool IsAssignableToPerfRTInModule(int p) { return IsSeedByte(p) || AnyRowOfScopeHas(1, p); }

// Two indexes are the same source when their rows drive the same parameter: for type 6, 1 and 2
// both drive 0x51 and match, while 0 and 1 compare -1 with 0x51 and do not. Equal indexes match
// even without a row.
bool IsSameSourceParam_PerfRTAssign(int type, int a, int b) {
  if (a == b || type == 0) return true;
  const SPerfRTRow* ra = FindPerfRT(type, a);
  const SPerfRTRow* rb = FindPerfRT(type, b);
  return ra != nullptr && rb != nullptr && ra->parameter == rb->parameter;
}

bool UsedByPerfRT(const Z6200::ISection* s, int modules, int commonBlock, int module, int p) {
  if (s == nullptr) return false;
  for (int i = 0; i < 8; ++i) {
    int t = 0, q = 0;
    ReadAssign(s, commonBlock, i, t, q);
    // The time signature belongs to the common block, so no module switch is consulted for it.
    if (p == kTimeSignature && module == 0 && t == 1 && q == 0) return true;
    // Module 0 gives -1 here and skips the switch, which exists only per module. The switches lie
    // in groups of eight: assign 2 of module 3 is at offset 8 * 2 + 2 = 18.
    const int j = module - 1;
    if (j < 0 || j >= modules) continue;
    if (Read(s, commonBlock | (kAssignSwitch + 8 * j + i)) != 1) continue;
    if (IsStartSeed(t, q)) {
      if (IsSeedByte(p)) return true;
    } else if (const SPerfRTRow* row = FindPerfRT(t, q); row != nullptr && row->parameter == p) {
      return true;
    }
  }
  return false;
}

// The group g counts from 0, unlike the module number of UsedByPerfRT. On a false return, value is
// left untouched.
bool GetPerfRTSourceParameterValue(Z6200::ISection* s, int k, int g, int commonBlock, int moduleBlock, int& value) {
  if (s == nullptr) return false;
  int t = 0, q = 0;
  ReadAssign(s, commonBlock, k, t, q);
  if (t == 1 && q == 0) {
    value = Read(s, commonBlock | kTimeSignature);
    return true;
  }
  if (Read(s, commonBlock | (kAssignSwitch + 8 * g + k)) != 1) return false;
  if (IsStartSeed(t, q)) {
    unsigned seed = 0;
    // The first byte is the most significant: FF, FF, E0, 00 gives 0xFFFFE000, which is -8192 as
    // an int. The mask keeps a negative reading from spilling into the bytes already gathered.
    for (int p = kSeedFirst; p <= kSeedLast; ++p) seed = seed << 8 | (unsigned(Read(s, moduleBlock | p)) & 0xFF);
    value = int(seed);
    return true;
  }
  const SPerfRTRow* row = FindPerfRT(t, q);
  if (row == nullptr) return false;
  value = Read(s, moduleBlock | row->parameter);
  return true;
}

std::string GetRTCAssignName(Z6200::IPlexaRemoteSynth* synth, int index) {
  Z6200::IStringConverter* names = synth != nullptr ? synth->GetPlexaRTCName() : nullptr;
  if (names == nullptr) return {};
  const int last = int(GetNumberOfRTCAssignName()) - 1;
  // The clamp needs at least one name in the count, since its upper limit is the count less one.
  return names->Format(std::clamp(index, 0, last)).c_str();
}

}  // namespace PlexaUtility
