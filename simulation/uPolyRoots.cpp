// PolyRoots: zero roots, the bounded two-dimensional search with deflation and the closed forms,
// then the robust completion and the polishing of uRootRefinement.

#include <algorithm>
#include <cmath>

#include "simulation/uPolynomial.h"
#include "simulation/uRootRefinement.h"

namespace {

using detail::FoundRoot;

// A point is a root when the squared modulus of the monic deflated polynomial there is below this.
constexpr double kResidualLimit = 6e-9;
// The search's bounds: shrink steps of one box, residual evaluations of one search and depth of
// its nested boxes. A search that reaches one of them gives up.
constexpr int kMaxShrinkSteps = 200;
constexpr long kMaxResidualEvaluations = 20000;
constexpr int kMaxSearchDepth = 40;

// One search for one root of the current deflated polynomial.
class RootSearchState {
 public:
  RootSearchState(const PFVector& a, int degree) : degree_(degree) {
    for (int k = 0; k <= degree; ++k) monic_[k] = a[k] / a[degree];
  }

  // |P(re + j im)|^2 of the monic copy in plain complex arithmetic (no infinity band), by Horner.
  double RootResidual(double re, double im) {
    ++evaluations_;
    double sr = monic_[degree_];
    double si = 0;
    for (int k = degree_ - 1; k >= 0; --k) {
      double r = sr * re - si * im + monic_[k];
      si = sr * im + si * re;
      sr = r;
    }
    return sr * sr + si * si;
  }

  bool GaveUp() const { return evaluations_ >= kMaxResidualEvaluations; }

  bool Found = false;
  complex Root;

