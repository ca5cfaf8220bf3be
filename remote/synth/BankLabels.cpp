/*
 * Turns program and combination bank numbers into display texts from two fixed tables, and joins
 * those texts into the name lists of the bank lists.
 */
#include "remote/synth/BankLabels.h"

namespace Z6200 {
namespace {

constexpr const char* kProgramBanks[] = {"I-A",  "I-B",  "I-C",  "I-D",  "I-E",  "I-F",  "G",    "g(1)",
                                         "g(2)", "g(3)", "g(4)", "g(5)", "g(6)", "g(7)", "g(8)", "g(9)",
                                         "g(d)", "U-A",  "U-B",  "U-C",  "U-D",  "U-E",  "U-F",  "U-G"};
constexpr const char* kCombiBanks[] = {"I-A", "I-B", "I-C", "I-D", "I-E", "I-F", "I-G",
                                       "U-A", "U-B", "U-C", "U-D", "U-E", "U-F", "U-G"};

}  // namespace

const char* ProgramBankLabel(int bank) { return bank >= 0 && bank < 24 ? kProgramBanks[bank] : ""; }

const char* CombiBankLabel(int bank) { return bank >= 0 && bank < 14 ? kCombiBanks[bank] : ""; }

// Counts from first: 17 and 7 give "U-A" to "U-G". Each terminator is a character of the string
// itself, so size() includes it; a bank outside the table adds a lone terminator.
std::string ProgramBankLabels(int first, int count) {
  std::string names;
  for (int bank = first; bank < first + count; ++bank) {
    names += ProgramBankLabel(bank);
    names.push_back('\0');
  }
  return names;
}

std::string CombiBankLabels() {
  std::string names;
  for (int bank = 0; bank < 14; ++bank) {
    names += CombiBankLabel(bank);
    names.push_back('\0');
  }
  return names;
}

}  // namespace Z6200
