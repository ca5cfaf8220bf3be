// Cost of showing and typing a value: the expression evaluator against
// strtod of the same number, and the converters' Format and Parse against
// snprintf and strtod. Prints each ratio after the run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/model/RatioReporter.h"
#include "model/MathExp.h"
#include "model/StringConverterCont.h"
#include "model/StringConverterEnum.h"

namespace {

using namespace Z6200;

// Baselines -----------------------------------------------------------------

void Baseline_strtod(benchmark::State& state) {
  // Same text as the MathExp/number case, so that ratio compares two ways of reading one number.
  const char* text = "64.5";
  for (auto _ : state) benchmark::DoNotOptimize(std::strtod(text, nullptr));
}
BENCHMARK(Baseline_strtod);

void Baseline_snprintf(benchmark::State& state) {
  char out[128];
  double x = 0;
  for (auto _ : state) {
    // Same conversion as the numeric line of the Continuous() text. The value changes on each
    // pass, giving "+0", "+1", "+2" and so on.
    benchmark::DoNotOptimize(std::snprintf(out, sizeof out, "%+.0f", x));
    x += 1;
  }
}
BENCHMARK(Baseline_snprintf);

// Evaluator -------------------------------------------------------------------

template <typename T>
void MathExp(benchmark::State& state, const char* text, T x) {
  T r = 0;
  for (auto _ : state) benchmark::DoNotOptimize(mathexp::eval(text, x, r));
}
// The second macro argument becomes the suffix of the registered name, here MathExp/number. The
// pairs in main must spell it the same way.
BENCHMARK_CAPTURE(MathExp, number, "64.5", 1.0f);
BENCHMARK_CAPTURE(MathExp, v, "v", 1.0f);
BENCHMARK_CAPTURE(MathExp, group, "(v-64)", 70.0f);
// The literal 30.0 makes T double here, while the f suffix on the other captures makes it float.
BENCHMARK_CAPTURE(MathExp, double, "100-v", 30.0);

// Converters ------------------------------------------------------------------

const CStringConverterCont& Continuous() {
  static const CStringConverterCont converter(0, 0, 127, "0\tOff|Off\n%+.0f,(v-64)");
  return converter;
}

const CStringConverterEnum& Enumeration() {
  static const CStringConverterEnum converter(0, 0, 0, [] {
    // The lambda returns a pointer into this string, so it is static to outlive the call. The text
    // is appended to, which works because the static converter's initializer runs only once.
    static std::string text;
    // Values are zero-based and labels one-based: i = 1 gives "0\tChannel 1" and i = 16 gives
    // "15\tChannel 16". The line added after the loop takes value 16.
    for (int i = 1; i <= 16; ++i) text += std::to_string(i - 1) + "\tChannel " + std::to_string(i) + "\n";
    text += "16\tGlobal Channel|Global Ch";
    return text.c_str();
  }());
  return converter;
}

void Continuous_Format(benchmark::State& state) {
  std::int32_t v = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Continuous().Format(v));
    // Wraps from 127 to 1, so 0, which has its own "Off" line in the text, is never timed.
    v = v == 127 ? 1 : v + 1;
  }
}
BENCHMARK(Continuous_Format);

void Continuous_Parse(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Continuous().Parse("+12"));
}
BENCHMARK(Continuous_Parse);

void Enum_Format(benchmark::State& state) {
  std::int32_t v = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Enumeration().Format(v));
    // Cycles through 0 to 16, the 17 values listed in the text.
    v = (v + 1) % 17;
  }
}
BENCHMARK(Enum_Format);

void Enum_Parse(benchmark::State& state) {
  // The input is lower case and only the start of "Global Channel", so it equals no label exactly.
  for (auto _ : state) benchmark::DoNotOptimize(Enumeration().Parse("global"));
}
BENCHMARK(Enum_Parse);

}  // namespace

int main(int argc, char** argv) {
  // PrintRatio silently skips a pair when either name has no recorded time, so a renamed
  // benchmark, or a filter that leaves out its baseline, loses the line without an error.
  return j7bench::RunWithRatios(argc, argv, "call",
                                {{"MathExp/number", "Baseline_strtod"},
                                 {"MathExp/v", "Baseline_strtod"},
                                 {"MathExp/group", "Baseline_strtod"},
                                 {"MathExp/double", "Baseline_strtod"},
                                 {"Continuous_Format", "Baseline_snprintf"},
                                 {"Continuous_Parse", "Baseline_strtod"},
                                 {"Enum_Format", "Baseline_snprintf"},
                                 {"Enum_Parse", "Baseline_strtod"}});
}
