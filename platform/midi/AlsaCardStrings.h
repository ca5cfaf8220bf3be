#pragma once
// The maker and product texts of a sound card's USB device, as the kernel shows them in sysfs.

#include <string>

struct AlsaCardStrings {
  std::string manufacturer;
  std::string product;
};

// Looks for the card's USB device at <sysfsRoot>/class/sound/card<card>/device (the card's
// interface) and its parent (the device). False when the card has no such strings, e.g. a
// card that is not on USB. Any thread.
bool ReadAlsaCardStrings(const std::string& sysfsRoot, int card, AlsaCardStrings* strings);
