#pragma once
// Stand-ins for the Plexa tests: a remote synthesizer that hands out one fake play section per
// sound mode and counts read-back requests, and a rule owner (a fake sound section that is its own
// dispatcher handler, bound to a recording host).

#include <map>
#include <vector>

#include "FakeSectionHost.h"
#include "FakeSoundSection.h"
#include "model/StringConverter.h"
#include "sections/PlexaRemote.h"

namespace Z6200::test {

class CFakePlexaSynth : public IPlexaRemoteSynth {
public:
  ISection* GetEditBuffer(eMode mode) override {
    auto it = m_sections.find(mode);
    return it != m_sections.end() ? it->second : nullptr;
  }
  bool ReceiveCurrentPlexa() override {
    ++m_received;
    return true;
  }
  void PostReceiveCurrentPlexa() override { ++m_posted; }
  IStringConverter* GetPlexaRTCName() override { return m_pRTCNames; }

  std::map<eMode, ISection*> m_sections;
  IStringConverter* m_pRTCNames = nullptr;
  int m_received = 0;
  int m_posted = 0;
};

class CPlexaOwner : public CFakeSoundSection, public IAsyncDispatchHandler {
public:
  explicit CPlexaOwner(IHostProxy* host) : m_pHost(host) {}
  IHostProxy* GetHostProxy() const { return m_pHost; }
  void OnAsyncTimer(long) override {}
  void OnAsyncEvent(long, long) override {}

private:
  IHostProxy* m_pHost;
};

// Formats "<full>\0<short>" as the converters do.
class CNamesConverter : public IStringConverter {
public:
  std::string Format(std::int32_t value) const override {
    const std::string text = "RTC" + std::to_string(value);
    return text + '\0' + "short";
  }
  std::int32_t Parse(const char*) const override { return 0; }
  std::pair<std::int32_t, std::int32_t> Range() const override { return {0, 571}; }
};

}  // namespace Z6200::test
