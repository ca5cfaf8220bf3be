// The saved-state stamp reads a few kilobytes of the image and counts the writes to the rest: every writer of what a
// bank chunk carries must move it (else the host would not hear of a change it saves), and data received as the image
// holds it must not (else the host would mark its project modified for nothing). Each case is checked against the
// chunk itself: the chunk changed, so must the stamp.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "files/CDirtyFlagSet.h"
#include "remote/link/CriticalSectionLock.h"
#include "tests/remote/synth/RecordingTransport.h"
#include "tests/remote/synth/RemoteSynthTestSupport.h"

namespace Z6200::test {
namespace {

// A remote synthesizer live on a recording transport, every bank in its chunks, holding data of its own.
class StampRig {
public:
  StampRig() {
    m_synth = &m_bench.Make(std::make_unique<RecordingTransport>(m_link));
    m_bench.SetSetup(setupid::kAllSw, 1);
    EXPECT_TRUE(m_synth->Connect(false, false));
    CHUNK_REMOTESYNTH& image = *m_synth->GetRawChunk();
    image.programs[3][7].raw[100] = 0x42;
    image.combis[2][5][100] = 0x42;
    image.drumKits[2][100] = 0x42;
    image.songs[3].timbreSet[100] = 0x42;
    image.songs[3].empty = 0;
    m_synth->OnBanksReceived(kAllImageBanks);
    // Received record by record: those records hold data by their origin too, which the chunk carries.
    CCriticalSectionLock guard(m_synth->GetModelLock());
    m_synth->OnSectionRangeWritten(&image.programs[3][7], kProgSize);
    m_synth->OnSectionRangeWritten(image.combis[2][5], kCombiSize);
    m_synth->OnSectionRangeWritten(image.drumKits[2], kDrumKitSize);
    m_synth->OnSectionRangeWritten(&image.songs[3], sizeof image.songs[3]);
  }
  std::string Chunk() {
    std::ostringstream out;
    EXPECT_TRUE(m_synth->SaveStream(out, kFTypeBankChunk, 0));
    return out.str();
  }
  CHUNK_REMOTESYNTH& Image() { return *m_synth->GetRawChunk(); }
  // The image's stored memory, which the stamp does not read but counts the writes of.
  std::string Stored() {
    const auto* image = reinterpret_cast<const char*>(&Image());
    return std::string(image + offsetof(CHUNK_REMOTESYNTH, drumKits),
                       image + offsetof(CHUNK_REMOTESYNTH, currentProgram));
  }
  IRemoteMIDI* Midi() { return m_synth->GetRemoteMidi(); }

