// The component layer against the real effect build: found on the search path, opened,
// initialised, given the host interface, and rendering MIDI with its offset; a note from a
// virtual source goes through the MIDI manager into the effect's own MIDI input. Only the file
// named for the component is loaded; one that is there but cannot be taken says why.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "host/VintroHostMIDIManager.h"
#include "platform/component/ComponentFinder.h"
#include "platform/component/ComponentUnit.h"
#include "platform/component/HostInterface.h"
#include "platform/midi/VirtualMidiSystem.h"
#include "tests/host/TestComponent.h"
// The effect build refuses a second instance per lock folder; plug-in tests running beside this
// program must not take its place.
#include "tests/plugin/PrivateLockFolder.h"

// Loads real component libraries and drives them through CComponentUnit, the way a host does.
// FindComponent turns a description, a file name and a list of folders into a library, or gives
// null and a reason. A unit made from that library takes its properties first, then Initialize,
// Render and Uninitialize. The tests with scratch folders cover the search alone, and the last one
// covers a library that opens but refuses a second unit.
TEST(ComponentSearch, PathOrderIsVariableThenPluginFolderThenHome) {
  const auto path = ComponentSearchPath("/a::/b", "/opt/j7/bin", "/home/u");
  EXPECT_EQ(path, (std::vector<std::string>{"/a", "/b", "/opt/j7/plugin", "/home/u/.vst"}));
  // The file name is the effect's own, but the subtype matches no component, so a matching name
  // alone is not enough.
  EXPECT_EQ(FindComponent({'aumf', 'None', 'VELD'}, "J7Fx.so", ComponentSearchPath()), nullptr);
}

TEST(ComponentSearch, TheEffectBuildIsFoundOpenedAndAnswersTheGlobalChannel) {
  auto library = FindComponent({'aumf', 'VJ7F', 'VELD'}, "J7Fx.so", ComponentSearchPath());
  ASSERT_TRUE(library);
  EXPECT_NE(library->Path().find("J7Fx.so"), std::string::npos);
  CComponentUnit unit(library);
  ASSERT_TRUE(unit.Ok());
  const std::uint32_t frames = 128;
  // The frame limit and stream format are set before Initialize, and Render later asks for no more
  // than these 128 frames. A return of 0 means success throughout.
  EXPECT_EQ(unit.SetProperty(kJ7PropertyMaximumFrames, &frames, sizeof frames), 0);
  const J7ComponentStreamFormat format{48000.0, 2};
  EXPECT_EQ(unit.SetProperty(kJ7PropertyStreamFormat, &format, sizeof format), 0);

  struct NoHost : IVINTROHOST_vintrovstinterface1 {
    void SetLed_vintrovstinterface1(int, int, int, int) override {}
    void SetLcd_vintrovstinterface1(int, int, int, const char*) override {}
    void SetLedPt55_vintrovstinterface1(int, int, int, int) override {}
    void GetCpuCost_vintrovstinterface1(bool*, double*, bool*, double*, bool*) override {}
    void SetCombiMIDIChannel_vintrovstinterface1(int) override {}
  } host;
  VintroHandOver block{&host, nullptr, kVintroHandOverVersion};
  VintroHandOver* address = &block;
  // The property's value is the address of the block, so a pointer to that pointer is passed with
  // the size of a pointer. The effect answers by filling in block.reply, which is null until then.
  ASSERT_EQ(unit.SetProperty(kJ7PropertyHostInterface, &address, sizeof address), 0);
  ASSERT_NE(block.reply, nullptr);
  // 0xFF is no channel number, so reading 0 afterwards proves that the effect wrote the value.
  std::uint8_t channel = 0xFF;
  block.reply->GetCombiMIDIChannel_vintrovstinterface1(&channel);
  EXPECT_EQ(channel, 0) << "the global channel without a synthesizer";
  EXPECT_EQ(block.reply->HandleBankOpen_vintrovstinterface1(), 0);

  ASSERT_EQ(unit.Initialize(), 0);
  std::vector<float> left(frames), right(frames);
  float* outputs[2] = {left.data(), right.data()};
  // The last argument is the frame offset within the next render cycle, and 17 lies inside its 128
  // frames.
  EXPECT_TRUE(unit.MIDIEvent(0x90, 60, 100, 17));
  EXPECT_EQ(unit.Render(frames, outputs, 2), 0);
  EXPECT_EQ(unit.Uninitialize(), 0);
}

