#pragma once
// The process-wide registry of the page forms: pages ask it for the form of a sub-tab page by id.
// Counted like the image and font caches: the first Initialize makes it, each successful one adds a
// reference, the release of the last reference deletes it, and an Uninitialize without a reference
// does nothing. The forms themselves are constant data and outlive the registry.
//
// Main (GUI) thread only; no lock.

#include "editor/shell/UIFormInfo.h"

class UIFormManager {
public:
  // False only when no registry exists afterwards.
  static bool Initialize();
  static void Uninitialize();
  // Null before Initialize and after the last Uninitialize.
  static UIFormManager* GetInstance() { return mInstance; }

  int GetLayerFormInfoCount() const;
  // Null outside 0 to count - 1 or when the record there is not a form.
  const UI_FORMINFO* GetLayerFormInfoByIndex(int index) const;
  // The first form in table order with that id; null when none has it.
  const UI_FORMINFO* GetLayerFormInfoById(int formId) const;

private:
  UIFormManager() = default;

  static UIFormManager* mInstance;
  static int mRefCounter;
};
