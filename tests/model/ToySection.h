#pragma once
// A small concrete section over a 64-byte image, with a few rules of its own so that the template's
// hooks and its refinements can be observed.

#include "model/AccessorExBank.h"
#include "model/ParamDesc.h"
#include "model/SectionImplBase.h"

namespace Z6200::test {

inline constexpr const char* kLevelFormat = "0~100\t%.0f,v";

// id: 0 level, 1 switch (raw 0/5), 2 read-only, 3 name, 4 flagged 0x10, 5 flagged 0x100, 6 pan,
// 7 bank (expansion bank field), 9 sample number in that bank; plus a label and a row without
// storage.
inline const PARAMDESC kToyRows[] = {
    {"Common", "", 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "", nullptr, nullptr, nullptr},
    {"Level", "", 0, 5, 2, 0, 0, 7, 64, 0, 0, 0, 0, kLevelFormat, nullptr, nullptr, nullptr},
    {"Switch", "", 1, 6, 2, 1, 0, 7, 1, 0, 0, 0, 0, "0\tOff\n5\tOn", nullptr, nullptr, nullptr},
    {"Locked", "", 2, 5, 2, 2, 0, 7, 0, 0, 0, 0, 0x2, kLevelFormat, nullptr, nullptr, nullptr},
    {"Name", "", 3, 4, 1, 16, 0, 0, 0, 0, 0, 0, 0, "", nullptr, nullptr, nullptr},
    {"Marked", "", 4, 5, 2, 3, 0, 7, 7, 0, 0, 0, 0x10, kLevelFormat, nullptr, nullptr, nullptr},
    {"High mark", "", 5, 5, 2, 4, 0, 7, 9, 0, 0, 0, 0x100, kLevelFormat, nullptr, nullptr, nullptr},
    {"Pan", "", 6, 5, 5, 5, 0, 7, 0, 0, 0, 0, 0, "-64~63\t%.0f,v", nullptr, nullptr, nullptr},
    {"Bank", "", 7, 5, 14, 6, 0, 7, 0, 0, 0, 0, 0, "0~127\t%.0f,v", nullptr, nullptr, nullptr},
    {"No storage", "", 8, 5, 0, 7, 0, 7, 0, 0, 0, 0, 0, kLevelFormat, nullptr, nullptr, nullptr},
    {"Sample", "", 9, 5, 17, 8, 0, 15, 0, 0, 0, 0, 0, "0~65535\t%.0f,v", nullptr, nullptr, nullptr},
};
inline const TABLEDESC kToyTable = {kToyRows, sizeof kToyRows / sizeof kToyRows[0]};

class CToySection : public CSectionImplBaseT<CToySection, ISection> {
public:
  void Init(IHostProxy* host, int sysEx, int pidBase, void* data, unsigned size, const void* init = nullptr) {
    Bind(host, kToyTable, sysEx, pidBase, data, size, init);
  }
  using CSectionImplBaseT::BindExBankList;
  using CSectionImplBaseT::Post;

  // Concrete refinements a test switches on.
  bool PrepareParamDesc(unsigned index, PARAMDESC* out) const {
    if (!CSectionImplBaseT::PrepareParamDesc(index, out)) return false;
    if (out->id == PublicId(0)) {
      if (m_lockLevel) out->flags |= kParamFlagsLocked;
      if (m_invertLevelRange) out->minValue = 50, out->maxValue = 10;
    }
    if (m_labelSwitch && out->id == PublicId(1)) out->ptype = kPTypeLabel;
    if (out->id == PublicId(9)) {
      // As a drum-kit layer does: the sample number counts in the bank its bank row selects.
      static_cast<CAcccessorU16ExBankSampleNum*>(out->accessor)->SetBankIndex(GetParamI(PublicId(7)));
    }
    return true;
  }

  bool m_lockLevel = false;
  bool m_invertLevelRange = false;
  bool m_labelSwitch = false;
};

}  // namespace Z6200::test
