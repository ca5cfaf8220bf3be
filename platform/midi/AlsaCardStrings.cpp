#include "platform/midi/AlsaCardStrings.h"

#include <filesystem>
#include <fstream>

namespace {

bool ReadFirstLine(const std::filesystem::path& file, std::string* line) {
  std::ifstream in(file);
  // The kernel ends the text with a line feed; everything before it is the device's own text.
  return in && std::getline(in, *line);
}

}  // namespace

bool ReadAlsaCardStrings(const std::string& sysfsRoot, int card, AlsaCardStrings* strings) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path device =
      fs::canonical(fs::path(sysfsRoot) / "class" / "sound" / ("card" + std::to_string(card)) / "device", error);
  if (error) return false;
  // A USB audio card's device link points at its interface; the strings sit on the USB device above.
  for (const fs::path& dir : {device, device.parent_path()}) {
    AlsaCardStrings found;
    if (ReadFirstLine(dir / "manufacturer", &found.manufacturer) && ReadFirstLine(dir / "product", &found.product)) {
      *strings = std::move(found);
      return true;
    }
  }
  return false;
}
