/*
 * Long division and multiplication of ascending coefficient arrays, each taking the second operand
 * at its effective degree and clamping degrees to kMaxDegree; results are built in local copies
 * and assigned at the end, so an output may be the same vector as an input.
 */
#include "simulation/uPolynomial.h"

#include <algorithm>
#include <cmath>

namespace {

int ClampDegree(std::uint8_t degree) { return std::min<int>(degree, kMaxDegree); }

}  // namespace

int EffectiveDegree(const PFVector& B, std::uint8_t DegB) {
  for (int k = ClampDegree(DegB); k >= 0; --k)
    if (std::fabs(B[k]) > 1e-8) return k;
  return 0;
}

void PolyDivide(const PFVector& A, std::uint8_t DegA, const PFVector& B, std::uint8_t DegB,
                PFVector& Q, std::uint8_t& DegQ) {
  const int n = EffectiveDegree(B, DegB);
  const int degA = ClampDegree(DegA);
  PFVector a = A;
  PFVector q{};
  int degQ = 0;
  if (degA >= n) {
    degQ = degA - n;
    int top = degA;
    for (int i = degQ; i >= 0; --i, --top) {
      // Each pass cancels the current top term of the remainder: s^2 + 3s + 2 over s + 1 gives
      // q[1] = 1, leaving 2s + 2, then q[0] = 2.
      q[i] = a[top] / B[n];
      for (int l = 0; l <= n; ++l) a[top - l] -= q[i] * B[n - l];
    }
  }
  Q = q;
  DegQ = static_cast<std::uint8_t>(degQ);
}

bool PolyMultiply(const PFVector& A, std::uint8_t DegA, const PFVector& B, std::uint8_t DegB,
                  PFVector& C, std::uint8_t& DegC) {
  const int n = EffectiveDegree(B, DegB);
  const int degA = ClampDegree(DegA);
  if (degA + n > kMaxDegree) return false;
  PFVector c{};
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= degA; ++i) c[i + j] += A[i] * B[j];
  C = c;
  DegC = static_cast<std::uint8_t>(degA + n);
  return true;
}
