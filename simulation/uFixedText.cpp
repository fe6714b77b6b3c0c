#include "simulation/uFixedText.h"

#include <charconv>
#include <cmath>

#include "core/FormatSettings.h"
#include "core/NumberText.h"

namespace {

// The decimal digits of a positive general-format text and the position of the decimal point:
// value = 0.digits x 10^point, the first digit non-zero.
struct DecimalDigits {
  std::string Digits;
  int Point = 0;
};

DecimalDigits ReadGeneralText(const std::string& text) {
  DecimalDigits d;
  std::size_t e = text.find('E');
  std::string mantissa = text.substr(0, e);
  int exponent = 0;
  if (e != std::string::npos)
    std::from_chars(text.data() + e + 1, text.data() + text.size(), exponent);
  std::size_t dot = mantissa.find('.');
  std::string whole = mantissa.substr(0, dot);
  std::string fraction = dot == std::string::npos ? std::string() : mantissa.substr(dot + 1);
  d.Digits = whole + fraction;
  d.Point = static_cast<int>(whole.size()) + exponent;
  std::size_t lead = d.Digits.find_first_not_of('0');
  if (lead == std::string::npos) return {};
  d.Digits.erase(0, lead);
  d.Point -= static_cast<int>(lead);
  return d;
}

// Rounds to `decimals` digits after the point, half away from zero, and returns the digits of
// round(value x 10^decimals) (empty for zero).
std::string ScaledDigits(DecimalDigits d, int decimals) {
  int keep = d.Point + decimals;
  if (keep < 0 || d.Digits.empty()) return {};
  bool up =
      keep < static_cast<int>(d.Digits.size()) && d.Digits[static_cast<std::size_t>(keep)] >= '5';
  d.Digits.resize(static_cast<std::size_t>(keep), '0');
  if (up) {
    int i = keep - 1;
    for (; i >= 0 && d.Digits[static_cast<std::size_t>(i)] == '9'; --i)
      d.Digits[static_cast<std::size_t>(i)] = '0';
    if (i >= 0)
      ++d.Digits[static_cast<std::size_t>(i)];
    else
      d.Digits.insert(d.Digits.begin(), '1');
  }
  std::size_t lead = d.Digits.find_first_not_of('0');
  return lead == std::string::npos ? std::string() : d.Digits.substr(lead);
}

}  // namespace

std::string FixedText(double x, int decimals, int width) {
  std::string body;
  if (!std::isfinite(x)) {
    body = FormatGeneral(x, 15);
  } else {
    if (decimals < 0) decimals = 0;
    std::string scaled =
        ScaledDigits(ReadGeneralText(FormatGeneral(std::fabs(x), 15, '.')), decimals);
    bool zero = scaled.empty();
    if (scaled.size() <= static_cast<std::size_t>(decimals))
      scaled.insert(0, static_cast<std::size_t>(decimals) + 1 - scaled.size(), '0');
    std::size_t split = scaled.size() - static_cast<std::size_t>(decimals);
    body = scaled.substr(0, split);
    if (decimals > 0) body += FormatSettings().DecimalSeparator + scaled.substr(split);
    if (x < 0 && !zero) body.insert(body.begin(), '-');
  }
  if (static_cast<int>(body.size()) < width)
    body.insert(0, static_cast<std::size_t>(width) - body.size(), ' ');
  return body;
}
