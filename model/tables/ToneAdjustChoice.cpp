/*
 * Turns an assignment number into a row of a template table. The numbers are split into ranges by
 * program type, and a range's table is indexed from the start of that range. The chosen row then
 * passes one bounds check, which leaves the caller's result unwritten when it fails.
 */
#include "model/tables/ToneAdjustChoice.h"

#include "model/tables/Tables.h"

namespace Z6200 {

namespace {

constexpr int kFirstOscCommon = 35;    // both program types: the first assignment past the common rows
constexpr int kFirstPcmOscValue = 38;  // PCM: per-oscillator values, twenty per oscillator
constexpr int kPcmOscValueRows = 20;
constexpr int kTesselControl1 = 37;  // analog modelling: oscillator 1's two controls
constexpr int kTesselControl2 = 38;
constexpr int kFirstSpecialWave = 4;  // "Formant": from here on the wave itself picks the control row
constexpr unsigned kControl2Rows = 8;

bool Pick(const TABLEDESC& table, int row, SToneAdjustTemplateRow* found) {
  // The sign is tested first, because a negative row cast to unsigned would become a huge index.
  if (row < 0 || unsigned(row) >= table.count) return false;
  *found = {&table, unsigned(row)};
  return true;
}

}  // namespace

const TABLEDESC& ToneAdjustParametersTemplate(bool tessel) {
  return tessel ? TABLEDESC_TONEADJUST_PARAMETERS_TESSEL_TEMPLATE : TABLEDESC_TONEADJUST_PARAMETERS_PCM_TEMPLATE;
}

unsigned TesselControlRow(unsigned control, int osc1Wave, int osc1ModType) {
  const int kind = osc1Wave >= kFirstSpecialWave ? osc1Wave : osc1ModType;
  // Wave 5 gives row 5 for control 1 and row 13 for control 2; with wave 2 and modulation type 1
  // the rows are 1 and 9.
  return unsigned(kind) + (control == 2 ? kControl2Rows : 0);
}

bool FindToneAdjustValueTemplate(bool tessel, int assignment, int osc1Wave, int osc1ModType,
                                 SToneAdjustTemplateRow* found) {
  if (assignment < 0 || found == nullptr) return false;
  if (!tessel) {
    if (assignment < kFirstOscCommon) return Pick(TABLEDESC_TONEADJUST_COMMON_VALUE_TEMPLATE, assignment, found);
    if (assignment < kFirstPcmOscValue) {
      return Pick(TABLEDESC_TONEADJUST_PCMOSC_COMMON_VALUE_TEMPLATE, assignment - kFirstOscCommon, found);
    }
    // Oscillators share one set of twenty rows: assignments 38 and 58 both give row 0, and 57
    // gives row 19.
    return Pick(TABLEDESC_TONEADJUST_PCMOSC_VALUE_TEMPLATE, (assignment - kFirstPcmOscValue) % kPcmOscValueRows, found);
  }
  if (assignment < kFirstOscCommon) return Pick(TABLEDESC_TONEADJUST_TESSEL_COMMON_VALUE_TEMPLATE, assignment, found);
  // Has to come before the general case below, which would map 37 and 38 to its rows 2 and 3.
  if (assignment == kTesselControl1 || assignment == kTesselControl2) {
    const unsigned row = TesselControlRow(assignment == kTesselControl1 ? 1 : 2, osc1Wave, osc1ModType);
    return Pick(TABLEDESC_TONEADJUST_TESSEL_OSCVALUE_TEMPLATE, int(row), found);
  }
  return Pick(TABLEDESC_TONEADJUST_TESSEL_VALUE_TEMPLATE, assignment - kFirstOscCommon, found);
}

}  // namespace Z6200