TEST(ComponentSearch, ANoteFromAVirtualSourceReachesTheEffectsMidiInputWithItsOffset) {
  auto library = FindComponent({'aumf', 'VJ7F', 'VELD'}, "J7Fx.so", ComponentSearchPath());
  ASSERT_TRUE(library);
  CComponentUnit unit(library);
  ASSERT_TRUE(unit.Ok());
  const std::uint32_t frames = 128;
  ASSERT_EQ(unit.SetProperty(kJ7PropertyMaximumFrames, &frames, sizeof frames), 0);
  const J7ComponentStreamFormat format{48000.0, 2};
  ASSERT_EQ(unit.SetProperty(kJ7PropertyStreamFormat, &format, sizeof format), 0);
  std::vector<J7ComponentMidiEvent> seen;  // written on this thread, which renders
  // The lambda captures nothing, so it converts to a plain function pointer; the vector reaches it
  // through refCon instead.
  const J7ComponentMidiObserver observer{[](void* refCon, const J7ComponentMidiEvent* event) {
                                           static_cast<std::vector<J7ComponentMidiEvent>*>(refCon)->push_back(*event);
                                         },
                                         &seen};
  ASSERT_EQ(unit.SetProperty(kJ7PropertyMidiInObserver, &observer, sizeof observer), 0);

  auto system = std::make_shared<CVirtualMidiSystem>();
  const MidiEndpointRef keys = system->AddSource({"Maker", "Keys", "Keys", "Out", true});
  // The manager hands its host interface to the effect while being constructed, so the reply
  // interface can be checked at once.
  VintroHostMIDIManager manager(system, &unit);
  ASSERT_NE(manager.PlugInInterface(), nullptr) << "the effect took the host interface";
  std::uint8_t channel = 0xFF;
  manager.PlugInInterface()->GetCombiMIDIChannel_vintrovstinterface1(&channel);
  EXPECT_EQ(channel, 0) << "the global channel without a synthesizer";
  manager.RebuildDataList(MIDIEndpointList(*system));
  // Slot 0 listens to the source as an ordinary input; false means no exclusive controller
  // handling.
  manager.SetSource(0, keys, false);
  manager.SetSampleRateAndBufferFrameSize(48000.0, frames);
  ASSERT_EQ(unit.Initialize(), 0);

  const std::uint64_t start = 9'000'000'000ull;
  // Marks the start of the cycle from which packet offsets are counted, so it comes before the
  // note is emitted.
  manager.InProcess(start);
  MidiPacketList list;
  // 1'000'000 ns is 1 ms, and 48000 frames per second * 0.001 s gives offset 48, below the 128
  // frames of the cycle.
  list.Add(std::vector<std::uint8_t>{0x90, 60, 100}, start + 1'000'000);  // 48 frames into the cycle
  system->Emit(keys, list);
  // Delivery must be finished before Render, or the note could miss the only cycle rendered here.
  system->Flush();
  std::vector<float> left(frames), right(frames);
  float* outputs[2] = {left.data(), right.data()};
  ASSERT_EQ(unit.Render(frames, outputs, 2), 0);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].offset, 48u);
  EXPECT_EQ(seen[0].status, 0x90);
  EXPECT_EQ(seen[0].data1, 60);
  EXPECT_EQ(seen[0].data2, 100);

  // The observer holds the address of seen, which is declared after unit and so destroyed before
  // it. Clearing the observer keeps the effect from writing through a dangling pointer.
  const J7ComponentMidiObserver none{nullptr, nullptr};
  EXPECT_EQ(unit.SetProperty(kJ7PropertyMidiInObserver, &none, sizeof none), 0);
  EXPECT_EQ(unit.Uninitialize(), 0);
}

