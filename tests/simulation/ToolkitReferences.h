#pragma once
// What the toolkit's tests share: a transfer function from its parts, a scoped sampling step and
// the discrete plant computed literally (coefficients, then the direct form) in extended
// precision.

#include "simulation/uASRData.h"
#include "simulation/uBlocks.h"

inline TransferFunction Tf(const PFVector& den, int denDegree, const PFVector& num, int numDegree,
                           double gain = 1, double delay = 0) {
  TransferFunction w;
  w.Den = den;
  w.Num = num;
  w.DenDegree = static_cast<std::uint8_t>(denDegree);
  w.NumDegree = static_cast<std::uint8_t>(numDegree);
  w.Gain = gain;
  w.Delay = delay;
  return w;
}

// Sets ToolkitStep for one test.
class ScopedToolkitStep {
 public:
  explicit ScopedToolkitStep(double t) : saved_(ToolkitStep) { ToolkitStep = t; }
  ~ScopedToolkitStep() { ToolkitStep = saved_; }

 private:
  double saved_;
};

// The backward-difference discretisation and direct form A(z^-1) y = B(z^-1) x, in extended
// precision so that its own rounding stays below the comparison's tolerance.
struct ExtendedDirectForm {
  long double B[kMaxDegree + 1] = {}, A[kMaxDegree + 1] = {};
  long double X[kMaxDegree + 1] = {}, Y[kMaxDegree + 1] = {};

  ExtendedDirectForm(const blockN& b, long double t) {
    long double m[kMaxDegree + 1][kMaxDegree + 1] = {};
    for (int j = 0; j <= kMaxDegree; ++j) m[0][j] = 1;
    for (int i = 1; i <= kMaxDegree; ++i)
      for (int j = 1; j <= kMaxDegree; ++j) m[i][j] = m[i][j - 1] - m[i - 1][j - 1];
    long double s = 0, power = 1, den[kMaxDegree + 1], num[kMaxDegree + 1];
    for (int l = 0; l <= kMaxDegree; ++l, power *= t) {
      den[l] = b.Den[l] / power;
      num[l] = static_cast<long double>(b.K) * b.Num[l] / power;
      s += den[l];
    }
    for (int i = 0; i <= kMaxDegree; ++i)
      for (int j = 0; j <= kMaxDegree; ++j) {
        B[i] += num[j] * m[i][j] / s;
        A[i] += den[j] * m[i][j] / s;
      }
    for (int j = 0; j <= kMaxDegree; ++j) {
      X[j] = b.X[j];
      Y[j] = b.Y[j];
    }
  }

  long double Step(long double x) {
    for (int j = kMaxDegree; j >= 1; --j) {
      X[j] = X[j - 1];
      Y[j] = Y[j - 1];
    }
    long double y = B[0] * x;
    for (int j = 1; j <= kMaxDegree; ++j) y += B[j] * X[j] - A[j] * Y[j];
    X[0] = x;
    Y[0] = y;
    return y;
  }
};
