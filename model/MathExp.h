#pragma once

// The expression evaluator of continuous format texts: numbers, the variable
// v, parentheses, + - * /, comparisons (< > <= >= = !=) and & |, all of one
// precedence and evaluated strictly left to right (2+3*4 is 20). A unary - or
// ! applies only directly to a value. Parentheses nest at most 32 deep. Pure;
// any thread may call it.

namespace mathexp {

// True with the value stored in `result` when `text` is a valid expression in
// v = x; false with `result` untouched otherwise (also for a null text). The
// float overload rounds every step to float. Any thread.
bool eval(const char* text, float x, float& result);
bool eval(const char* text, double x, double& result);

}  // namespace mathexp
