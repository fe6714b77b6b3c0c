/*
 * Implements the toolkit's complex arithmetic. Each operation first checks its operands against
 * the marker band and, if either falls in it, yields the marker instead of computing, so one
 * non-finite value spreads through chains of Add, Mul and PolyValue calls. Angles are in degrees
 * throughout. PowerInt and FactorialInt are small real helpers.
 */
#include "simulation/uComplex.h"

#include <cmath>
#include <numbers>

#include "simulation/uFixedText.h"

namespace {

constexpr double kPi = std::numbers::pi;

}  // namespace

bool complex::IsFinite(double re, double im) {
  // The band test makes a value such as 2.0e9 count as infinite, while 3e9 or a floating-point
  // infinity counts as finite.
  bool reInBand = re > 1.89e9 && re < 2.52e9;
  bool imInBand = im > 1.68e9 && im < 2.52e9;
  return !reInBand && !imInBand;
}

void complex::FromPolar(double r, double phiDegrees) {
  re = r * std::cos(phiDegrees * kPi / 180);
  im = r * std::sin(phiDegrees * kPi / 180);
}

void complex::Assign(const complex& z) { *this = z; }

void complex::Add(const complex& a, const complex& b) {
  if (!a.IsFinite() || !b.IsFinite()) {
    *this = Marker();
    return;
  }
  *this = {a.re + b.re, a.im + b.im};
}

void complex::Sub(const complex& a, const complex& b) {
  if (!a.IsFinite() || !b.IsFinite()) {
    *this = Marker();
    return;
  }
  *this = {a.re - b.re, a.im - b.im};
}

void complex::Mul(const complex& a, const complex& b) {
  if (!a.IsFinite() || !b.IsFinite()) {
    *this = Marker();
    return;
  }
  *this = {a.re * b.re - a.im * b.im, a.im * b.re + a.re * b.im};
}

void complex::Divide(const complex& a, const complex& b) {
  if (!b.IsFinite()) {
    *this = a.IsFinite() ? complex{} : Marker();
    return;
  }
  double norm = b.re * b.re + b.im * b.im;
  // The threshold is on the squared modulus, so any |b| below 1e-4 already yields the marker.
  if (norm < 1e-8) {
    *this = Marker();
    return;
  }
  *this = {(a.im * b.im + a.re * b.re) / norm, (a.im * b.re - a.re * b.im) / norm};
}

void complex::Scale(double k) {
  if (!IsFinite()) return;
  re *= k;
  im *= k;
}

void complex::Exp(const complex& z) {
  if (!z.IsFinite()) {
    *this = Marker();
    return;
  }
  double m = std::exp(z.re);
  *this = {m * std::cos(z.im), m * std::sin(z.im)};
}

void complex::PolyValue(const PFVector& c, std::uint8_t n, const complex& z) {
  if (!z.IsFinite()) {
    *this = Marker();
    return;
  }
  // Degrees above 10 are capped, so the loop never reads past the 11 coefficients.
  int degree = n > kMaxDegree ? kMaxDegree : n;
  complex sum{c[0], 0};
  complex power = z;
  for (int j = 1; j <= degree; ++j) {
    complex term = power;
    term.Scale(c[static_cast<std::size_t>(j)]);
    // Scale, Add and Mul each check the marker, so once the running power falls into the band the
    // sum becomes the marker.
    sum.Add(sum, term);
    power.Mul(power, z);
  }
  *this = sum;
}

double complex::Modulus() const { return std::sqrt(re * re + im * im); }

double complex::Argument() const {
  if (re == 0) return im >= 0 ? 90 : -90;
  // atan covers only (-90, 90), so for re < 0 the angle is moved by 180 into the correct
  // half-plane. Example: (-1, 1) gives -45 + 180 = 135.
  double a = std::atan(im / re) * 180 / kPi;
  if (re < 0) a += im >= 0 ? 180 : -180;
  return a;
}

double complex::UnwrapArgument(double previous) const {
  double a = Argument();
  // Both angles are brought into [0, 360) and shifted by 360 when they differ by more than 180.
  // Example: previous -170 and argument 170 give a = 170 and b = 190, so the result is -190.
  if (a < 0) a += 360;
  double b = std::fmod(previous, 360.0);
  if (b < 0) b += 360;
  if (a - b > 180) a -= 360;
  if (b - a > 180) b -= 360;
  return previous + a - b;
}

std::string complex::ToText() const {
  if (!IsFinite()) return "Infinity";
  auto f = [](double x) { return FixedText(x, 4, 8); };
  return "(" + f(re) + ")+j*(" + f(im) + ") = (" + f(Modulus()) + ")*e^j(" + f(Argument()) + ")";
}

bool complex::Equals(const complex& z) const {
  return std::fabs(re - z.re) <= 1e-8 && std::fabs(im - z.im) <= 1e-8;
}

double PowerInt(int n, double x) {
  // The zero test comes first, so 0 to the power 0 gives 0.
  if (x == 0) return 0;
  if (n == 0) return 1;
  // pow is applied to |x| and the sign is restored for an odd n, including a negative odd n.
  double r = std::pow(std::fabs(x), n);
  return x < 0 && n % 2 != 0 ? -r : r;
}

double FactorialInt(int n) {
  double f = 1;
  for (int i = 2; i <= n; ++i) f *= i;
  return f;
}
