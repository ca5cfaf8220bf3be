#pragma once
// Opening a file that is read whole by its path: only a regular file is read, and the open never waits (a FIFO waits
// for a writer, a device may never end). Any thread.

#include <ext/stdio_filebuf.h>

#include <istream>
#include <memory>
#include <string>

// A read-only, close-on-exec descriptor of the regular file the path names (through links), looked at after the open
// so that nothing swapped in between is read. -1 when there is none: errno tells why (EISDIR for a folder, EINVAL
// for anything else that is not a regular file), and *reason, when given, says it in words for the user.
int HfcOpenRegularFile(const char* path, std::string* reason = nullptr);

// The regular file the path names as a binary input stream; a stream that failed from the start when there is none.
class CHfcRegularFileStream : public std::istream {
public:
  explicit CHfcRegularFileStream(const char* path);
  bool IsOpen() const { return m_buffer != nullptr; }
  // Why it is not open; empty when it is.
  const std::string& Reason() const { return m_reason; }

private:
  std::unique_ptr<__gnu_cxx::stdio_filebuf<char>> m_buffer;  // owns the descriptor
  std::string m_reason;
};
