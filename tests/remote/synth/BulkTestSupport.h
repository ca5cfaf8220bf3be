#pragma once
// What the bulk transfer tests share: a recording transport that also answers the mode-and-state request and
// records the progress mappings, a pause hook that writes every blocking sleep into the same call list, and a
// remote synthesizer with the real bulk half on that transport.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/remote/synth/RecordingTransport.h"
#include "tests/remote/synth/RemoteSynthTestSupport.h"
#include "remote/link/LinkTime.h"
#include "remote/link/RemoteMIDITypes.h"
#include "remote/synth/RemoteSynthBulk.h"

namespace Z6200::test {

using Calls = std::vector<std::string>;

class BulkTransport : public RecordingTransport {
public:
  explicit BulkTransport(Shared& shared) : RecordingTransport(shared), m_shared(shared) {}

  MODEANDSTATE m_state{2, 1, {0x12, 0x34}, 0x10, MODEANDSTATE::kValid};

  std::int32_t SendModeAndStateReq() override {
    m_shared.calls.push_back("ModeAndStateReq");
    return 0;
  }
  const MODEANDSTATE* GetModeAndState() override { return &m_state; }
  bool UIConfigure(const char* text, std::uint32_t total, std::uint32_t span, std::uint32_t offset) override {
    m_shared.calls.push_back("Title " + std::string(text) + " (" + std::to_string(total) + ", " + std::to_string(span) +
                             ", " + std::to_string(offset) + ")");
    return true;
  }
  void UIProgress(std::uint32_t count, std::uint32_t position, const char* text) override {
    m_shared.calls.push_back("Label " + std::string(text) + " (" + std::to_string(count) + ", " +
                             std::to_string(position) + ")");
  }

private:
  Shared& m_shared;
};

// Every blocking sleep of the link as "Sleep n" among the transport's calls; none really sleeps.
class SleepLog : public ILinkPauseHook {
public:
  explicit SleepLog(Calls& calls) : m_calls(calls) { m_previous = SetLinkPauseHook(this); }
  ~SleepLog() override { SetLinkPauseHook(m_previous); }
  unsigned OnLinkPause(unsigned ms) override {
    m_calls.push_back("Sleep " + std::to_string(ms));
    return 0;
  }

private:
  Calls& m_calls;
  ILinkPauseHook* m_previous = nullptr;
};

// A remote synthesizer on the recording transport with the real bulk half beside it.
class BulkRig {
public:
  BulkRig() {
    auto transport = std::make_unique<BulkTransport>(m_link);
    m_transport = transport.get();
    m_synth = &m_bench.Make(std::move(transport));
    m_bulk = std::make_unique<CRemoteSynthBulk>(*m_synth);
    m_link.calls.clear();
  }
  ~BulkRig() { m_bulk.reset(); }

  CHUNK_REMOTESYNTH& Image() { return *m_synth->GetRawChunk(); }
  // The calls without the progress window's.
  Calls Requests(bool withPauses = false) const {
    Calls calls;
    for (const std::string& c : m_link.calls) {
      const bool window = c.rfind("UI", 0) == 0 || c.rfind("Title", 0) == 0 || c.rfind("Label", 0) == 0;
      const bool pause = c.rfind("Wait", 0) == 0 || c.rfind("Sleep", 0) == 0;
      if (!window && (withPauses || !pause)) calls.push_back(c);
    }
    return calls;
  }
  Calls Matching(const std::string& prefix) const {
    Calls calls;
    for (const std::string& c : m_link.calls)
      if (c.rfind(prefix, 0) == 0) calls.push_back(c);
    return calls;
  }
  // Each request's share of the progress bar, from its "Title text (range, scale, offset)" call, in order.
  struct SShare {
    std::string title;
    unsigned range = 0, scale = 0, offset = 0;
  };
  std::vector<SShare> Shares() const {
    std::vector<SShare> shares;
    for (const std::string& c : Matching("Title ")) {
      const std::size_t open = c.rfind(" (");
      SShare share{c.substr(6, open - 6)};
      std::sscanf(c.c_str() + open, " (%u, %u, %u)", &share.range, &share.scale, &share.offset);
      shares.push_back(share);
    }
    return shares;
  }
  // The requests fill one bar in order, each from where the one before ended, the last up to its end (the
  // kilobyte rounding aside).
  testing::AssertionResult FillsOneBar() const {
    const std::vector<SShare> shares = Shares();
    if (shares.empty()) return testing::AssertionFailure() << "no request configured the bar";
    unsigned end = 0;
    for (const SShare& s : shares) {
      if (s.range != shares[0].range) return testing::AssertionFailure() << s.title << ": another bar";
      if (s.offset + 1 < end || s.offset > end + 1)
        return testing::AssertionFailure() << s.title << ": not where the last ended";
      end = s.offset + s.scale;
    }
    if (end > shares[0].range || end + 2 < shares[0].range)
      return testing::AssertionFailure() << "ends at " << end << " of " << shares[0].range;
    return testing::AssertionSuccess();
  }
  unsigned ShareOf(const std::string& title) const {
    for (const SShare& s : Shares())
      if (s.title == title) return s.scale;
    return 0;
  }
  void SetFilter(std::initializer_list<std::pair<int, int>> switches) {
    for (const auto& [id, on] : switches) m_bench.SetSetup(id, on);
  }

  RecordingTransport::Shared m_link;  // outlives the remote synthesizer, whose destructor still sends
  RemoteSynthBench m_bench;
  SleepLog m_sleeps{m_link.calls};  // installed after the bench's pause recorder, so it sees the sleeps
  BulkTransport* m_transport = nullptr;
  CRemoteSynthImpl* m_synth = nullptr;
  std::unique_ptr<CRemoteSynthBulk> m_bulk;
};

inline void SetOscMode(CHUNK_PROG& program, int mode) {
  program.raw[kProgOscArea] = static_cast<std::uint8_t>((program.raw[kProgOscArea] & ~7) | mode);
}

// "name a b c" for each element of a range.
template <typename F>
void AppendEach(Calls& calls, int from, int to, F line) {
  for (int i = from; i <= to; ++i)
    for (const std::string& l : line(i)) calls.push_back(l);
}

}  // namespace Z6200::test
