#pragma once
// The reference counting of the framework's input objects (mouse, key, drag), one set per GUI thread (each plug-in
// instance's message thread): the first acquire makes the instance, the last release deletes it.

template <typename T, typename Make>
bool HfcAcquireInstance(T*& instance, int& count, Make make) {
  if (count == 0) instance = make();
  ++count;
  return instance != nullptr;
}

// False when there was nothing to release.
template <typename T>
bool HfcReleaseInstance(T*& instance, int& count) {
  if (count == 0) return false;
  if (--count == 0) {
    delete instance;
    instance = nullptr;
  }
  return true;
}
