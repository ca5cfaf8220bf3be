#pragma once
// What the tests of received messages, dumps and names share: the remote synthesizer on a recording transport, a
// snapshot of its whole image, and the range of bytes a step changed.

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "tests/remote/synth/RecordingTransport.h"
#include "tests/remote/synth/RemoteSynthTestSupport.h"

namespace Z6200::test {

// The first and one past the last byte that differ; none when the two are equal.
struct ChangedRange {
  std::size_t begin = 0;
  std::size_t end = 0;
};

inline std::optional<ChangedRange> Changed(const std::vector<std::uint8_t>& before, const CHUNK_REMOTESYNTH& image) {
  const auto* after = reinterpret_cast<const std::uint8_t*>(&image);
  std::size_t first = 0;
  while (first < before.size() && before[first] == after[first]) ++first;
  if (first == before.size()) return std::nullopt;
  std::size_t last = before.size();
  while (before[last - 1] == after[last - 1]) --last;
  return ChangedRange{first, last};
}

// A payload whose bytes differ from their neighbours, so that a shifted copy shows.
inline std::vector<std::uint8_t> Payload(std::size_t size, std::uint8_t seed = 1) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + seed);
  return bytes;
}

class ReceiveRig : public ::testing::Test {
protected:
  ReceiveRig() {
    m_synth = &m_bench.Make(std::make_unique<RecordingTransport>(m_link));
    Reset();
  }
  void Reset() {
    m_link.calls.clear();
    m_bench.m_sink.m_events.clear();
    m_bench.m_bulk->calls.clear();
  }
  void InMode(int m) {
    m_link.mode = m;
    m_synth->OnRcvModeChange(nullptr, eMode(m));
    Reset();
  }
  CHUNK_REMOTESYNTH& Image() { return *m_synth->GetRawChunk(); }
  std::vector<std::uint8_t> Snapshot() {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&Image());
    return std::vector<std::uint8_t>(bytes, bytes + sizeof(CHUNK_REMOTESYNTH));
  }
  std::vector<std::string>& Events() { return m_bench.m_sink.m_events; }

  RecordingTransport::Shared m_link;
  RemoteSynthBench m_bench;
  CRemoteSynthImpl* m_synth = nullptr;
};

}  // namespace Z6200::test
