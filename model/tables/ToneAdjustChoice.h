#pragma once
// Which template row describes a tone-adjust control, and which alternative row describes the two
// controls of an analog-modelling program's first oscillator. The tone-adjust and oscillator
// sections copy the chosen row over their own (keeping its id, offset and data pointer).

#include "model/ParamDesc.h"

namespace Z6200 {

struct SToneAdjustTemplateRow {
  const TABLEDESC* table;
  unsigned row;
};

// The template of a knob's or switch's assignment row for the program type.
const TABLEDESC& ToneAdjustParametersTemplate(bool tessel);

// The template row of a value row whose control is assigned to `assignment`. On an analog-modelling
// program the oscillator-control rows (assignments 37 and 38) follow oscillator 1's wave (0x2600)
// and modulation type (0x2601). False when the index lies past the end of the chosen template: the
// row then keeps its own description.
bool FindToneAdjustValueTemplate(bool tessel, int assignment, int osc1Wave, int osc1ModType,
                                 SToneAdjustTemplateRow* found);

// The alternative row k (id 0xFEFF0000 + k) for oscillator 1's control 1 (id 0x2603) or control 2
// (id 0x2604): the wave from "Formant" (4) on, else the modulation type; control 2 eight rows on.
unsigned TesselControlRow(unsigned control, int osc1Wave, int osc1ModType);

}  // namespace Z6200
