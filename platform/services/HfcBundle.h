#pragma once
// The plug-in's bundle: the shared object that holds this code, and its resources. A resource is looked up by
// file name first in the resource folder beside the shared object (so an installed file overrides the artwork),
// then among the blobs embedded in the shared object (HfcEmbeddedResources.h).
//
// The free functions keep the names their callers know from the system this layer replaces.

#include <memory>
#include <optional>
#include <string>

// The folder beside the shared object that holds resource files: "<folder of J7Editor.so>/J7Resources/".
inline constexpr const char* kHfcResourceFolderName = "J7Resources";

// Bytes of one resource: either a loaded file, kept alive by every copy, or an embedded blob in static storage.
class CHfcResourceData {
public:
  CHfcResourceData() = default;
  static CHfcResourceData FromFile(std::string bytes);
  static CHfcResourceData FromStatic(const unsigned char* data, std::size_t size);

  const unsigned char* Data() const { return m_data; }
  std::size_t Size() const { return m_size; }
  // The file the bytes came from, or empty for an embedded blob.
  const std::string& Path() const { return m_path; }

private:
  friend class CHfcBundle;
  std::shared_ptr<const std::string> m_file;
  const unsigned char* m_data = nullptr;
  std::size_t m_size = 0;
  std::string m_path;
};

class CHfcBundle {
public:
  // The module (shared object or executable) that holds the code at address; null when it cannot be found.
  // Any thread.
  static std::shared_ptr<CHfcBundle> CreateForAddress(const void* address);
  CHfcBundle(std::string modulePath, std::string resourceDirectory);

  const std::string& GetModulePath() const { return m_modulePath; }
  // The folder that holds the module.
  std::string GetDirectory() const;
  const std::string& GetResourceDirectory() const { return m_resourceDirectory; }
  // The build's version ("1.0.3"), as the about page shows it. Any thread.
  static std::string GetVersion();

  // The resource of that file name: a file in the resource folder, else the embedded blob; nullopt when neither.
  // Any thread.
  std::optional<CHfcResourceData> FindResource(const char* name) const;

private:
  std::string m_modulePath;
  std::string m_resourceDirectory;
};

using HfcBundleRef = std::shared_ptr<CHfcBundle>;

// A new bundle for the shared object that holds this code (found with dladdr); null on failure.
HfcBundleRef HfcMacBundleCreateForPlugin();
// Makes the bundle the one resources are looked up in (null clears it). Main thread.
void HfcMacSetBundle(HfcBundleRef bundle);
// The bundle set by HfcMacSetBundle, or null. Main thread.
HfcBundleRef HfcMacGetBundle();
// The resource folder / the folder holding the module of the set bundle (the plug-in's own when none is set),
// copied into the buffer; false when it does not fit or no module is known.
bool HfcMacGetBundleResourceDirectory(char* buffer, int size);
bool HfcMacGetBundleDirectory(char* buffer, int size);

// A resource by file name from the set bundle, or from the plug-in's own bundle when none is set. Main thread.
std::optional<CHfcResourceData> HfcFindBundleResource(const char* name);
