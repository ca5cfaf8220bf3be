#pragma once
// The host's alerts: a bold title (the application's name) over a text looked up by its key in
// the compiled-in table of localised texts; a key without an entry is shown as itself.

#include <string>

// The text for the key; the key itself when the table has none.
std::string LocalizedText(const std::string& key);

// Main thread. The title every alert shows; empty until start-up sets it.
void SetAlertTitleText(const std::string& title);
const std::string& AlertTitleText();

// Main thread. A stop alert with the key's text and, when not empty, a line feed and the second message.
void ShowErrorAlert(const std::string& key, const std::string& secondMessage);
// Main thread. A note alert with the key's text.
void ShowNoteAlert(const std::string& key);
// Main thread. A note alert with the key's text, then a line feed and the second message when not empty.
void ShowNoteAlert(const std::string& key, const std::string& secondMessage);
// Main thread. The text an error alert shows for these arguments.
std::string ErrorAlertText(const std::string& key, const std::string& secondMessage);
