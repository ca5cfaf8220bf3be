#pragma once
// The display labels of program and combination banks, and the label lists of the bank lists.

#include <string>

namespace Z6200 {

// "I-A" to "I-F", "G", "g(1)" to "g(9)", "g(d)", "U-A" to "U-G" for banks 0 to 23; empty for other values.
const char* ProgramBankLabel(int bank);
// "I-A" to "I-G", "U-A" to "U-G" for banks 0 to 13; empty for other values.
const char* CombiBankLabel(int bank);
// The labels of the first count banks as zero-terminated texts one after the other (the bank lists' names).
std::string ProgramBankLabels(int first, int count);
std::string CombiBankLabels();

}  // namespace Z6200
