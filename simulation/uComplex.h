#pragma once
// The arithmetic base of the control-loop simulation toolkit: fixed coefficient vectors, complex
// numbers with an "infinity" marker that propagates through the operations, and an integer power.
//
// Polynomials are PFVectors of ascending coefficients (entry i multiplies x^i) passed together with
// their degree; degrees are at most 10 and entries above the degree are ignored.

#include <array>
#include <cstdint>
#include <string>

constexpr int kMaxDegree = 10;

using PFVector = std::array<double, kMaxDegree + 1>;
using PFByteVector = std::array<std::uint8_t, kMaxDegree + 1>;

// The infinity marker (2.1e9, 2.1e9). A complex number is not finite in the toolkit's sense when
// its real part lies strictly between 1.89e9 and 2.52e9 or its imaginary part strictly between
// 1.68e9 and 2.52e9; the operations below turn a non-finite operand into the marker. (True
// infinities and NaN of the floating-point arithmetic are outside that band and pass through as
// plain values.)
constexpr double kInfinityMarker = 2.1e9;

// A value object of two doubles. The operations that take operands write their result into the
// receiver (which may itself be an operand).
struct complex {
  double re = 0;
  double im = 0;

  // (r cos phi, r sin phi) with the angle phi in degrees.
  void FromPolar(double r, double phiDegrees);
  void Assign(const complex& z);
  void Add(const complex& a, const complex& b);
  void Sub(const complex& a, const complex& b);
  void Mul(const complex& a, const complex& b);
  // a / b. For a finite b: the marker when |b|^2 < 1e-8 (a is not checked). For a non-finite b:
  // 0 when a is finite, else the marker.
  void Divide(const complex& a, const complex& b);
  // Multiplies a finite receiver by k; a non-finite receiver stays as it is.
  void Scale(double k);
  void Exp(const complex& z);
  // c0 + sum c_j z^j for j = 1 ... n, summed with the running power z^j (Scale, Mul); the marker
  // for a non-finite z.
  void PolyValue(const PFVector& c, std::uint8_t n, const complex& z);

  double Modulus() const;
  // The angle in degrees, in (-180, 180]; 90 for re = 0 and im >= 0 (also for 0), -90 for re = 0
  // and im < 0.
  double Argument() const;
  // The argument shifted by a multiple of 360 degrees so that it continues the previous phase
  // (degrees) without a jump of more than 180.
  double UnwrapArgument(double previous) const;
  // "(re)+j*(im) = (modulus)*e^j(argument)", each number with 4 decimals padded to 8 characters;
  // "Infinity" for a non-finite number.
  std::string ToText() const;
  // Both parts agree within 1e-8.
  bool Equals(const complex& z) const;
  bool IsFinite() const { return IsFinite(re, im); }
  static bool IsFinite(double re, double im);
  static complex Marker() { return {kInfinityMarker, kInfinityMarker}; }
};

// Root lists and residue lists use entries 1 ... count; entry 0 is not used.
using PFComplexVector = std::array<complex, kMaxDegree + 1>;

// x^n for an integer n: 0 when x = 0 (also for n = 0), 1 when n = 0, otherwise |x|^n with the sign
// of x for an odd n.
double PowerInt(int n, double x);
// n! for n >= 0 (1 for n <= 1).
double FactorialInt(int n);
