#pragma once
// An output stream buffer over an open CHfcFile, so that stream writers can save through the file's atomic
// create-over. Seeking flushes first; large writes go to the file without passing through the buffer. One thread.

#include "platform/CHfcFile.h"

#include <streambuf>
#include <vector>

class CHfcFileStreamBuf : public std::streambuf {
public:
  explicit CHfcFileStreamBuf(CHfcFile& file, std::size_t bufferSize = 1 << 16);
  ~CHfcFileStreamBuf() override;

protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* data, std::streamsize count) override;
  int sync() override;
  pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) override;
  pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

private:
  bool writeAll(const char* data, std::streamsize count);
  bool flushBuffer();

  CHfcFile& m_file;
  std::vector<char> m_buffer;
};
