#include "asm/expression.h"

#include <array>
#include <exception>
#include <string>
#include <string_view>

#include "asm/diagnostics.h"
#include "asm/text.h"

namespace skarmix {

namespace {

constexpr int StackSize = 64;
// Inside the operator stack the unary minus is written as this character,
// which the expression text itself never holds.
constexpr char UnaryMinus = '_';

// A failed evaluation unwinds to EvaluateExpression, which reports it.
struct EvalFailure : std::exception {
  explicit EvalFailure(std::string text) : message(std::move(text)) {}
  const char* what() const noexcept override { return message.c_str(); }
  std::string message;
};

int Precedence(char op) {
  switch (op) {
    case UnaryMinus: return 3;
    case '*':
    case '/': return 2;
    case '+':
    case '-': return 1;
    default: return 0;  // ( and )
  }
}

// All results wrap around modulo 65536, as 16-bit arithmetic does.
int16_t Wrap(int value) {
  return static_cast<int16_t>(static_cast<uint16_t>(value));
}

class Evaluator {
 public:
  int16_t Evaluate(std::string_view text) {
    size_t pos = 0;
    // Leading signs; a sign that is the whole rest of the text is left to
    // the main loop, where it fails for want of an operand.
    while (pos + 1 < text.size() && (text[pos] == '+' || text[pos] == '-')) {
      if (text[pos] == '-') PushOperator(UnaryMinus);
      ++pos;
    }
    std::string token;
    while (pos < text.size()) {
      GetExprToken(text, token, pos);
      if (token.empty()) throw EvalFailure{"Indirect EQU is nested or invalid expression"};
      if (IsDigit(token[0]))
        PushNumber(token);
      else
        TakeOperator(token[0]);
    }
    while (operatorCount_ > 0)
      if (ApplyTop()) throw EvalFailure{"Opening parantheses '(' without ')'"};
    return PopValue();
  }

 private:
  void PushNumber(const std::string& digits) {
    int16_t value = 0;
    if (!ParseInteger(digits, value, false))
      throw EvalFailure{"Indirect EQU is nested or invalid expression"};
    PushValue(value);
  }

  void TakeOperator(char op) {
    if (operatorCount_ == 0 || op == '(') {
      PushOperator(op);
    } else if (op == ')') {
      do {
        if (operatorCount_ == 0) throw EvalFailure{"Enclosed parantheses ')' without '('"};
      } while (!ApplyTop());
    } else if (afterOperator_) {
      // An operator right after another one, or after "(", is a sign.
      if (op == '-') PushOperator(UnaryMinus);
      if (op == '*' || op == '/')
        throw EvalFailure{std::string("Attempt to use '") + op + "' as unary operator"};
    } else {
      while (operatorCount_ > 0 && Precedence(operators_[operatorCount_ - 1]) >= Precedence(op))
        ApplyTop();
      PushOperator(op);
    }
  }

  // Removes the top operator and applies it; true when it was a "(".
  bool ApplyTop() {
    char op = operators_[--operatorCount_];
    switch (op) {
      case '(': return true;
      case UnaryMinus: PushValue(Wrap(-PopValue())); return false;
      case ')':
        // Only a ")" met with an empty operator stack gets here.
        PopValue();
        PopValue();
        return false;
      default: break;
    }
    int right = PopValue();
    int left = PopValue();
    PushValue(Wrap(Combine(op, left, right)));
    return false;
  }

  static int Combine(char op, int left, int right) {
    switch (op) {
      case '+': return left + right;
      case '-': return left - right;
      case '*': return left * right;
      default:
        // -32768 / -1 gives 32768, which wraps to -32768 like every other
        // result that leaves the 16-bit range.
        if (right == 0) throw EvalFailure{"Division by zero"};
        return left / right;
    }
  }

  void PushOperator(char op) {
    if (operatorCount_ == StackSize) throw StackFull();
    operators_[operatorCount_++] = op;
    afterOperator_ = true;
  }

  void PushValue(int16_t value) {
    if (valueCount_ == StackSize) throw StackFull();
    values_[valueCount_++] = value;
    afterOperator_ = false;
  }

  int16_t PopValue() {
    if (valueCount_ == 0) throw EvalFailure{"Invalid expression encountered"};
    return values_[--valueCount_];
  }

  static EvalFailure StackFull() {
    return EvalFailure{"More than " + std::to_string(StackSize - 1) + " calculation encountered"};
  }

  std::array<char, StackSize> operators_{};
  std::array<int16_t, StackSize> values_{};
  int operatorCount_ = 0;
  int valueCount_ = 0;
  bool afterOperator_ = false;
};

}  // namespace

void NormaliseAddress(int16_t& value, int coreSize) {
  int v = value;
  while (v >= coreSize) v -= coreSize;
  while (v <= -coreSize) v += coreSize;
  if (v < 0) v += coreSize;
  value = static_cast<int16_t>(v);
}

bool EvaluateExpression(Assembler& as, std::string& text, int lineIndex) {
  as.EvalOk = true;
  int16_t value = 0;
  try {
    value = Evaluator().Evaluate(text);
  } catch (const EvalFailure& failure) {
    SourceError(as, failure.message, lineIndex);
    return false;
  }
  NormaliseAddress(value, as.settings.CoreSize());
  text = std::to_string(value);
  return true;
}

}  // namespace skarmix
