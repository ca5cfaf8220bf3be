#include "editor/base/ResourceManager.h"

#include <new>

#include "gui/CHfcBmp.h"

ResourceManager* ResourceManager::mInstance = nullptr;
int ResourceManager::mRefCounter = 0;

bool ResourceManager::Initialize() {
  if (!mInstance && mRefCounter == 0) mInstance = new (std::nothrow) ResourceManager();
  if (!mInstance) return false;
  ++mRefCounter;
  return true;
}

void ResourceManager::Uninitialize() {
  if (mRefCounter <= 0) return;
  if (--mRefCounter == 0) {
    delete mInstance;
    mInstance = nullptr;
  }
}

ResourceManager::~ResourceManager() { UnloadAllImages(); }

CHfcBmp* ResourceManager::LoadImage(const std::string& name) {
  if (name.empty()) return nullptr;
  const std::lock_guard<std::mutex> lock(m_imagesLock);
  if (auto found = m_images.find(name); found != m_images.end()) return found->second.get();
  // The bitmap looks the resource "<name>.png" up itself. Most images belong to pages that may
  // never be shown: each is decoded when it is first drawn.
  auto bmp = std::make_unique<CHfcBmp>();
  if (!bmp->LoadPNGOnFirstUse(name.c_str())) return nullptr;
  CHfcBmp* image = bmp.get();
  m_images.emplace(name, std::move(bmp));
  return image;
}

void ResourceManager::UnloadImage(const std::string& name) {
  const std::lock_guard<std::mutex> lock(m_imagesLock);
  m_images.erase(name);
}

void ResourceManager::UnloadAllImages() {
  const std::lock_guard<std::mutex> lock(m_imagesLock);
  // In name order, as the map holds them.
  while (!m_images.empty()) m_images.erase(m_images.begin());
}
