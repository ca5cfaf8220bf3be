// libFuzzer target of the expression evaluator (clang builds only): any text
// must either evaluate or fail, in both precisions alike, without a crash.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/MathExp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);  // stops at an embedded NUL
  float f = 0;
  double d = 0;
  const bool okFloat = mathexp::eval(text.c_str(), 1.5f, f);
  const bool okDouble = mathexp::eval(text.c_str(), 1.5, d);
  if (okFloat != okDouble) std::abort();
  return 0;
}
