#pragma once
// The targets of the Plexa performance real-time assigns and the ranges dynamic MIDI sources and
// actions allow. Constant tables; every function is reentrant.
//
// Assign types: 0 "Off", 1 "PE", 2 "Mix", 3 "Control", 4 "Trigger", 5 "Key Zones", 6 "Random
// Seeds". Lookups by (type, index) take the first matching row.

#include <string>

#include "model/FactoryNames.h"

namespace Z6200 {
class ISection;
class IPlexaRemoteSynth;
}  // namespace Z6200

namespace PlexaUtility {

// One target: scope 0 the common block, 1 a module block; parameter -1 for "Start Seed", which
// drives the four seed bytes 0x4D-0x50 of a module.
struct SPerfRTRow {
  int type;
  int index;
  int scope;
  int parameter;
  int minimum;
  int maximum;
  const char* name;
};

inline constexpr int kPerfRTRowCount = 46;
extern const SPerfRTRow sPerfRT[kPerfRTRowCount];

// The first row with (type, index), or null.
const SPerfRTRow* FindPerfRT(int type, int index);

void GetDynMIDIPorarityRange(int source, int& min, int& max);
void GetDynMIDIActionRange(int action, int& min, int& max);
void GetPerfRTAssignRange(int modules, int type, int& min, int& max);
void GetPerfRTValueRange(int type, int index, int& min, int& max);
// "-----" when no row has (type, index).
void GetPerfRTAssignParameterName(int type, int index, std::string& name);
bool IsAssignableToPerfRTInCommon(int p);
bool IsAssignableToPerfRTInModule(int p);
bool IsSameSourceParam_PerfRTAssign(int type, int a, int b);
// Whether an enabled assign controls parameter p of the common block (module 0) or of module 1-4.
bool UsedByPerfRT(const Z6200::ISection* s, int modules, int commonBlock, int module, int p);
// The current value of what assign k drives for module group g; false when it drives nothing there.
bool GetPerfRTSourceParameterValue(Z6200::ISection* s, int k, int g, int commonBlock, int moduleBlock, int& value);
// The short name the remote synthesizer's converter gives for index (clamped to 0-571); empty
// without a synthesizer or converter.
std::string GetRTCAssignName(Z6200::IPlexaRemoteSynth* synth, int index);

}  // namespace PlexaUtility
