/*
 * Turns a text key into an alert box: the key is looked up, a second message may be added, and the
 * result is shown with a stop or a note icon. The title is shared by the whole process and must be
 * set before the first alert.
 */
#include "host/HostAlerts.h"

#include <map>

#include "platform/ZWTException.h"
#include "platform/services/HfcAlert.h"

namespace {

// Key to text. Keys are English texts already; entries are added where the text differs.
const std::map<std::string, std::string>& LocalizedTable() {
  static const std::map<std::string, std::string> table = {
      {"NoMIDISequencer", "No MIDI sequencer is available: MIDI inputs and controllers are off."},
  };
  return table;
}

// Built on first use, so it can be reached even while other static objects are being constructed.
std::string& TitleText() {
  static std::string title;
  return title;
}

constexpr long kButtonsOk = 0;
constexpr long kIconStop = 4;
constexpr long kIconNote = 5;

void ShowStandardAlert(long icon, const std::string& message) {
  // Without a title no box opens, and the exception goes to the caller of the alert function.
  if (TitleText().empty()) throw ZWTNullException("*gTitleText", nullptr);
  HfcMessageBoxForWindow(message.c_str(), TitleText().c_str(), nullptr, kButtonsOk, icon);
}

}  // namespace

std::string LocalizedText(const std::string& key) {
  const auto& table = LocalizedTable();
  auto it = table.find(key);
  return it == table.end() ? key : it->second;
}

void SetAlertTitleText(const std::string& title) { TitleText() = title; }
const std::string& AlertTitleText() { return TitleText(); }

std::string ErrorAlertText(const std::string& key, const std::string& secondMessage) {
  std::string text = LocalizedText(key);
  if (!secondMessage.empty()) text += "\n" + secondMessage;
  return text;
}

void ShowErrorAlert(const std::string& key, const std::string& secondMessage) {
  ShowStandardAlert(kIconStop, ErrorAlertText(key, secondMessage));
}

void ShowNoteAlert(const std::string& key) { ShowStandardAlert(kIconNote, LocalizedText(key)); }

void ShowNoteAlert(const std::string& key, const std::string& secondMessage) {
  ShowStandardAlert(kIconNote, ErrorAlertText(key, secondMessage));
}
