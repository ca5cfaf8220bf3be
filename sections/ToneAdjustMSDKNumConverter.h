#pragma once
// Shows a multisample or drum-kit number of a tone-adjust control: "PROG" for the program's own
// choice (negative values, and the minimum while the section asks for it), else the number and
// the name of the sample or kit in the bank the control addresses. The owning section sets the
// range, bank kind and prompt before it hands the converter out with a description.

#include <cstdint>
#include <string>

#include "model/StringConverterCont.h"

namespace Z6200 {

class CExBankList;

class CStringConverterContForToneAdjustMSDKNum : public CStringConverterCont {
public:
  // Bank kinds: 0 ROM mono, 1 ROM stereo, 2 and 3 the RAM banks, from 4 the expansion banks
  // (list position kind - 2), -1 drum kits.
  static constexpr int kBankDrumKits = -1;

  explicit CStringConverterContForToneAdjustMSDKNum(int oscIndex);

  // Any thread, with the model lock held (names of the data image and the bank lists).
  std::string Format(std::int32_t value) const override;
  std::pair<std::int32_t, std::int32_t> Range() const override { return {m_min, m_max}; }

  // Set by the owning section while it prepares a description; model lock held.
  void SetRange(int minimum, int maximum) {
    m_min = minimum;
    m_max = maximum;
  }
  void SetPromptAtMin(bool prompt) { m_promptAtMin = prompt; }
  void SetBankKind(int kind) { m_bankKind = std::int8_t(kind); }
  int GetBankKind() const { return m_bankKind; }
  // Bound once by the owning section's Init. Main thread.
  void SetDrumKitName(const IStringConverter* names) { m_pDrumKitName = names; }
  void SetExBankList(CExBankList* list) { m_pExBankList = list; }

private:
  std::string NumberText(int value) const;

  bool m_promptAtMin = true;
  std::int8_t m_bankKind = 0;
  std::int32_t m_oscIndex;
  const IStringConverter* m_pDrumKitName = nullptr;
  CExBankList* m_pExBankList = nullptr;
  std::int32_t m_min = 0;
  std::int32_t m_max = 0;
};

}  // namespace Z6200
