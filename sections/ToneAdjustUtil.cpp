/*
 * Answers what a tone-adjust assignment value means on a given program: its kind, its widget,
 * whether it does nothing, and which program-edit parameter it replaces. Tessel mode selects one
 * set of constant tables and rules, and every other oscillator mode falls to the PCM set. Kind
 * ranges, target lists and widget rules all use the same assignment numbers, so renumbering a
 * value means changing them together. The lookups keep no state, so they can be called in any
 * order.
 */
#include "sections/ToneAdjustUtil.h"

#include <initializer_list>

namespace Z6200 {

namespace {

// Both bounds are inclusive: {20, 24, R} covers five values.
struct SKindRange {
  int first;
  int last;
  int kind;
};

constexpr int N = eToneAdjustAssignNone;
constexpr int A = eToneAdjustAssignAbsolute;
constexpr int R = eToneAdjustAssignRelative;
constexpr int M = eToneAdjustAssignMeta;

// The ranges join without gaps from 0 to 77. From 38 on they repeat every 20 values, once per
// oscillator: 42-43 and 62-63 are both Meta.
constexpr SKindRange kPCMKinds[] = {
    {0, 0, N},   {1, 18, R},  {19, 19, N}, {20, 24, R}, {25, 25, A}, {26, 28, R}, {29, 29, A},
    {30, 30, R}, {31, 34, A}, {35, 35, R}, {36, 37, A}, {38, 39, R}, {40, 41, A}, {42, 43, M},
    {44, 57, A}, {58, 59, R}, {60, 61, A}, {62, 63, M}, {64, 77, A},
};

constexpr SKindRange kTesselKinds[] = {
    {0, 0, N},   {1, 20, R},  {21, 21, N}, {22, 22, R}, {23, 25, N},
    {26, 26, R}, {27, 30, N}, {31, 33, A}, {34, 34, N}, {35, 68, A},
};

template <unsigned n>
int KindOf(const SKindRange (&ranges)[n], int value) {
  for (const SKindRange& r : ranges) {
    if (value >= r.first && value <= r.last) return r.kind;
  }
  return N;
}

// One past the last value of each kind table. Extend them with the tables, since IsDisableParam
// uses them to tell a listed None entry from a value outside the table.
constexpr int kPCMCount = 78;
constexpr int kTesselCount = 69;

struct SAbsoluteTarget {
  std::uint8_t value;
  std::int32_t id;
};

// Unsorted and searched from the front, so the closing -1 id must stay last. An oscillator 2 entry
// is its oscillator 1 entry with 20 added to the value and 0x1000 to the id: 45 gives 0x0C01, 65
// gives 0x1C01.
constexpr SAbsoluteTarget s_akPCMProgAbsoluteValueTable[] = {
    {31, 0x0009}, {32, 0x0008}, {33, 0x000A}, {34, 0x000B}, {36, 0x0001}, {45, 0x0C01}, {46, 0x0C05}, {47, 0x0605},
    {52, 0x0811}, {53, 0x0911}, {54, 0x0812}, {55, 0x0912}, {48, 0x0400}, {50, 0x0C0B}, {56, 0x0616}, {49, 0x0500},
    {51, 0x0C0C}, {57, 0x0618}, {65, 0x1C01}, {66, 0x1C05}, {67, 0x1605}, {72, 0x1811}, {73, 0x1911}, {74, 0x1812},
    {75, 0x1912}, {68, 0x1400}, {70, 0x1C0B}, {76, 0x1616}, {69, 0x1500}, {71, 0x1C0C}, {77, 0x1618}, {0, -1},
};

constexpr SAbsoluteTarget s_akTesselProgAbsoluteValueTable[] = {
    {31, 0x2403}, {32, 0x2404}, {33, 0x2405}, {35, 0x2600}, {36, 0x2601}, {37, 0x2603}, {38, 0x2604}, {39, 0x2700},
    {40, 0x2701}, {41, 0x2702}, {42, 0x2703}, {43, 0x2800}, {44, 0x2801}, {45, 0x2802}, {46, 0x2902}, {47, 0x2A00},
    {48, 0x2A01}, {49, 0x2A02}, {50, 0x2A04}, {51, 0x2903}, {52, 0x2B00}, {53, 0x2B01}, {54, 0x2B02}, {55, 0x2B04},
    {56, 0x2C00}, {57, 0x2C01}, {58, 0x2C02}, {59, 0x2C03}, {60, 0x2C06}, {61, 0x3000}, {62, 0x3001}, {63, 0x3100},
    {64, 0x3101}, {65, 0x3A00}, {66, 0x3A02}, {67, 0x3A01}, {68, 0x3A05}, {0, -1},
};

const SAbsoluteTarget* AbsoluteTable(int oscMode) {
  return oscMode == kOscModeTessel ? s_akTesselProgAbsoluteValueTable : s_akPCMProgAbsoluteValueTable;
}

bool OneOf(int value, std::initializer_list<int> values) {
  for (int v : values) {
    if (v == value) return true;
  }
  return false;
}

constexpr int kFirstPCMOscValue = 38;
constexpr int kPCMOscValueRows = 20;

}  // namespace

const int CToneAdjustUtil::sm_aiToneAdjustAssignSId[kControlCount] = {0,  3,  6,  9,  12, 15, 18, 21,
                                                                      24, 26, 28, 30, 32, 34, 36, 38};

std::int16_t CToneAdjustUtil::sm_asProgSwitchValueBuffer[kSwitchCount] = {};

int CToneAdjustUtil::GetAssignTypeForPCM(int value) { return KindOf(kPCMKinds, value); }

int CToneAdjustUtil::GetAssignTypeForTessel(int value) { return KindOf(kTesselKinds, value); }

int CToneAdjustUtil::GetAssignType(int value, int oscMode) {
  return oscMode == kOscModeTessel ? GetAssignTypeForTessel(value) : GetAssignTypeForPCM(value);
}

const char* CToneAdjustUtil::GetAssignTypeStr(int kind) {
  switch (kind) {
    case eToneAdjustAssignAbsolute: return "Abs";
    case eToneAdjustAssignRelative: return "Rel";
    case eToneAdjustAssignMeta: return "Meta";
    default: return "------";
  }
}

// KindOf also reports None for values outside the table, hence the range test: PCM 19 is disabled,
// while 78 and -1 are not.
bool CToneAdjustUtil::IsDisableParam(int value, int oscMode) {
  if (value == 0) return true;
  const int count = oscMode == kOscModeTessel ? kTesselCount : kPCMCount;
  return value > 0 && value < count && GetAssignType(value, oscMode) == eToneAdjustAssignNone;
}

bool CToneAdjustUtil::IsTwoStateAssign(int value, int oscMode) {
  return oscMode == kOscModeTessel ? OneOf(value, {31, 57, 65}) : OneOf(value, {31, 36});
}

int CToneAdjustUtil::GetValueWidgetTypeForPCM(int value) {
  if (value == 0 || value == 19) return eToneAdjustWidgetText;
  if (OneOf(value, {25, 29, 31, 32, 34, 36, 37})) return eToneAdjustWidgetList;
  if (value < kFirstPCMOscValue) return eToneAdjustWidgetBar;
  // Folds both oscillators onto one set of rows: 40 and 60 both give row 2, the sound widget.
  const int row = (value - kFirstPCMOscValue) % kPCMOscValueRows;
  if (OneOf(row, {2, 4, 5})) return eToneAdjustWidgetSound;
  if (OneOf(row, {3, 6, 10, 11})) return eToneAdjustWidgetList;
  return eToneAdjustWidgetBar;
}

int CToneAdjustUtil::GetValueWidgetTypeForTessel(int value) {
  // These are exactly the values whose Tessel kind is None, so a change in kTesselKinds belongs
  // here too.
  if (OneOf(value, {0, 21, 23, 24, 25, 27, 28, 29, 30, 34})) return eToneAdjustWidgetText;
  if (OneOf(value, {31, 35, 36, 39, 40, 51, 56, 57, 59, 61, 63, 65, 66})) return eToneAdjustWidgetList;
  if (value == 68) return eToneAdjustWidgetSound;
  return eToneAdjustWidgetBar;
}

int CToneAdjustUtil::GetValueWidgetType(int oscMode, int value) {
  return oscMode == kOscModeTessel ? GetValueWidgetTypeForTessel(value) : GetValueWidgetTypeForPCM(value);
}

// Relative and Meta values give -1, and so do Absolute ones without an entry, such as PCM 40.
int CToneAdjustUtil::GetAbsoluteAssignTargetSysExPId(int value, int oscMode) {
  for (const SAbsoluteTarget* t = AbsoluteTable(oscMode); t->id != -1; ++t) {
    if (t->value == value) return t->id;
  }
  return -1;
}

int CToneAdjustUtil::GetAbsoluteAssignFromProgEditSysExPId(int id, int oscMode) {
  for (const SAbsoluteTarget* t = AbsoluteTable(oscMode); t->id != -1; ++t) {
    if (t->id == id) return t->value;
  }
  return 0;
}

// The low byte of an id is the sub id and the rest picks the block, so in combination mode 0x3403
// is switch 1's assignment and 0x3404, its on/off, is not. The combination and multi ranges
// overlap at 0x4300-0x43FF, so the id alone does not tell the mode.
bool CToneAdjustUtil::IsToneAdjustAssignParameter(eMode mode, int id) {
  int first = 0;
  int last = 0;
  switch (mode) {
    case eModeCombiPlay: first = 0x3400, last = 0x43FF; break;
    case eModeProgPlay: first = 0x100, last = 0x1FF; break;
    case eModeMulti: first = 0x4300, last = 0x52FF; break;
    default: return false;
  }
  if (id < first || id > last) return false;
  const int subId = id & 0xFF;
  for (int assign : sm_aiToneAdjustAssignSId) {
    if (assign == subId) return true;
  }
  return false;
}

}  // namespace Z6200
