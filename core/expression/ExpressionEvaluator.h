#pragma once
// The expression evaluator: arithmetic and logical expressions given as text, computed in extended
// precision (long double). A value above 0.5 counts as true; true and false are 1 and 0. Nothing
// raises and nothing is shown: every routine reports a failure by returning false.
//
// PrepareExpression normalises a text once: it upper-cases the letters and turns the written
// operators into one-character codes ("AND" "&", "XOR" ";", "OR" "|", ">=" "R", "<=" "L", "<>" and
// "!=" "N", "==" and "=" "P"). The evaluator then splits the text at one operator found by
// scanning from the right, outside brackets, trying the classes from the weakest:
//   1. "+" "-" "|"        2. "*" "/" "%" "&" ";"        3. "<" ">" "L" "N" "P" "R" "^"
//   4. postfix "!"
// and evaluates both sides again as whole expressions. So operators of one class associate to the
// left (8-2-1 is 5, 2^3^2 is 64), comparisons and "^" bind tighter than "*" and "+" (1<2+3 is
// (1 < 2) + 3 = 4, -2^2 is -4), and a minus right after another operator fails (2*-3; 2*(-3) is
// -6). A text without an operator is a constant ("PI", "E"), a function call NAME(argument) (SIN,
// COS, SQR, SQRT, ABS, FACT, LN, EXP, LOG, LIMIT, NOT) or a number (decimal with "." and an
// optional exponent; hexadecimal "$FF", "0X1F", "1FH"; octal "17O", "17Q", "0O17"; binary "101B",
// "0B101"; the radix forms may have a fraction, as in "A.8H" = 10.5).
//
// The letters L, N, P and R are operator codes except inside the names: before the class-3 pass
// the evaluator protects, for each "(", the longest run of letters just before it (blanks
// skipped) that is a function name, and a "P" directly followed by "I".
//
// "^" with a whole exponent of at most 2147483647 in magnitude multiplies repeatedly (a negative
// exponent takes the reciprocal), stopping as soon as the product can no longer change; a product
// still changing after 2^20 steps is taken from the library power. Other exponents give
// exp(exponent * ln base). "!" and FACT take a whole 0 <= n < 2^63, with 0! = 0, and stop at
// infinity.
//
// A chain of operators of one class (1+2-3+..., 2*3/4*..., 3!!) is split in one pass and
// evaluated from the left, as its splits would evaluate it, whatever its length: its operands all
// lie one level below it. Otherwise a text may nest 512 levels deep: each operand and function
// argument is one level below its text, and so is the text inside each enclosing bracket pair. A
// deeper one (brackets or function calls nested more than 512 times) fails with the value 0, so
// that no text exhausts the stack and the work stays within 512 passes over the text.
//
// Tolerances: a divisor below 1e-13 in magnitude counts as zero; "<" and ">" need a difference of
// more than 1e-5; the equalities (=, <>, <=, >=) take values as equal when their difference, as a
// double, is below 1e-7 in magnitude. After a failure the value is 0, except after a failed
// division at the top of the text, where it is 1e13.

#include <string>
#include <string_view>

// Upper-cases the ASCII letters, replaces the written operators by their codes (in the order
// above) and trims blanks at both ends.
std::string PrepareExpression(std::string_view text);
// PrepareExpression, then EvaluateExpression.
bool CalculateExpression(std::string_view text, long double& value);
// Evaluates a prepared text. An empty text is a success with value 0. Operands and function
// arguments are upper-cased and trimmed, never prepared a second time (so that letters of
// different tokens are never joined into an operator word that was not typed).
bool EvaluateExpression(std::string_view prepared, long double& value);

// NAME(argument) with a name of the table above; an unknown name fails.
bool EvaluateFunction(std::string_view text, long double& value);
// Exactly "PI" or "E".
bool EvaluateConstant(std::string_view text, long double& value);
// A number literal in one of the four radixes (see above).
bool ParseNumber(std::string_view text, long double& value);
// A complete decimal number with "." as the decimal point and an optional exponent; any other
// character (blanks, "Nan", "Inf") fails.
bool ParseDecimal(std::string_view text, long double& value);
// The radix readers: an optional sign, digits, an optional "." and fraction digits; at most 64
// (binary), 21 (octal) or 15 (hexadecimal) characters; a text without digits fails.
bool ParseBinary(std::string_view text, long double& value);
bool ParseOctal(std::string_view text, long double& value);
bool ParseHex(std::string_view text, long double& value);

// n! for a whole 0 <= n < 2^63, with 0! = 0; overflows to +infinity. Any other argument throws
// std::invalid_argument("Invalid factorial argument").
long double Factorial(long double x);
// |x| < 1e-7.
bool IsNegligible(double x);
// Every occurrence of `from`, compared ignoring ASCII case, replaced by `to`, left to right.
std::string ReplaceAllText(std::string_view text, std::string_view from, std::string_view to);
int CountChar(std::string_view text, char c);