namespace {

// A folder of its own, removed at the end.
struct CScratchFolder {
  CScratchFolder() {
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/j7componentXXXXXX";
    path = mkdtemp(pattern);
  }
  ~CScratchFolder() { std::filesystem::remove_all(path); }
  std::string path;
};

// The first folder of the default search path is taken to hold the test component; at(0) throws if
// the path is empty.
std::string TestComponentPath() { return ComponentSearchPath().at(0) + "/" + kTestComponentFile; }

}  // namespace

TEST(ComponentSearch, OnlyTheFileNamedForTheComponentIsLoaded) {
  CScratchFolder folder;
  const std::string stray = folder.path + "/Stray.so";  // the same component under another name
  // A copy is a separate file to the loader, so the check below cannot be confused by the original
  // being loaded elsewhere in this program.
  std::filesystem::copy_file(TestComponentPath(), stray);
  const J7ComponentDescription wanted{'aumf', kTestComponentSubtype, 'VELD'};
  // The starting text shows that FindComponent clears the string itself when it has nothing to
  // report.
  std::string failure = "unchanged";
  EXPECT_EQ(FindComponent(wanted, kTestComponentFile, {folder.path}, &failure), nullptr);
  EXPECT_EQ(failure, "") << "nothing named for the component was there";
  // With RTLD_NOLOAD dlopen loads nothing and returns a handle only for a library already in the
  // process, so null proves the search never opened it.
  EXPECT_EQ(dlopen(stray.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "the stray library was never loaded";

  std::filesystem::copy_file(TestComponentPath(), folder.path + "/" + kTestComponentFile);
  // A folder that does not exist is passed over and the search goes on to the next one.
  auto library = FindComponent(wanted, kTestComponentFile, {"/nonexistent", folder.path}, &failure);
  ASSERT_TRUE(library);
  EXPECT_EQ(library->Path(), folder.path + "/" + kTestComponentFile);
}

TEST(ComponentSearch, AFileThatIsThereButCannotBeTakenIsToldWithTheReason) {
  struct Row {
    const char* name;
    std::function<void(const std::string& file)> make;
    const char* because;
  };
  // 256 bytes are more than an ELF header needs, so the loader complains about the content and not
  // about a short file. The second row is a loadable library whose description does not match the
  // one wanted.
  const Row rows[] = {
      {"not a library", [](const std::string& file) { std::ofstream(file) << std::string(256, 'x'); }, "ELF"},
      {"another component", [](const std::string& file) { std::filesystem::copy_file(TestComponentPath(), file); },
       "another component"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CScratchFolder folder;
    const std::string file = folder.path + "/J7Fx.so";
    row.make(file);
    std::string failure;
    EXPECT_EQ(FindComponent({'aumf', 'VJ7F', 'VELD'}, "J7Fx.so", {folder.path}, &failure), nullptr);
    // The reason must name the full path as well, so a user can tell which file was turned down.
    EXPECT_NE(failure.find(file), std::string::npos) << failure;
    EXPECT_NE(failure.find(row.because), std::string::npos) << failure;
  }
}

TEST(ComponentSearch, ASecondInstanceOfTheEffectIsRefusedWithItsReason) {
  auto library = FindComponent({'aumf', 'VJ7F', 'VELD'}, "J7Fx.so", ComponentSearchPath());
  ASSERT_TRUE(library);
  // This unit must stay alive while the second is made, since it is the running instance that
  // causes the refusal.
  CComponentUnit first(library);
  ASSERT_TRUE(first.Ok());
  testing::internal::CaptureStderr();
  CComponentUnit second(library);
  // The capture ends before the first assertion that could leave the test, otherwise standard
  // error would stay redirected.
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_FALSE(second.Ok());
  const std::string why = ComponentOpenFailure(*library);
  EXPECT_NE(why.find("another J7 plug-in is running"), std::string::npos) << why;
  EXPECT_NE(why.find(CPrivateLockFolder::Folder() + "/j7-editor.lock"), std::string::npos) << why;
  // The whole output is compared, so an extra line or a reason worded differently from
  // ComponentOpenFailure fails the test.
  EXPECT_EQ(err, "J7Fx: not started: " + why + "\n") << "one line on standard error";
}
