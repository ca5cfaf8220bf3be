/*
 * Builds each exception's text in its constructor, so that what() just hands out a pointer, valid
 * while the exception lives. The derived types give the base a null message and then write their
 * own wording, which partly depends on the build variant.
 */
#include "platform/ZWTException.h"

#include "platform/BuildVariant.h"

#include <cstdint>

ZWTException::ZWTException() : m_message("ZWTException") {}

ZWTException::ZWTException(const char* message, const char* errorMessage) {
  if (message) m_message = message;
  if (errorMessage) m_errorMessage = errorMessage;
}

ZWTException::~ZWTException() = default;

const char* ZWTException::what() const noexcept { return m_message.c_str(); }

std::string& ZWTException::getErrorMessage(std::string& out) const {
  out = m_errorMessage;
  return out;
}

ZWTNullException::ZWTNullException(const char* name, const char* errorMessage) : ZWTException(nullptr, errorMessage) {
  // A null name leaves just the ending; a std::string must not be assigned null.
  m_message = name ? name : "";
  m_message += kJ7HostBuild ? " is null" : " is NULL";
}

ZWTNullException::~ZWTNullException() = default;

ZWTIfNotException::ZWTIfNotException(const char* condition, const char* errorMessage)
    : ZWTException(nullptr, errorMessage) {
  m_message = "(";
  m_message += condition ? condition : "";
  m_message += ") is not";
}

ZWTIfNotException::~ZWTIfNotException() = default;

// Where long has 64 bits the cast keeps the low 32, so 4294967246 is reported as -50.
ZWTMacOSException::ZWTMacOSException(long code, const char* errorMessage)
    : ZWTException(nullptr, errorMessage), m_code(static_cast<int32_t>(code)) {
  m_message = kJ7HostBuild ? "MacOSException error code=" : "MacOS Error ID=";
  m_message += std::to_string(m_code);
}

ZWTMacOSException::~ZWTMacOSException() = default;
