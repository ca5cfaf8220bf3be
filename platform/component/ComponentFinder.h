#pragma once
// Finding a component among shared objects: each folder of the search path is scanned for files
// ending in ".so" that export the component entry; the first whose description matches wins.

#include <memory>
#include <string>
#include <vector>

#include "platform/component/ComponentInterface.h"

// A loaded shared object with its function table; unloading is left to the process's end, since
// a component's threads may outlive the instance.
class CComponentLibrary {
public:
  CComponentLibrary(std::string path, void* handle, const J7ComponentFunctions* functions)
      : m_path(std::move(path)), m_handle(handle), m_functions(functions) {}
  const std::string& Path() const { return m_path; }
  const J7ComponentFunctions& Functions() const { return *m_functions; }

private:
  std::string m_path;
  [[maybe_unused]] void* m_handle;  // never closed (see above)
  const J7ComponentFunctions* m_functions;
};

// The folders in search order: each entry of $J7FX_COMPONENT_PATH (colon-separated), the
// executable's ../plugin, then ~/.vst. Missing variables leave their folders out.
std::vector<std::string> ComponentSearchPath();
// As above with the values given (empty: left out); for tests and for the path's makers.
std::vector<std::string> ComponentSearchPath(const std::string& variable, const std::string& executableFolder,
                                             const std::string& home);

// The first matching component of the folders, loaded; null when none matches.
std::shared_ptr<CComponentLibrary> FindComponent(const J7ComponentDescription& wanted,
                                                 const std::vector<std::string>& folders);
