#pragma once
// The process-wide image cache: every picture of the editor is a PNG image among the plug-in's
// resources, loaded once by name and kept for all users. The cache owns the bitmaps; callers
// borrow them and never delete them.
//
// References are taken and dropped on one thread at a time (the plug-in's parts take them under a
// lock). Every instance's message thread asks for images at once with the others': the cache is
// guarded, and its bitmaps (loaded for first use) decode safely on any thread.

#include <map>
#include <memory>
#include <mutex>
#include <string>

class CHfcBmp;

class ResourceManager {
public:
  // Creates the cache on the first call; every successful call adds one reference.
  static bool Initialize();
  // Drops one reference; the last one deletes the cache and its images. Without a reference, nothing.
  static void Uninitialize();
  // The cache, or null before Initialize and after the last Uninitialize.
  static ResourceManager* GetInstance() { return mInstance; }
  // LoadImage on the cache when it exists; null before Initialize and after the last Uninitialize.
  static CHfcBmp* LoadImageFromCache(const std::string& name) {
    return mInstance ? mInstance->LoadImage(name) : nullptr;
  }

  // The image "<name>.png", loaded on first request; null for an empty name or an image that cannot
  // be loaded (nothing is cached then, so a later request tries again).
  CHfcBmp* LoadImage(const std::string& name);
  void UnloadImage(const std::string& name);
  void UnloadAllImages();

  static ResourceManager* mInstance;
  static int mRefCounter;

private:
  ResourceManager() = default;
  ~ResourceManager();

  std::mutex m_imagesLock;
  std::map<std::string, std::unique_ptr<CHfcBmp>> m_images;
};
