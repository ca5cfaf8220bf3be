#pragma once
// Standard output read while it is written: the plug-in tells a transfer once it has ended, on its own thread. What
// was written is passed on to the real standard output at the end.

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

class CStdoutFollow {
public:
  CStdoutFollow() : m_file(std::tmpfile()) {
    std::cout.flush();
    std::fflush(stdout);
    m_kept = dup(STDOUT_FILENO);
    if (m_file != nullptr) dup2(fileno(m_file), STDOUT_FILENO);
  }
  ~CStdoutFollow() {
    const std::string text = Text();
    dup2(m_kept, STDOUT_FILENO);
    close(m_kept);
    if (m_file != nullptr) std::fclose(m_file);
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
  }
  CStdoutFollow(const CStdoutFollow&) = delete;
  CStdoutFollow& operator=(const CStdoutFollow&) = delete;
  std::string Text() {
    std::cout.flush();
    std::fflush(stdout);
    std::string text;
    if (m_file == nullptr) return text;
    char buffer[4096];
    for (off_t at = 0;;) {
      const ssize_t n = pread(fileno(m_file), buffer, sizeof buffer, at);
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
      at += n;
    }
    return text;
  }

private:
  std::FILE* m_file;
  int m_kept = -1;
};
