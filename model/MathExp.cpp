#include "model/MathExp.h"

#include <cstring>
#include <type_traits>

#include "model/CLocaleText.h"

namespace mathexp {
namespace {

// Codes of the two-character operators: first character * 256 + second.
constexpr int kLessEqual = 0x3C3D;
constexpr int kGreaterEqual = 0x3E3D;
constexpr int kNotEqual = 0x213D;

template <typename T>
struct basic_token {
  enum Kind { kValue = 0, kOperator = 1 };
  int kind;
  T value;
  int op;
};

// Parentheses nest at most this deep: the tables' texts use one or two levels, and each level
// costs a recursion, so a public caller's text cannot run the stack out.
constexpr int kMaxNesting = 32;

template <typename T>
bool evaluate(const char* begin, const char* end, T x, int depth, T& result);

// Reads tokens on demand from [m_pos, m_end). The expressions are a few
// characters long and evaluated for every displayed value, so the tokens are
// never stored: the evaluation consumes each one as it is read, which fails on
// exactly the texts that a tokenize-then-evaluate pass fails on.
template <typename T>
class Lexer {
public:
  enum Status { kToken, kEnd, kFail };

  Lexer(const char* begin, const char* end, T x, int depth) : m_pos(begin), m_end(end), m_x(x), m_depth(depth) {}

  Status Next(basic_token<T>& tok) {
    while (m_pos < m_end && (*m_pos == ' ' || *m_pos == '\t' || *m_pos == '\r' || *m_pos == '\n')) ++m_pos;
    if (m_pos == m_end) return kEnd;

    const char c = *m_pos;
    const char next = m_pos + 1 < m_end ? m_pos[1] : '\0';
    if (c == '(') return Group(tok);
    if (c == '<' && next == '=') return Operator(tok, kLessEqual, 2);
    if (c == '<') return Operator(tok, '<', 1);
    if (c == '>' && next == '=') return Operator(tok, kGreaterEqual, 2);
    if (c == '=') return Operator(tok, '=', 1);
    if (c == '>') return Operator(tok, '>', 1);
    if (c == '!' && next == '=') return Operator(tok, kNotEqual, 2);
    if (c != '\0' && std::strchr("!&*+-/|", c) != nullptr) return Operator(tok, c, 1);
    if (c == 'v') {
      ++m_pos;
      return Value(tok, m_x);
    }
    // Every other form strtod reads (hexadecimal, inf, nan). It cannot run past
    // m_end: an inner range ends at its matching ')' and the only ')' a number
    // may hold closes a "nan(" that lies inside the same range.
    char* after = nullptr;
    const double number = Z6200::StrToDoubleC(m_pos, &after);
    if (after == m_pos) return kFail;
    m_pos = after;
    if constexpr (std::is_same_v<T, float>)
      return Value(tok, Z6200::ToFloatIeee(number));
    else
      return Value(tok, number);
  }

private:
  Status Operator(basic_token<T>& tok, int code, int length) {
    m_pos += length;
    tok.kind = basic_token<T>::kOperator;
    tok.op = code;
    return kToken;
  }

  static Status Value(basic_token<T>& tok, T value) {
    tok.kind = basic_token<T>::kValue;
    tok.value = value;
    return kToken;
  }

  Status Group(basic_token<T>& tok) {
    // Too deep a group fails before its end is searched for.
    int depth = 0;
    const char* close = m_pos;
    for (; close < m_end; ++close) {
      if (*close == '(' && ++depth + m_depth > kMaxNesting) return kFail;
      if (*close == ')' && --depth == 0) break;
    }
    if (close == m_end) return kFail;
    T inner;
    if (!evaluate(m_pos + 1, close, m_x, m_depth + 1, inner)) return kFail;
    m_pos = close + 1;
    return Value(tok, inner);
  }

  const char* m_pos;
  const char* m_end;
  T m_x;
  int m_depth;  // of the groups around this range
};

// The next operand: a value, or "-" / "!" directly followed by a value.
template <typename T>
bool getnextvalue(Lexer<T>& lexer, T& out) {
  basic_token<T> tok;
  if (lexer.Next(tok) != Lexer<T>::kToken) return false;
  if (tok.kind == basic_token<T>::kValue) {
    out = tok.value;
    return true;
  }
  if (tok.op != '-' && tok.op != '!') return false;
  basic_token<T> operand;
  if (lexer.Next(operand) != Lexer<T>::kToken || operand.kind != basic_token<T>::kValue) return false;
  if (tok.op == '-')
    out = -operand.value;
  else
    out = operand.value == T(0) ? T(1) : T(0);
  return true;
}

template <typename T>
bool apply(int op, T a, T b, T& out) {
  switch (op) {
    case '+': out = a + b; return true;
    case '-': out = a - b; return true;
    case '*': out = a * b; return true;
    case '/': out = a / b; return true;  // x/0 is inf or nan, not a failure
    case '<': out = a < b ? T(1) : T(0); return true;
    case '>': out = a > b ? T(1) : T(0); return true;
    case kLessEqual: out = a <= b ? T(1) : T(0); return true;
    case kGreaterEqual: out = a >= b ? T(1) : T(0); return true;
    case '=': out = a == b ? T(1) : T(0); return true;
    case kNotEqual: out = a != b ? T(1) : T(0); return true;
    // A NaN counts as non-zero here.
    case '&': out = a == T(0) ? T(0) : (b != T(0) ? T(1) : T(0)); return true;
    case '|': out = a != T(0) ? T(1) : (b != T(0) ? T(1) : T(0)); return true;
    default: return false;  // "!" is not binary
  }
}

template <typename T>
bool evaluate(const char* begin, const char* end, T x, int depth, T& result) {
  Lexer<T> lexer(begin, end, x, depth);
  T acc;
  if (!getnextvalue(lexer, acc)) return false;
  for (;;) {
    basic_token<T> tok;
    const auto status = lexer.Next(tok);
    if (status == Lexer<T>::kEnd) break;
    if (status == Lexer<T>::kFail || tok.kind != basic_token<T>::kOperator) return false;
    T operand;
    if (!getnextvalue(lexer, operand) || !apply(tok.op, acc, operand, acc)) return false;
  }
  result = acc;
  return true;
}

template <typename T>
bool evalText(const char* text, T x, T& result) {
  if (text == nullptr) return false;
  return evaluate(text, text + std::strlen(text), x, 0, result);
}

}  // namespace

bool eval(const char* text, float x, float& result) { return evalText(text, x, result); }

bool eval(const char* text, double x, double& result) { return evalText(text, x, result); }

}  // namespace mathexp
