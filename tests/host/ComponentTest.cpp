// The component layer against the real effect build: found on the search path, opened,
// initialised, given the host interface, and rendering MIDI with its offset.

#include <gtest/gtest.h>

#include "platform/component/ComponentFinder.h"
#include "platform/component/ComponentUnit.h"
#include "platform/component/HostInterface.h"

TEST(ComponentSearch, PathOrderIsVariableThenPluginFolderThenHome)
{
    const auto path = ComponentSearchPath("/a::/b", "/opt/j7/bin", "/home/u");
    EXPECT_EQ(path, (std::vector<std::string>{"/a", "/b", "/opt/j7/plugin", "/home/u/.vst"}));
    EXPECT_EQ(FindComponent({'aumf', 'None', 'VELD'}, ComponentSearchPath()), nullptr);
}

TEST(ComponentSearch, TheEffectBuildIsFoundOpenedAndAnswersTheGlobalChannel)
{
    auto library = FindComponent({'aumf', 'VJ7F', 'VELD'}, ComponentSearchPath());
    ASSERT_TRUE(library);
    EXPECT_NE(library->Path().find("J7Fx.so"), std::string::npos);
    CComponentUnit unit(library);
    ASSERT_TRUE(unit.Ok());
    const std::uint32_t frames = 128;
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
    ASSERT_EQ(unit.SetProperty(kJ7PropertyHostInterface, &address, sizeof address), 0);
    ASSERT_NE(block.reply, nullptr);
    std::uint8_t channel = 0xFF;
    block.reply->GetCombiMIDIChannel_vintrovstinterface1(&channel);
    EXPECT_EQ(channel, 0) << "the global channel without a synthesizer";
    EXPECT_EQ(block.reply->HandleBankOpen_vintrovstinterface1(), 0);

    ASSERT_EQ(unit.Initialize(), 0);
    std::vector<float> left(frames), right(frames);
    float* outputs[2] = {left.data(), right.data()};
    EXPECT_TRUE(unit.MIDIEvent(0x90, 60, 100, 17));
    EXPECT_EQ(unit.Render(frames, outputs, 2), 0);
    EXPECT_EQ(unit.Uninitialize(), 0);
}
