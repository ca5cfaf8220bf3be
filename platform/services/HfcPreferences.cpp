/*
 * Holds an application's preferences as text in memory between Open and Close, along with the set
 * of keys written since the last successful save. Typed reads go through Find and typed writes
 * through SetKey, neither of which touches the file. Synchronize reloads the file and lays only
 * the changed keys over it, so keys stored by other writers survive.
 */
#include "platform/services/HfcPreferences.h"

#include <charconv>
#include <cstring>

namespace {

// The whole text must convert: "42" gives 42, while "42x", " 42", "+42", an empty text or a number
// out of range for T gives the default.
template <typename T>
T ParseExactly(const std::string& text, T defaultValue) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return (ec == std::errc() && ptr == end && !text.empty()) ? value : defaultValue;
}

// Needs a size of at least 1, which the callers check first. With size 4, "hello" becomes "hel"
// and the terminator.
void CopyCut(char* buffer, int size, const char* text, size_t length) {
  size_t n = std::min(length, static_cast<size_t>(size - 1));
  if (n) std::memcpy(buffer, text, n);
  buffer[n] = '\0';
}

}  // namespace

CHfcPreferences::~CHfcPreferences() { Close(); }

bool CHfcPreferences::Open(const char* applicationId) {
  if (m_open) Close();
  if (!applicationId) return false;
  std::string path = HfcPreferencesPath(applicationId);
  if (path.empty()) return false;
  // An unreadable file behaves as an empty one; the next Synchronize tries to write it again.
  m_values = HfcLoadPreferences(path).value_or(HfcPreferenceMap{});
  m_path = std::move(path);
  m_open = true;
  return true;
}

void CHfcPreferences::Close() {
  if (!m_open) return;
  // Must run while m_open is still set and the maps are filled, since Synchronize refuses to work
  // on a closed object.
  Synchronize();
  m_open = false;
  m_path.clear();
  m_values.clear();
  m_changed.clear();
}

bool CHfcPreferences::Synchronize() {
  if (!m_open) return false;
  auto onDisk = HfcLoadPreferences(m_path);
  // With nothing to write, an unreadable file just leaves the values in memory as they are.
  if (m_changed.empty()) {
    if (onDisk) m_values = std::move(*onDisk);
    return true;
  }
  // A file that exists but cannot be read is not overwritten: what it holds would be lost.
  if (!onDisk) return false;
  // If the file holds a=1 and b=2 and only b was set here, to 3, the result is a=1 and b=3, even
  // when m_values has an older a.
  for (const std::string& key : m_changed) (*onDisk)[key] = m_values[key];
  // On failure m_changed stays filled, so the next call tries the same keys again.
  if (!HfcSavePreferences(m_path, *onDisk)) return false;
  m_values = std::move(*onDisk);
  m_changed.clear();
  return true;
}

const std::string* CHfcPreferences::Find(const char* key) const {
  if (!m_open || !key) return nullptr;
  auto it = m_values.find(key);
  return it == m_values.end() ? nullptr : &it->second;
}

int CHfcPreferences::ReadInteger(const char* key, int defaultValue) const {
  const std::string* value = Find(key);
  return value ? ParseExactly(*value, defaultValue) : defaultValue;
}

long CHfcPreferences::ReadLong(const char* key, long defaultValue) const {
  const std::string* value = Find(key);
  return value ? ParseExactly(*value, defaultValue) : defaultValue;
}

void CHfcPreferences::ReadString(const char* key, char* buffer, int size, const char* defaultText) const {
  if (!buffer || size <= 0) return;
  const std::string* value = Find(key);
  if (value && value->size() < static_cast<size_t>(size)) {
    CopyCut(buffer, size, value->data(), value->size());
    return;
  }
  if (!defaultText) defaultText = "";
  CopyCut(buffer, size, defaultText, std::strlen(defaultText));
}

void CHfcPreferences::WriteInteger(const char* key, int value) { SetKey(key, std::to_string(value).c_str()); }

void CHfcPreferences::WriteLong(const char* key, long value) { SetKey(key, std::to_string(value).c_str()); }

void CHfcPreferences::WriteString(const char* key, const char* text) { SetKey(key, text); }

bool CHfcPreferences::GetKey(const char* key, char* buffer, int size) const {
  const std::string* value = Find(key);
  if (!value) return false;
  if (buffer && size > 0) CopyCut(buffer, size, value->data(), value->size());
  return true;
}

bool CHfcPreferences::SetKey(const char* key, const char* text) {
  if (!m_open || !key || !text) return false;
  // The key counts as changed even when the text equals the old value, so it will replace whatever
  // the file holds by then.
  m_values[key] = text;
  m_changed.insert(key);
  return true;
}
