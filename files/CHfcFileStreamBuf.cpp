/*
 * Gathers written characters in a buffer and passes them to the file when it runs full, on sync,
 * before a seek and on destruction. The file must outlive this object, whose destructor still
 * writes to it and cannot report a failure, so a writer that needs the result syncs first.
 */
#include "files/CHfcFileStreamBuf.h"

CHfcFileStreamBuf::CHfcFileStreamBuf(CHfcFile& file, std::size_t bufferSize) : m_file(file), m_buffer(bufferSize) {
  setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
}

CHfcFileStreamBuf::~CHfcFileStreamBuf() { flushBuffer(); }

bool CHfcFileStreamBuf::writeAll(const char* data, std::streamsize count) {
  while (count > 0) {
    // Write may take fewer bytes than asked, so the rest is offered again; zero ends the loop as a
    // failure.
    long written = m_file.Write(data, static_cast<long>(count));
    if (written <= 0) return false;
    data += written;
    count -= written;
  }
  return true;
}

bool CHfcFileStreamBuf::flushBuffer() {
  bool ok = writeAll(pbase(), pptr() - pbase());
  setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
  return ok;
}

CHfcFileStreamBuf::int_type CHfcFileStreamBuf::overflow(int_type c) {
  if (!flushBuffer()) return traits_type::eof();
  // An end-of-file argument asks for the flush alone, and not_eof reports it as done.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize CHfcFileStreamBuf::xsputn(const char* data, std::streamsize count) {
  if (count <= epptr() - pptr()) {
    traits_type::copy(pptr(), data, static_cast<std::size_t>(count));
    pbump(static_cast<int>(count));
    return count;
  }
  // The buffered characters came earlier, so they must reach the file before data.
  if (!flushBuffer() || !writeAll(data, count)) return 0;
  return count;
}

int CHfcFileStreamBuf::sync() { return flushBuffer() ? 0 : -1; }

CHfcFileStreamBuf::pos_type CHfcFileStreamBuf::seekoff(off_type offset, std::ios_base::seekdir direction,
                                                       std::ios_base::openmode which) {
  // Flushing first puts the buffered characters at the old position and makes an offset from the
  // current position count them.
  if (!(which & std::ios_base::out) || !flushBuffer()) return pos_type(off_type(-1));
  long origin = direction == std::ios_base::beg   ? CHfcFile::kFromStart
                : direction == std::ios_base::end ? CHfcFile::kFromEnd
                                                  : CHfcFile::kFromCurrent;
  int64_t position = 0;
  if (!m_file.SetPos(offset, origin) || !m_file.GetPos(&position)) return pos_type(off_type(-1));
  return pos_type(position);
}

CHfcFileStreamBuf::pos_type CHfcFileStreamBuf::seekpos(pos_type position, std::ios_base::openmode which) {
  return seekoff(off_type(position), std::ios_base::beg, which);
}
