#pragma once
// Console output of a benchmark run plus each benchmark's time relative to a baseline of the same run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace j7bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
  }

  void PrintRatio(const std::string& name, const std::string& baseline) const {
    const auto a = m_times.find(name);
    const auto b = m_times.find(baseline);
    if (a == m_times.end() || b == m_times.end() || b->second <= 0) return;
    std::printf("%-28s / %-24s = %7.2f\n", name.c_str(), baseline.c_str(), a->second / b->second);
  }

  // Every benchmark of the run against one baseline.
  void PrintAllRatios(const std::string& baseline) const {
    for (const auto& entry : m_times) PrintRatio(entry.first, baseline);
  }

private:
  std::map<std::string, double> m_times;
};

// The whole main of a benchmark program whose ratios all go against one baseline.
inline int RunWithRatiosTo(int argc, char** argv, const char* baseline, const char* perWhat) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nRatios (time per %s):\n", perWhat);
  reporter.PrintAllRatios(baseline);
  benchmark::Shutdown();
  return 0;
}

// The whole main of a benchmark program that prints chosen {benchmark, baseline} ratios.
inline int RunWithRatios(int argc, char** argv, const char* perWhat,
                         const std::vector<std::pair<std::string, std::string>>& pairs) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nRatios (time per %s):\n", perWhat);
  for (const auto& [name, baseline] : pairs) reporter.PrintRatio(name, baseline);
  benchmark::Shutdown();
  return 0;
}

}  // namespace j7bench
