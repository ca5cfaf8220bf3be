#pragma once
// A benchmark program's main that runs each of its cases in a process of its own: start-up costs, first-use
// costs and the heap's high-water mark are then the case's own, not left over from the cases before it. The
// program lists its cases (honouring the options it was given, --benchmark_filter among them), then runs itself
// once per case with the same options and a filter that matches only that case. Started with J7_BENCH_ALONE=1 it
// runs what it is given in this process, as any benchmark program does.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace product_bench {

namespace detail {

inline std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The case's name as a filter that matches it alone.
inline std::string ExactFilter(const std::string& name) {
  std::string pattern = "^";
  for (char c : name) {
    if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) pattern += '\\';
    pattern += c;
  }
  return pattern + "$";
}

// The names of the cases the options select, one a line as the library lists them.
inline std::vector<std::string> ListCases(const std::string& self, const std::string& options) {
  std::vector<std::string> names;
  const std::string command = "J7_BENCH_ALONE=1 " + Quoted(self) + options + " --benchmark_list_tests=true";
  FILE* list = popen(command.c_str(), "r");
  if (!list) return names;
  char line[1024];
  while (std::fgets(line, sizeof line, list)) {
    std::string name = line;
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
    if (!name.empty()) names.push_back(name);
  }
  pclose(list);
  return names;
}

}  // namespace detail

// 0 when every case's process ended with 0, else 1.
inline int RunEachCaseAlone(int argc, char** argv) {
  const char* alone = std::getenv("J7_BENCH_ALONE");
  if (alone && std::string(alone) == "1") {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
  }
  char self[4096];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return 1;
  self[length] = 0;
  std::string options;
  for (int i = 1; i < argc; ++i) options += " " + detail::Quoted(argv[i]);
  int status = 0;
  for (const std::string& name : detail::ListCases(self, options)) {
    std::fflush(nullptr);
    const std::string command = "J7_BENCH_ALONE=1 " + detail::Quoted(self) + options +
                                " --benchmark_filter=" + detail::Quoted(detail::ExactFilter(name));
    const int result = std::system(command.c_str());
    if (result != 0) {
      std::fprintf(stderr, "%s: the case %s ended with status %d\n", argv[0], name.c_str(), result);
      status = 1;
    }
  }
  return status;
}

}  // namespace product_bench
