#pragma once
// The expansion sample banks the synthesizer reports: one list for multisamples (given to the program edit section)
// and one for drum samples (given to the drum-kit section).

#include <memory>

#include "model/ExBank.h"

namespace Z6200 {

class CExBankManager {
public:
  CExBankManager() : m_multisamples(std::make_unique<CExBankList>()), m_samples(std::make_unique<CExBankList>()) {}

  CExBankList* GetMultisampleList() { return m_multisamples.get(); }
  CExBankList* GetSampleList() { return m_samples.get(); }

private:
  std::unique_ptr<CExBankList> m_multisamples;
  std::unique_ptr<CExBankList> m_samples;
};

}  // namespace Z6200
