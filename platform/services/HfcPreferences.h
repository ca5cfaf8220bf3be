#pragma once
// The preferences of one application id, kept in a text file under the user's configuration folder
// ($XDG_CONFIG_HOME/<id>/preferences). Main thread; each object reads the file when opened and writes it only on
// Synchronize or Close, merging its own changes into what is on disk at that moment.

#include "platform/services/PreferencesStore.h"

#include <set>
#include <string>

// The editor's own application id.
inline constexpr const char* kHfcEditorPreferencesId = "J7 Editor";

class CHfcPreferences {
public:
  CHfcPreferences() = default;
  virtual ~CHfcPreferences();
  CHfcPreferences(const CHfcPreferences&) = delete;
  CHfcPreferences& operator=(const CHfcPreferences&) = delete;

  // Holds the id and reads its file; false when the id cannot name a preferences file. Changes still pending for
  // an id held before are written first, so a second Open loses nothing.
  bool Open(const char* applicationId);
  // Synchronize, then forget the id.
  void Close();
  // Writes this object's changes into the file (merged with the file's current content) and takes in what other
  // writers stored. False when no id is held or the file could not be written.
  bool Synchronize();

  // Each read gives the default when no id is held, the key has no value, or the value does not convert exactly.
  int ReadInteger(const char* key, int defaultValue) const;
  long ReadLong(const char* key, long defaultValue) const;
  // Copies the stored text when it fits in size - 1 bytes; otherwise copies the default, cut to size - 1 bytes.
  void ReadString(const char* key, char* buffer, int size, const char* defaultText) const;

  void WriteInteger(const char* key, int value);
  void WriteLong(const char* key, long value);
  void WriteString(const char* key, const char* text);

  // True when the key has a value, which is copied into the buffer (cut to size - 1 bytes).
  bool GetKey(const char* key, char* buffer, int size) const;
  // True when the value was set.
  bool SetKey(const char* key, const char* text);

private:
  const std::string* Find(const char* key) const;

  bool m_open = false;
  std::string m_path;
  HfcPreferenceMap m_values;
  std::set<std::string> m_changed;
};
