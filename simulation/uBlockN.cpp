// blockN: the backward-difference discretisation and its numerically stable realisation.

#include <cmath>

#include "simulation/uBlocks.h"

namespace {

int HighestNonZero(const long double* c) {
  int n = kMaxDegree;
  while (n > 0 && c[n] == 0) --n;
  return n;
}

}  // namespace

void blockN::Reset() {
  B = A = Den = Num = X = Y = PFVector{};
  K = 1;
  stable_ = false;
}

void blockN::Discretize() {
  const double t = ToolkitStep;
  if (t == 0) return;
  // m[i][j]: the coefficient of z^-i in (1 - z^-1)^j.
  double m[kMaxDegree + 1][kMaxDegree + 1] = {};
  for (int j = 0; j <= kMaxDegree; ++j) m[0][j] = 1;
  for (int i = 1; i <= kMaxDegree; ++i)
    for (int j = 1; j <= kMaxDegree; ++j) m[i][j] = m[i][j - 1] - m[i - 1][j - 1];
  double scaledDen[kMaxDegree + 1];
  double scaledNum[kMaxDegree + 1];
  double power = 1;  // T^l
  double s = 0;
  for (int l = 0; l <= kMaxDegree; ++l) {
    scaledDen[l] = Den[l] / power;
    scaledNum[l] = K * Num[l] / power;
    s += scaledDen[l];
    power *= t;
  }
  if (s == 0) return;
  for (int i = 0; i <= kMaxDegree; ++i) {
    double b = 0, a = 0;
    for (int j = 0; j <= kMaxDegree; ++j) {
      b += scaledNum[j] * m[i][j] / s;
      a += scaledDen[j] * m[i][j] / s;
    }
    B[i] = b;
    A[i] = a;
  }

  step_ = t;
  for (int l = 0; l <= kMaxDegree; ++l) {
    den_[l] = Den[l];
    num_[l] = static_cast<long double>(K) * Num[l];
  }
  denDegree_ = HighestNonZero(den_);
  numDegree_ = HighestNonZero(num_);
  lead_ = 0;
  for (int l = 0; l <= denDegree_; ++l) lead_ = lead_ * step_ + den_[l];
  stable_ = lead_ != 0 && std::isfinite(lead_);
  discreteB_ = B;
  discreteA_ = A;
  LoadState();
}

// The scaled backward differences at the latest sample, from the histories: the l-th difference
// of Y[0], Y[1], ... divided by T^l.
void blockN::LoadState() {
  long double y[kMaxDegree + 1], x[kMaxDegree + 1];
  for (int i = 0; i <= kMaxDegree; ++i) {
    y[i] = Y[i];
    x[i] = X[i];
  }
  for (int l = 0; l < kMaxDegree; ++l) {
    outputDifferences_[l] = y[0];
    inputDifferences_[l] = x[0];
    for (int i = 0; i + l < kMaxDegree; ++i) {
      y[i] = (y[i] - y[i + 1]) / step_;
      x[i] = (x[i] - x[i + 1]) / step_;
    }
  }
  syncedX_ = X;
  syncedY_ = Y;
}

// Den(D) y = K Num(D) x with D the scaled backward difference. With e_l the new differences and
// d_l the stored ones, e_l = d_l + T e_(l+1), so every e_l is an update of d_l by a small term and
// the equation gives the highest one, e_n, without cancellation.
double blockN::StableStep(double x) {
  long double input[kMaxDegree + 1];
  input[0] = x;
  for (int j = 1; j <= numDegree_; ++j)
    input[j] = (input[j - 1] - inputDifferences_[j - 1]) / step_;
  long double rhs = 0;
  for (int j = 0; j <= numDegree_; ++j) rhs += num_[j] * input[j];

  const int n = denDegree_;
  long double partial = 0;  // e_l with e_n taken as 0
  long double known = 0;
  for (int l = n - 1; l >= 0; --l) {
    partial = outputDifferences_[l] + step_ * partial;
    known += den_[l] * partial;
  }
  long double e = (rhs - known) / lead_;
  for (int l = n - 1; l >= 0; --l) {
    e = outputDifferences_[l] + step_ * e;
    outputDifferences_[l] = e;
  }
  for (int j = 0; j < numDegree_; ++j) inputDifferences_[j] = input[j];
  return static_cast<double>(e);
}

double blockN::DirectStep(double x) const {
  double y = B[0] * x;
  for (int j = 1; j <= kMaxDegree; ++j) y += B[j] * X[j] - A[j] * Y[j];
  return y;
}

double blockN::Step(double x) {
  const bool stable = stable_ && B == discreteB_ && A == discreteA_;
  if (stable && (X != syncedX_ || Y != syncedY_)) LoadState();
  for (int j = kMaxDegree; j >= 1; --j) {
    X[j] = X[j - 1];
    Y[j] = Y[j - 1];
  }
  double y = stable ? StableStep(x) : DirectStep(x);
  X[0] = x;
  Y[0] = y;
  if (stable) {
    syncedX_ = X;
    syncedY_ = Y;
  }
  return y;
}
