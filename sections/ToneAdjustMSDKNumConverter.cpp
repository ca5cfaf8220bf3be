/*
 * Builds the text shown for a multisample or drum-kit number. Format settles the program's own
 * choice first, then NumberText picks a name source by bank kind: the fixed ROM tables, the
 * kit-name converter or the names held by a listed bank. When the kit or bank names are missing, a
 * numbered placeholder takes their place. The result depends on the range, kind and prompt set
 * beforehand, so one converter serves one description at a time.
 */
#include "sections/ToneAdjustMSDKNumConverter.h"

#include <cstdio>
#include <iterator>

#include "model/ExBank.h"
#include "model/FactoryNames.h"
#include "model/StringConverterEnumLive.h"
#include "model/TextHelpers.h"

namespace Z6200 {

namespace {

constexpr const char* kProg = "PROG";

template <class... TArgs>
std::string Printf(const char* format, TArgs... args) {
  char text[96];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

// The ROM name of a multisample; a number past the table (which the ranges keep out) has none.
template <unsigned n>
const char* RomName(const SSampleNameEntry (&table)[n], int value) {
  return value >= 0 && unsigned(value) < n ? table[value].name : "";
}

// The long text of a display pair.
std::string LongText(const std::string& pair) { return std::string(pair.c_str()); }

}  // namespace

CStringConverterContForToneAdjustMSDKNum::CStringConverterContForToneAdjustMSDKNum(int oscIndex)
    : CStringConverterCont(0, 0, 0, "TEST"), m_oscIndex(oscIndex) {}

std::string CStringConverterContForToneAdjustMSDKNum::NumberText(int value) const {
  const bool v2 = CPCMVersionHolder::m_version.load() != 0;
  switch (m_bankKind) {
    case 0:
      return Printf("%04d:%s", value,
                    v2 ? RomName(SAMPLENAMES_MS_Z6200_MONO_V2, value) : RomName(SAMPLENAMES_MS_Z6200_MONO_V1, value));
    case 1:
      return Printf(
          "%03d:%s", value,
          v2 ? RomName(SAMPLENAMES_MS_Z6200_STEREO_V2, value) : RomName(SAMPLENAMES_MS_Z6200_STEREO_V1, value));
    case kBankDrumKits:
      // The second oscillator of a drum program plays no kit.
      if (m_oscIndex != 0) return Printf("%03d:-Invalid-", value);
      if (m_pDrumKitName != nullptr) return LongText(m_pDrumKitName->Format(value));
      return Printf("%03d:DrumKit%03d", value, value);
    default: break;
  }
  std::string text =
      m_bankKind < 4 ? Printf("%03d:RAM Sample%03d", value, value) : Printf("%04d:Multisample%04d", value, value);
  // Kinds 2 and 3 are positions 0 and 1 of the bank list, so kind 5 reads position 3. The
  // placeholder above stays when the list, the bank or the name is absent.
  const CExBank* bank = m_pExBankList != nullptr ? m_pExBankList->GetExBankFromBankIndex(m_bankKind - 2) : nullptr;
  const auto* names =
      bank != nullptr ? dynamic_cast<const CStringConverterEnumExBankSampleName*>(bank->m_pConverter.get()) : nullptr;
  if (names != nullptr && unsigned(value) < names->count()) text = LongText(names->getat(unsigned(value)));
  return text;
}

std::string CStringConverterContForToneAdjustMSDKNum::Format(std::int32_t value) const {
  if (value < 0) return makemultisz(kProg);
  std::string text = NumberText(value);
  // With "Min #" at 10 the Select range starts at 9, so 9 shows "PROG" although it is not
  // negative.
  if (m_promptAtMin && value == m_min) text = kProg;
  // Only the first colon separates number from name: "012:A:B" becomes "012 A:B".
  if (const auto colon = text.find(':'); colon != std::string::npos) text[colon] = ' ';
  return makemultisz(text);
}

}  // namespace Z6200