 private:
  PFVector monic_{};
  int degree_;
  long evaluations_ = 0;
};

struct Box {
  double ReLo, ReHi, ImLo, ImHi;
};

// Shrinks the box by dropping, each step, the part beyond the probe with the largest residual,
// until it is 2e-8 wide; returns its centre.
complex Shrink(RootSearchState& s, const Box& box) {
  double p = box.ReLo, q = box.ReHi, u = box.ImLo, w = box.ImHi;
  for (int step = 0; (q - p) / 2 > 1e-8 && step < kMaxShrinkSteps && !s.GaveUp(); ++step) {
    double r1 = 0.6 * p + 0.4 * q, r2 = 0.4 * p + 0.6 * q;
    double i1 = 0.6 * u + 0.4 * w, i2 = 0.4 * u + 0.6 * w;
    const double residual[4] = {s.RootResidual(r2, i2), s.RootResidual(r1, i2),
                                s.RootResidual(r1, i1), s.RootResidual(r2, i1)};
    int e = 0;
    for (int k = 1; k < 4; ++k)
      if (residual[k] > residual[e]) e = k;
    if (e == 0 || e == 3)
      q = r2;
    else
      p = r1;
    if (e == 0 || e == 1)
      w = i2;
    else
      u = i1;
  }
  return {(p + q) / 2, (u + w) / 2};
}

// The search over a box: shrink; a centre below the residual limit is the root (a later one
// replaces an earlier); otherwise, unless a root was found elsewhere, search the quarters of the
// box split at the centre.
void RootSearch(RootSearchState& s, Box box, int depth) {
  for (; depth <= kMaxSearchDepth && !s.GaveUp(); ++depth) {
    complex c = Shrink(s, box);
    if (s.RootResidual(c.re, c.im) < kResidualLimit) {
      s.Root = c;
      s.Found = true;
      return;
    }
    if (s.Found) return;
    RootSearch(s, {c.re, box.ReHi, c.im, box.ImHi}, depth + 1);
    RootSearch(s, {box.ReLo, c.re, c.im, box.ImHi}, depth + 1);
    RootSearch(s, {box.ReLo, c.re, box.ImLo, c.im}, depth + 1);
    box = {c.re, box.ReHi, box.ImLo, c.im};
  }
}

// A low-order coefficient stands for a root 0 when it is 0 or negligible against the largest
// coefficient: within the rounding that computing the others leaves. The test is relative, so that
// the roots do not depend on the polynomial's scale (a slow plant's small coefficients are no
// zero roots).
constexpr double kNegligibleCoefficient = 0x1p-46;

bool IsZeroRootCoefficient(double c, double largest) {
  return c == 0 || std::fabs(c) <= kNegligibleCoefficient * largest;
}

detail::LPolynomial Extended(const PFVector& a, int degree) {
  return detail::LPolynomial(a.begin(), a.begin() + degree + 1);
}

void AddQuadraticRoots(const PFVector& a, std::vector<FoundRoot>& roots) {
  double d = a[1] * a[1] - 4 * a[0] * a[2];
  if (d > 0) {
    roots.push_back({{(std::sqrt(d) - a[1]) / (2 * a[2]), 0}, false});
    roots.push_back({{(-a[1] - std::sqrt(d)) / (2 * a[2]), 0}, false});
  } else {
    roots.push_back({{-a[1] / (2 * a[2]), std::sqrt(-d) / (2 * a[2])}, true});
  }
}

// Search, deflation and closed forms on a (degree >= 1, a[0] no zero root). Returns the degree
// left when the search gave up (0 when every root was found); a then holds the deflated rest.
int SearchAndDeflate(PFVector& a, int degree, std::vector<FoundRoot>& roots) {
  double r = 0;
  for (int k = 0; k <= degree; ++k) r = std::max(r, std::fabs(a[k]));
  const Box box{-2 * r - 1e-7, 2 * r + 1e-7, 0, 2 * r + 1e-7};
  while (degree >= 3) {
    RootSearchState s(a, degree);
    RootSearch(s, box, 0);
    if (!s.Found || !(s.RootResidual(s.Root.re, s.Root.im) < kResidualLimit)) return degree;
    // The search's point is only as good as the residual limit: refined first, so that a real
    // root is not taken for a complex pair and the deflation stays accurate; a point that is no
    // root at all (the polynomial merely small there) ends the search.
    complex z = s.Root;
    if (!detail::PolishRoot(Extended(a, degree), z)) return degree;
    PFVector divisor{};
    std::uint8_t divisorDegree = 1;
    bool pair = std::fabs(z.im) > 1e-8;
    if (pair) {
      divisor[0] = z.re * z.re + z.im * z.im;
      divisor[1] = -2 * z.re;
      divisor[2] = 1;
      divisorDegree = 2;
    } else {
      divisor[0] = -z.re;
      divisor[1] = 1;
    }
    roots.push_back({z, pair});
    std::uint8_t quotientDegree = 0;
    PolyDivide(a, static_cast<std::uint8_t>(degree), divisor, divisorDegree, a, quotientDegree);
    degree = quotientDegree;
  }
  if (degree == 1) roots.push_back({{-a[0] / a[1], 0}, false});
  if (degree == 2) AddQuadraticRoots(a, roots);
  return 0;
}

}  // namespace

bool PolyRoots(const PFVector& P, std::uint8_t Degree, PFComplexVector& Roots,
               std::uint8_t& Count) {
  Roots = {};
  Count = 0;
  int degree = std::min<int>(Degree, kMaxDegree);
  for (int k = 0; k <= degree; ++k)
    if (!std::isfinite(P[k])) return false;
  while (degree > 0 && P[degree] == 0) --degree;

  double largest = 0;
  for (int k = 0; k <= degree; ++k) largest = std::max(largest, std::fabs(P[k]));
  int zeros = 0;
  while (zeros < degree && IsZeroRootCoefficient(P[zeros], largest)) ++zeros;
  Count = static_cast<std::uint8_t>(zeros);  // roots (0, 0), already in place
  PFVector a{};
  for (int k = zeros; k <= degree; ++k) a[k - zeros] = P[k];
  degree -= zeros;
  if (degree == 0) return true;
  const detail::LPolynomial original = Extended(a, degree);

  std::vector<FoundRoot> roots;
  int left = SearchAndDeflate(a, degree, roots);
  if (left > 0) {
    std::vector<FoundRoot> rest = detail::RobustRoots(Extended(a, left));
    roots.insert(roots.end(), rest.begin(), rest.end());
  }
  detail::PolishRoots(original, roots);

  for (const FoundRoot& root : roots) {
    if (Count + (root.Pair ? 2 : 1) > kMaxDegree) break;
    Roots[++Count] = root.Value;
    if (root.Pair) Roots[++Count] = {root.Value.re, -root.Value.im};
  }
  return Count == zeros + degree;
}