  RecordingTransport::Shared m_link;  // outlives the remote synthesizer, whose destructor still sends
  RemoteSynthBench m_bench;
  CRemoteSynthImpl* m_synth = nullptr;
};

// The record's bytes, with the byte at 100 changed when asked.
std::vector<std::uint8_t> Bytes(const void* record, std::size_t size, bool changed) {
  std::vector<std::uint8_t> bytes(static_cast<const std::uint8_t*>(record),
                                  static_cast<const std::uint8_t*>(record) + size);
  if (changed) bytes[100] ^= 0x11;
  return bytes;
}

TEST(SavedStamp, MovesWithEveryWriteOfWhatAChunkCarriesAndStaysForDataReceivedAsHeld) {
  struct Case {
    const char* what;
    std::function<void(StampRig&)> happens;
    bool changes;  // the chunk
  };
  const auto combi = [](bool changed) {
    return [changed](StampRig& r) {
      const auto bytes = Bytes(r.Image().combis[2][5], kCombiSize, changed);
      EXPECT_EQ(r.m_synth->OnRcvCombiDump(r.Midi(), eBankID(2), 5, bytes.data(), kCombiSize), 0);
    };
  };
  const auto songTimbres = [](bool changed) {
    return [changed](StampRig& r) {
      const auto bytes = Bytes(r.Image().songs[3].timbreSet, kCombiSize, changed);
      EXPECT_EQ(r.m_synth->OnRcvSongTimbreDump(r.Midi(), 3, bytes.data(), kCombiSize), 0);
    };
  };
  const auto songControl = [](bool changed) {
    return [changed](StampRig& r) {
      std::uint8_t bytes[6] = {0,
                               static_cast<std::uint8_t>(r.Image().songs[3].currentTrack),
                               0,
                               0,
                               r.Image().songs[3].timbreSet[1728],
                               r.Image().songs[3].timbreSet[1729]};
      if (changed) bytes[1] ^= 1;
      EXPECT_EQ(r.m_synth->OnRcvSongCtrlDump(r.Midi(), 3, bytes, sizeof bytes), 0);
    };
  };
  const Case cases[] = {
      {"a combination received with a byte changed", combi(true), true},
      {"a combination received as held", combi(false), false},
      {"a program received with a byte changed",
       [](StampRig& r) {
         const auto bytes = Bytes(r.Image().programs[3][7].raw, kProgSize, true);
         EXPECT_EQ(r.m_synth->OnRcvProgDump(r.Midi(), eBankID(3), 7, bytes.data(), kProgSize), 0);
       },
       true},
      {"a song's timbre set received with a byte changed", songTimbres(true), true},
      {"a song's timbre set received as held", songTimbres(false), false},
      {"a song's control data received with another track", songControl(true), true},
      {"a song's control data received as held", songControl(false), false},
      {"a drum kit received with a byte changed",
       [](StampRig& r) {
         const auto bytes = Bytes(r.Image().drumKits[2], kDrumKitSize, true);
         EXPECT_EQ(r.m_synth->OnRcvDrumkitDump(r.Midi(), eBankID(0), 2, bytes.data(), kDrumKitSize), 0);
       },
       true},
      {"a formant motion received with a byte changed",
       [](StampRig& r) {
         const auto bytes = Bytes(r.Image().formantMotions[4], kFormantMotionSize, true);
         EXPECT_EQ(r.m_synth->OnRcvFormantMotionDump(r.Midi(), 4, bytes.data(), kFormantMotionSize), 0);
       },
       true},
      // The kit the page does not show: the section switches to it and says nothing of the value.
      {"a drum kit value changed on the instrument",
       [](StampRig& r) { r.m_synth->OnRcvDrumkitParamChange(r.Midi(), 7, 40, 5, 3); }, true},
      {"a program value changed on the instrument",
       [](StampRig& r) { r.m_synth->OnRcvParamChange(r.Midi(), eModeProgPlay, 0x1100, 5); }, true},
      {"a combination chosen on the instrument",
       [](StampRig& r) { r.m_synth->OnRcvProgramChange(r.Midi(), eBankID(2), 5); }, true},
      {"a song renamed", [](StampRig& r) { r.m_synth->RenameMultiName(3, const_cast<char*>("Renamed")); }, true},
      {"the songs emptied", [](StampRig& r) { r.m_synth->ClearMultiEmptyStat(-1); }, true},
      {"the song's current track stored", [](StampRig& r) { r.m_synth->SetSeqCurTrack(5); }, true},
      {"a new song made", [](StampRig& r) { EXPECT_TRUE(r.m_synth->ExecCommand(13, 0, 0, 3, 2, nullptr)); }, true},
      {"the current combination written to a slot",
       [](StampRig& r) { EXPECT_TRUE(r.m_synth->ExecCommand(5, eModeCombiPlay, 4, 9, 0, nullptr)); }, true},
      {"a drum kit edited", [](StampRig& r) { r.m_synth->GetDrumKits()->RawPut("Kit", 0, 3); }, true},
      // Only the record's origin moves: the chunk carries it after its trailer.
      {"a program set to the initial one on purpose",
       [](StampRig& r) {
         CCriticalSectionLock guard(r.m_synth->GetModelLock());
         r.m_synth->OnSectionRangeWritten(&r.Image().programs[4][9], kProgSize);
       },
       true},
      {"a received program written again as it is",
       [](StampRig& r) {
         CCriticalSectionLock guard(r.m_synth->GetModelLock());
         r.m_synth->OnSectionRangeWritten(&r.Image().programs[3][7], kProgSize);
       },
       false},
      {"the stored memory rewritten whole (a conversion)",
       [](StampRig& r) {
         CCriticalSectionLock guard(r.m_synth->GetModelLock());
         r.Image().combis[6][3][100] ^= 0x11;
         r.m_synth->CountStoredWrite();
       },
       true},
      {"a file of all programs loaded",
       [](StampRig& r) {
         // The file holds a program as the image does not: the test's own writes leave the image as it was.
         r.Image().programs[3][7].raw[100] ^= 0x11;
         std::ostringstream out;
         EXPECT_TRUE(r.m_synth->SaveStream(out, kFTypeAllPrograms, 0));
         r.Image().programs[3][7].raw[100] ^= 0x11;
         std::istringstream in(out.str());
         CDirtyFlagSet dirty;
         auto set = ePCMSET(-1);
         EXPECT_TRUE(r.m_synth->LoadStream(in, 0, false, false, dirty, &set, nullptr));
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StampRig rig;
    const std::uint64_t stamp = rig.m_synth->SavedStateStamp();
    const std::string chunk = rig.Chunk();
    const std::string stored = rig.Stored();
    const std::uint64_t writes = rig.m_synth->StoredWrites();
    ASSERT_NE(stamp, 0u);
    c.happens(rig);
    const bool changed = rig.Chunk() != chunk;
    EXPECT_EQ(changed, c.changes) << "the case does not do what it says";
    // Other inputs of the stamp may change with the write (the knob state, the filter): the count must move itself.
    if (rig.Stored() != stored) {
      EXPECT_NE(rig.m_synth->StoredWrites(), writes) << "a write to the stored memory";
    }
    if (changed) {
      EXPECT_NE(rig.m_synth->SavedStateStamp(), stamp) << "the chunk changed, the stamp did not";
    } else if (!c.changes) {
      EXPECT_EQ(rig.m_synth->SavedStateStamp(), stamp) << "nothing a chunk carries changed";
    }
  }
}

}  // namespace
}  // namespace Z6200::test
