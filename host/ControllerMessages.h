#pragma once
// The System Exclusive messages the host sends to the hardware controllers, byte for byte, and
// the tables that map the plug-in's LED ids and states to the controllers' numbers. Every data
// byte is kept to 7 bits; a MIDI channel of 16 or more counts as channel 0.

#include <array>
#include <cstdint>
#include <vector>

namespace ControllerMessages {

using Bytes = std::vector<std::uint8_t>;
using Text8 = std::array<std::uint8_t, 8>;

inline constexpr std::uint8_t kManufacturer = 0x42;
inline constexpr std::uint8_t kFamily = 0x6E;

Bytes IdentityRequest();
Bytes ControllerQuery();
Bytes ExclusiveMode(int channel, int variant, bool on);
Bytes Led(int channel, int variant, int led, int state, int value);
Bytes Pt55Led(int led, int state, int value);
Bytes Lcd(int channel, int variant, int lcd, int colour, const Text8& text);
Bytes Initial1(int variant, int header, int channelA, int x, int channelB, const std::array<bool, 16>& padEnable,
               const std::array<std::uint8_t, 16>& padChannel, const std::array<std::uint8_t, 16>& padNote);
Bytes Initial2(int variant, int header, const std::array<bool, 16>& padLed, const std::array<bool, 11>& flags,
               const std::array<std::int32_t, 8>& backlight, int w, const Text8& text);
// step 2 or 3: the third or fourth initial data.
Bytes Initial34(int variant, int header, int step, const std::array<Text8, 4>& texts);

// The plug-in's LED id to the controller's LED number (47 for ids outside 0 to 44).
int MapLed(int id);
// The plug-in's LED state to the controller's (0 for states outside 0 to 3).
int MapState(int state);
// LCD 1 to 8 to 0 to 7; anything else 8.
int MapLcd(int lcd);
// A channel as sent: 0 to 15, anything else 0.
int WireChannel(int channel);

}  // namespace ControllerMessages
