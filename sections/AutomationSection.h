#pragma once
// The sixteen parameters the plug-in offers its host for automation. The section holds no values:
// the first eight forward to the real-time-control knobs and sliders, the other eight to the effect
// switches of the current sound's section, chosen by the synthesizer's mode at the moment of the
// call.

#include "model/SectionImplBase.h"

namespace Z6200 {

class CAutomationSectionImpl : public CSectionImplBaseT<CAutomationSectionImpl, ISection> {
public:
  static constexpr std::int32_t kFirstId = std::int32_t(0xA0000000u);
  static constexpr int kCount = 16;

  // Main thread, once.
  void Init(IHostProxy* host, ISection* rtc, ISection* progPlay, ISection* combiPlay, ISection* multi);

  // The section and id behind switch n (0-7 the effect switches) in the current mode; null, and *id
  // untouched, when the mode has none. Any thread.
  ISection* GetSwitchTargetSection(int* id, int n) const;

  // Forwarded to the target at the moment of the call; 0 or "error" without one. The host's
  // automation thread or the main thread.
  int GetParamI(int id) const override;
  int PutParamI(int id, int value) override;
  std::string GetParamS(int id) const override;

  // The section has no data: the other writes are refused.
  int PutParamIEx(int, int, unsigned, eChgSource) override { return 0; }
  std::string PutParamSEx(int, const char*, unsigned, eChgSource) override { return emptymultisz(); }

private:
  ISection* m_pRTC = nullptr;
  ISection* m_pProgPlay = nullptr;
  ISection* m_pCombiPlay = nullptr;
  ISection* m_pMulti = nullptr;
};

}  // namespace Z6200
