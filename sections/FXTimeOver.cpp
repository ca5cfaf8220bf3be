#include "sections/FXTimeOver.h"

namespace Z6200 {

namespace {

constexpr std::int8_t kNone = -1;

constexpr STimeOverDelay D(int bpm, int note, int times, int adjust = kNone) {
  return {std::int8_t(bpm), std::int8_t(note), std::int8_t(times), std::int8_t(adjust)};
}
constexpr STimeOverIndicator One(int id, STimeOverDelay d) { return {std::int8_t(id), 1, {d, {}, {}}}; }

// The right half of several double effects is the same multitap delay at a different place:
// tempo at bpm, the two delays' note and count right after it, their indicators at first, first + 1.
constexpr STimeOverRule Multitap(int bpm, int first) {
  return {0x1FFFF, 2, {One(first, D(bpm, bpm + 1, bpm + 2)), One(first + 1, D(bpm, bpm + 3, bpm + 4))}};
}

// Three delays with one indicator 11 and their tempo at 0 (L/C/R delays).
constexpr STimeOverRule LCR(int limit) { return {limit, 1, {{11, 3, {D(0, 2, 3), D(0, 5, 6), D(0, 8, 9)}}}}; }

// Two delays with tempo, note, count and adjust, indicators 5 and 9 (stereo delays).
constexpr STimeOverRule StereoAdjusted(int limit) { return {limit, 2, {One(5, D(0, 2, 3, 4)), One(9, D(0, 6, 7, 8))}}; }

// Two delays whose notes and counts are interleaved: notes at bpm + 1, bpm + 2, counts at bpm + 3,
// bpm + 4 (the first note and count of a pair are not adjacent).
constexpr STimeOverRule Interleaved(int limit, int bpm, int first, int second) {
  return {limit, 2, {One(first, D(bpm, bpm + 1, bpm + 3)), One(second, D(bpm, bpm + 2, bpm + 4))}};
}

struct STypeRule {
  unsigned type;
  STimeOverRule rule;
};

constexpr STypeRule kRules[] = {
    {51, {0x3E000, 1, {One(18, D(15, 16, 17))}}},
    {64, LCR(0x3FFFF)},
    {65, StereoAdjusted(0x1FFFF)},
    {66, Interleaved(0x1FFFF, 17, 0, 1)},
    {67, Interleaved(0x1DE3F, 26, 12, 13)},
    {68, Interleaved(0x1FFFF, 23, 0, 1)},
    {69, {0x3FE1F, 1, {One(30, D(1, 2, 3))}}},
    {117, Multitap(22, 31)},
    {125, Multitap(15, 24)},
    {132, Multitap(15, 24)},
    {138, Multitap(14, 23)},
    {143, Multitap(23, 32)},
    {147, Multitap(17, 26)},
    {150, Multitap(17, 26)},
    {152, Multitap(15, 24)},
    {153,
     {0x1FFFF, 4, {One(27, D(10, 11, 12)), One(28, D(10, 13, 14)), One(30, D(18, 19, 20)), One(31, D(18, 21, 22))}}},
    {163, Interleaved(0x3E000, 18, 9, 10)},
    {167, {0x7FA32, 1, {One(16, D(12, 13, 14))}}},
    {168, LCR(0x7FFFF)},
    {169, StereoAdjusted(0x3FFFF)},
};

}  // namespace

bool STimeOverRule::IsTrigger(int param) const {
  for (const STimeOverIndicator& indicator : Indicators()) {
    for (unsigned i = 0; i < indicator.delayCount; ++i) {
      const STimeOverDelay& d = indicator.delays[i];
      if (param == d.bpm || param == d.note || param == d.times || (d.adjust != kNone && param == d.adjust)) {
        return true;
      }
    }
  }
  return false;
}

bool STimeOverRule::IsIndicator(int param) const {
  for (const STimeOverIndicator& indicator : Indicators()) {
    if (param == indicator.id) return true;
  }
  return false;
}

const STimeOverRule* FindTimeOverRule(unsigned type) {
  for (const STypeRule& entry : kRules) {
    if (entry.type == type) return &entry.rule;
  }
  return nullptr;
}

}  // namespace Z6200
