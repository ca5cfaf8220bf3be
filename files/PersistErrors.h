#pragma once
// The exceptions of the file functions. They never leave the persistence entry points, which turn them into a
// false result; the importer's error also reports wrong records from the storages and the image setter.

#include <exception>
#include <stdexcept>

namespace Z6200 {
// Carries a pointer to a constant message text ("invalid argument", "load native failed", ...).
class fileioerror : public std::exception {
public:
  explicit fileioerror(const char* message) noexcept : m_message(message) {}
  const char* what() const noexcept override { return m_message; }

private:
  const char* m_message;
};
}  // namespace Z6200

// "illegal parameter size", "unknown parameter version", "CHUNK_REMOTESYNTH is null", and the importer's texts.
class ImportPcgError : public std::runtime_error {
public:
  explicit ImportPcgError(const char* message) : std::runtime_error(message) {}
};
