#pragma once
// The host's exceptions for failures the user is told about: a localisation key (a text of the
// compiled-in table, HostAlerts.h) and an optional second message shown under it.

#include <string>

#include "platform/ZWTException.h"

class VintroException : public ZWTException {
public:
  VintroException(const char* localizeKey, const char* secondMessage)
      : m_key(localizeKey ? localizeKey : ""), m_second(secondMessage ? secondMessage : "") {}
  const std::string& GetLocalizeKey() const { return m_key; }
  const std::string& GetSecondMessage() const { return m_second; }

private:
  std::string m_key;
  std::string m_second;
};

// A buffer frame size the device refused.
class VintroSetBufferSizeException : public VintroException {
public:
  using VintroException::VintroException;
};
