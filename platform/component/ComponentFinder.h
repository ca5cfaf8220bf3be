#pragma once
// Finding a component among shared objects: each folder of the search path is looked into for
// the one file named for the component; nothing else there is ever loaded (a stray library's
// initialisers would run inside the host). The first file that exports a matching component wins.

#include <memory>
#include <string>
#include <vector>

#include "platform/component/ComponentInterface.h"

// A loaded shared object with its function table; unloading is left to the process's end, since
// a component's threads may outlive the instance.
class CComponentLibrary {
public:
  CComponentLibrary(std::string path, void* handle, const J7ComponentFunctions* functions,
                    J7ComponentOpenFailureProc openFailure = nullptr)
      : m_path(std::move(path)), m_handle(handle), m_functions(functions), m_openFailure(openFailure) {}
  const std::string& Path() const { return m_path; }
  const J7ComponentFunctions& Functions() const { return *m_functions; }
  J7ComponentOpenFailureProc OpenFailure() const { return m_openFailure; }  // null: not exported

private:
  std::string m_path;
  [[maybe_unused]] void* m_handle;  // never closed (see above)
  const J7ComponentFunctions* m_functions;
  J7ComponentOpenFailureProc m_openFailure;
};

// The folders in search order: each entry of $J7FX_COMPONENT_PATH (colon-separated), the
// executable's ../plugin, then ~/.vst. Missing variables leave their folders out.
std::vector<std::string> ComponentSearchPath();
// As above with the values given (empty: left out); for tests and for the path's makers.
std::vector<std::string> ComponentSearchPath(const std::string& variable, const std::string& executableFolder,
                                             const std::string& home);

// The component in the first folder holding fileName (e.g. "J7Fx.so") that loads and matches;
// null when none does. failure, when given, gets why a file that was there could not be taken
// ("<path>: <loader's text>"), or stays empty when no folder holds the file.
std::shared_ptr<CComponentLibrary> FindComponent(const J7ComponentDescription& wanted, const std::string& fileName,
                                                 const std::vector<std::string>& folders,
                                                 std::string* failure = nullptr);

// Why the library's last open answered no instance, in the component's words; empty when it
// gives none.
std::string ComponentOpenFailure(const CComponentLibrary& library);
