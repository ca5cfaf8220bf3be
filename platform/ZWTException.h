#pragma once
// Exceptions thrown inside the platform layers and caught at each component's boundary.
// The plug-in and the standalone host build the same source; the host's texts differ
// (see ZWTException.cpp and the j7_platform_host library).

#include <exception>
#include <string>

class ZWTException : public std::exception {
public:
  ZWTException();
  // Null texts leave the corresponding text empty.
  ZWTException(const char* message, const char* errorMessage);
  ~ZWTException() override;

  const char* what() const noexcept override;
  std::string& getErrorMessage(std::string& out) const;

protected:
  std::string m_message;
  std::string m_errorMessage;
};

// "<name> is NULL" (host: "<name> is null").
class ZWTNullException : public ZWTException {
public:
  ZWTNullException(const char* name, const char* errorMessage);
  ~ZWTNullException() override;
};

// "(<condition>) is not".
class ZWTIfNotException : public ZWTException {
public:
  ZWTIfNotException(const char* condition, const char* errorMessage);
  ~ZWTIfNotException() override;
};

// "MacOS Error ID=<code>" (host: "MacOSException error code=<code>"); the code is an
// operating-system status, signed 32-bit.
class ZWTMacOSException : public ZWTException {
public:
  ZWTMacOSException(long code, const char* errorMessage);
  ~ZWTMacOSException() override;

  long GetErrorCode() const { return m_code; }

private:
  long m_code;
};
