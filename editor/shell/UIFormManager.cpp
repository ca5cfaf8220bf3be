/*
 * Counts the users of one registry object and looks up page forms in the constant table. Lookups
 * return pointers into that table, which stay valid after the registry is deleted.
 */
#include "editor/shell/UIFormManager.h"

#include <cstring>
#include <new>

UIFormManager* UIFormManager::mInstance = nullptr;
int UIFormManager::mRefCounter = 0;

namespace {
// A record without a class name is not a form, and is ruled out before the comparison.
bool IsForm(const UI_FORMINFO& record) { return record.className && std::strcmp(record.className, "Layer") == 0; }
}  // namespace

bool UIFormManager::Initialize() {
  // A failed allocation leaves the count untouched, so a failed Initialize needs no Uninitialize.
  if (!mInstance) mInstance = new (std::nothrow) UIFormManager();
  if (!mInstance) return false;
  ++mRefCounter;
  return true;
}

void UIFormManager::Uninitialize() {
  if (mRefCounter == 0) return;
  if (--mRefCounter == 0) {
    delete mInstance;
    mInstance = nullptr;
  }
}

int UIFormManager::GetLayerFormInfoCount() const { return g_uiFormInfoBlock.count; }

const UI_FORMINFO* UIFormManager::GetLayerFormInfoByIndex(int index) const {
  if (index < 0 || index >= g_uiFormInfoBlock.count) return nullptr;
  const UI_FORMINFO& record = g_uiFormInfoBlock.forms[index];
  return IsForm(record) ? &record : nullptr;
}

const UI_FORMINFO* UIFormManager::GetLayerFormInfoById(int formId) const {
  for (int i = 0; i < g_uiFormInfoBlock.count; ++i) {
    const UI_FORMINFO& record = g_uiFormInfoBlock.forms[i];
    // A record with the right id but another class is passed over and the search goes on.
    if (record.kind == formId && IsForm(record)) return &record;
  }
  return nullptr;
}
