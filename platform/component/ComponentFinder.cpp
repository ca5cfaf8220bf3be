/*
 * Turns a wanted description and a file name into a loaded library. The search path comes from the
 * environment and the executable's place; FindComponent walks it in order and gives each existing
 * file to TryLoad, which opens it and keeps it only when its function table matches. Failures
 * travel back as text, and no instance is opened here.
 */
#include "platform/component/ComponentFinder.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Answers empty when the link cannot be read, which makes ComponentSearchPath leave the plugin
// folder out.
std::string ExecutableFolder() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? std::string() : self.parent_path().string();
}

bool Matches(const J7ComponentDescription& a, const J7ComponentDescription& b) {
  return a.type == b.type && a.subtype == b.subtype && a.manufacturer == b.manufacturer;
}

// Loads the file and answers its component when it has a matching one; unloads it otherwise and
// tells why.
std::shared_ptr<CComponentLibrary> TryLoad(const fs::path& file, const J7ComponentDescription& wanted,
                                           std::string* failure) {
  // RTLD_NOW makes an unresolved function fail here instead of at a later call; RTLD_LOCAL keeps
  // the library's symbols out of the lookups of libraries loaded afterwards.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* error = dlerror();
    *failure = error ? error : file.string() + ": cannot be loaded";
    return nullptr;
  }
  auto entry = reinterpret_cast<J7ComponentEntryProc>(dlsym(handle, J7_COMPONENT_ENTRY_NAME));
  const J7ComponentFunctions* functions = entry ? entry() : nullptr;
  // The version is compared first, because a table of another version may lay out the description
  // differently.
  if (!functions || functions->version != J7_COMPONENT_VERSION || !Matches(functions->description, wanted)) {
    *failure = file.string() + (functions ? ": another component or version" : ": no component entry");
    dlclose(handle);
    return nullptr;
  }
  auto openFailure = reinterpret_cast<J7ComponentOpenFailureProc>(dlsym(handle, J7_COMPONENT_OPEN_FAILURE_NAME));
  return std::make_shared<CComponentLibrary>(file.string(), handle, functions, openFailure);
}

}  // namespace

std::vector<std::string> ComponentSearchPath(const std::string& variable, const std::string& executableFolder,
                                             const std::string& home) {
  std::vector<std::string> folders;
  std::size_t start = 0;
  while (start <= variable.size() && !variable.empty()) {
    // Empty entries are skipped: "/a::/b" gives the ends 2, 3 and 6, so /a and /b are added; start
    // then becomes 7, past the size of 6, and the loop ends.
    const std::size_t end = std::min(variable.find(':', start), variable.size());
    if (end > start) folders.push_back(variable.substr(start, end - start));
    start = end + 1;
  }
  if (!executableFolder.empty())
    folders.push_back((fs::path(executableFolder) / ".." / "plugin").lexically_normal().string());
  if (!home.empty()) folders.push_back((fs::path(home) / ".vst").string());
  return folders;
}

std::vector<std::string> ComponentSearchPath() {
  const char* variable = std::getenv("J7FX_COMPONENT_PATH");
  const char* home = std::getenv("HOME");
  return ComponentSearchPath(variable ? variable : "", ExecutableFolder(), home ? home : "");
}

std::shared_ptr<CComponentLibrary> FindComponent(const J7ComponentDescription& wanted, const std::string& fileName,
                                                 const std::vector<std::string>& folders, std::string* failure) {
  std::string why;
  for (const std::string& folder : folders) {
    const fs::path file = fs::path(folder) / fileName;
    std::error_code error;
    // With the error argument, a folder that cannot be examined counts as holding no file instead
    // of throwing.
    if (!fs::is_regular_file(file, error)) continue;
    std::string thisWhy;
    // A later copy can still win after an earlier one failed; on success failure is left
    // untouched.
    if (auto found = TryLoad(file, wanted, &thisWhy)) return found;
    if (why.empty()) why = thisWhy;  // the first copy found is the one the user means
  }
  if (failure) *failure = why;
  return nullptr;
}

std::string ComponentOpenFailure(const CComponentLibrary& library) {
  const char* text = library.OpenFailure() ? library.OpenFailure()() : nullptr;
  return text ? text : "";
}
