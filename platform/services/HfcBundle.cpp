#include "platform/services/HfcBundle.h"

#include "platform/services/HfcEmbeddedResources.h"
#include "platform/services/WholeFile.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace {

// Internal linkage: its address always lies in the module this file was linked into, never in another copy.
void AddressInThisModule() {}

// Never destroyed: a plug-in's threads may still find resources while the process exits.
HfcBundleRef& SetBundle() {
  static HfcBundleRef& bundle = *new HfcBundleRef;
  return bundle;
}

bool CopyPath(const std::string& path, char* buffer, int size) {
  if (!buffer || size <= 0 || path.size() >= static_cast<size_t>(size)) return false;
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return true;
}

HfcBundleRef BundleInUse() {
  HfcBundleRef bundle = SetBundle();
  return bundle ? bundle : HfcMacBundleCreateForPlugin();
}

}  // namespace

CHfcResourceData CHfcResourceData::FromFile(std::string bytes) {
  CHfcResourceData data;
  auto file = std::make_shared<const std::string>(std::move(bytes));
  data.m_data = reinterpret_cast<const unsigned char*>(file->data());
  data.m_size = file->size();
  data.m_file = std::move(file);
  return data;
}

CHfcResourceData CHfcResourceData::FromStatic(const unsigned char* bytes, std::size_t size) {
  CHfcResourceData data;
  data.m_data = bytes;
  data.m_size = size;
  return data;
}

std::shared_ptr<CHfcBundle> CHfcBundle::CreateForAddress(const void* address) {
  Dl_info info{};
  if (!address || ::dladdr(address, &info) == 0 || !info.dli_fname || !info.dli_fname[0]) return nullptr;
  std::string path = info.dli_fname;
  // A shared object is named as it was loaded (absolute for plug-ins that hosts load); the main program may be
  // named as typed on the command line, so resolve what is relative.
  if (path[0] != '/') {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved))
      path = resolved;
    else {
      ssize_t n = ::readlink("/proc/self/exe", resolved, sizeof resolved - 1);
      if (n <= 0) return nullptr;
      path.assign(resolved, static_cast<size_t>(n));
    }
  }
  std::string resources = HfcFolderOfPath(path) + "/" + kHfcResourceFolderName;
  return std::make_shared<CHfcBundle>(std::move(path), std::move(resources));
}

CHfcBundle::CHfcBundle(std::string modulePath, std::string resourceDirectory)
    : m_modulePath(std::move(modulePath)), m_resourceDirectory(std::move(resourceDirectory)) {}

std::string CHfcBundle::GetVersion() { return J7_BUNDLE_VERSION; }

std::string CHfcBundle::GetDirectory() const { return HfcFolderOfPath(m_modulePath); }

std::optional<CHfcResourceData> CHfcBundle::FindResource(const char* name) const {
  if (!name || !name[0]) return std::nullopt;
  if (!m_resourceDirectory.empty()) {
    std::string path = m_resourceDirectory + "/" + name;
    if (auto bytes = HfcReadWholeFile(path)) {
      CHfcResourceData data = CHfcResourceData::FromFile(std::move(*bytes));
      data.m_path = std::move(path);
      return data;
    }
  }
  if (const tagHfcEmbeddedResource* blob = HfcFindEmbeddedResource(name))
    return CHfcResourceData::FromStatic(blob->data, blob->size);
  return std::nullopt;
}

HfcBundleRef HfcMacBundleCreateForPlugin() {
  return CHfcBundle::CreateForAddress(reinterpret_cast<const void*>(&AddressInThisModule));
}

void HfcMacSetBundle(HfcBundleRef bundle) { SetBundle() = std::move(bundle); }

HfcBundleRef HfcMacGetBundle() { return SetBundle(); }

bool HfcMacGetBundleResourceDirectory(char* buffer, int size) {
  HfcBundleRef bundle = BundleInUse();
  return bundle && CopyPath(bundle->GetResourceDirectory(), buffer, size);
}

bool HfcMacGetBundleDirectory(char* buffer, int size) {
  HfcBundleRef bundle = BundleInUse();
  return bundle && CopyPath(bundle->GetDirectory(), buffer, size);
}

std::optional<CHfcResourceData> HfcFindBundleResource(const char* name) {
  HfcBundleRef bundle = BundleInUse();
  if (bundle) return bundle->FindResource(name);
  // Without a module path the embedded blobs are still there.
  return CHfcBundle(std::string(), std::string()).FindResource(name);
}
