#pragma once
// What every editor test stands on: the real remote synthesizer connected to the simulated
// synthesizer on a virtual MIDI system (preferences in a temporary folder, the link's pauses
// recorded and never slept), its data image filled by a receive-all through the real bulk half
// from a simulated image seeded with the recognisable sounds below, and the editor's layers on the
// headless window system.
//
//   EditorBench bench;                     // connected, received, in program mode
//   bench.Synth().GetAllSounds(2) ...      // the remote synthesizer (IRemoteSynth and more)
//   bench.Sim().ParamChanges()             // what reached the synthesizer
//   EditorScreen& screen = bench.Screen(); // a window for layers, made on first use
//   bench.Pump();                          // delivers the notifications posted to the main thread
//
// The test thread is the main thread. The link's clock stands still: the simulated synthesizer
// answers every request, so no wait for a reply may end in a time-out however slowly a loaded
// machine delivers, and every message the editor stamps "now" is due at once.

#include <memory>
#include <string>

#include "EditorScreen.h"
#include "tests/remote/link/LinkTestSupport.h"
#include "tests/remote/synth/RemoteSynthTestSupport.h"

namespace Z6200::test {

// The sounds the simulated synthesizer holds besides the initial image.
struct EditorSeeds {
  // Program bank I-A (0), number 42, and bank U-A (17), number 127.
  static constexpr const char* kProgIA042 = "Seed Piano";
  static constexpr const char* kProgUA127 = "Seed Lead";
  static constexpr std::uint8_t kProgIA042Category = 0x47;  // category 7, sub-category 2
  static constexpr std::uint8_t kProgIA042Knob2 = 5;        // the assignment byte of knob 3
  // Combination bank I-B (1), number 5.
  static constexpr const char* kCombiIB005 = "Seed Combi";
  static constexpr std::uint8_t kCombiIB005Category = 0x63;  // category 3, sub-category 3
  // Drum kit 3, external-control set 2 and formant motion 4.
  static constexpr const char* kDrumKit3 = "Seed Kit";
  static constexpr const char* kExtCtl2 = "Seed Ext";
  static constexpr const char* kFormantMotion4 = "Seed Motion";
  // Program category 7 and its sub-category 2, named in the global data.
  static constexpr const char* kProgCategory7 = "Seed Keys";
  static constexpr const char* kProgSubCategory7_2 = "Seed E.Piano";
};

class EditorBench {
public:
  // The synthesizer's setup may differ from the default one (a Tessel board, PCM set 1).
  explicit EditorBench(sim::CSimSynth::Setup setup = {});
  ~EditorBench();
  EditorBench(const EditorBench&) = delete;
  EditorBench& operator=(const EditorBench&) = delete;

  CRemoteSynthImpl& Synth() { return *m_bench.m_synth; }
  // The remote synthesizer's bench: its audio link double and the simulated MIDI system.
  RemoteSynthBench& Remote() { return m_bench; }
  sim::CSimSynth& Sim() { return *m_sim; }
  RunLoop& Loop() { return m_bench.m_sims.m_loop; }
  // Runs what was posted to the main thread until nothing is left.
  void Pump() { Loop().RunUntilIdle(); }
  // Waits until the virtual MIDI system has delivered everything sent so far (to the simulated
  // synthesizer, and its replies back).
  void Settle() { m_bench.m_sims.m_system->Flush(); }
  // Waits until the channel messages the link sent so far have reached the simulated synthesizer. They
  // leave from the link's own output thread, in order: a marker sent after them arrives after them.
  void SettleOutput();
  // The marker (a controller no test uses, on channel 16); it changes nothing on either side.
  static const sim::Bytes& OutputMarker();
  // A 640 x 480 window on the headless window system, made on first use.
  EditorScreen& Screen();
  // The link's clock, which stands still unless a test moves it.
  ManualLinkClock& Clock() { return m_clock; }

private:
  ManualLinkClock m_clock{1000000000};  // before the link, and after it gone
  RemoteSynthBench m_bench;
  sim::CSimSynth* m_sim = nullptr;
  std::unique_ptr<EditorScreen> m_screen;
};

}  // namespace Z6200::test
