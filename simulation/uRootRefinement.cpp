/*
 * Finds and refines polynomial roots in long double. RobustRoots runs the Aberth-Ehrlich iteration
 * from starting circles that the Newton polygon gives, drops estimates with a large backward
 * error, and either pairs mirrored estimates or keeps real ones. PolishRoot and PolishRoots take
 * Newton steps only while a merit falls. PolishRoots divides out the roots polished before each
 * one, so list order matters. Every acceptance test uses the backward error |p(z)| / sum
 * |p_k||z|^k from Evaluate.
 */
#include "simulation/uRootRefinement.h"

#include <cfloat>
#include <cmath>
#include <numbers>

namespace detail {

namespace {

constexpr long double kEpsilon = LDBL_EPSILON;
constexpr int kMaxAberthIterations = 500;
constexpr int kMaxNewtonSteps = 100;
constexpr long double kRobustBackwardError = 1e-10L;
constexpr long double kPolishedBackwardError = 1e-8L;
constexpr double kRealAxisBand = 1e-8;

int Degree(const LPolynomial& p) { return static_cast<int>(p.size()) - 1; }

// p(z), p'(z) and the scale sum |p_k| |z|^k that bounds the rounding error of the evaluation.
struct Evaluation {
  LComplex Value;
  LComplex Derivative;
  long double Scale = 0;
};

// Horner's rule carries value and derivative together: the derivative is updated from the value
// before the value advances. Scale runs the same recurrence on absolute values.
Evaluation Evaluate(const LPolynomial& p, LComplex z) {
  Evaluation e;
  int n = Degree(p);
  e.Value = p[n];
  e.Scale = std::fabs(p[n]);
  long double az = std::abs(z);
  for (int k = n - 1; k >= 0; --k) {
    e.Derivative = e.Derivative * z + e.Value;
    e.Value = e.Value * z + p[k];
    e.Scale = e.Scale * az + std::fabs(p[k]);
  }
  return e;
}

long double BackwardError(const LPolynomial& p, LComplex z) {
  Evaluation e = Evaluate(p, z);
  // Scale is 0 only when every weighted term vanishes, e.g. z = 0 with p_0 = 0; the plain modulus
  // is used then.
  return e.Scale > 0 ? std::abs(e.Value) / e.Scale : std::abs(e.Value);
}

bool IsFiniteValue(LComplex z) { return std::isfinite(z.real()) && std::isfinite(z.imag()); }

// Starting points on circles whose radii the Newton polygon gives: the upper convex hull of the
// points (k, log |p_k|); an edge from k to l stands for l - k roots of modulus about
// (|p_k| / |p_l|)^(1 / (l - k)). Each circle's points are turned off the real axis.
std::vector<LComplex> AberthStart(const LPolynomial& p) {
  const int n = Degree(p);
  std::vector<int> hull;
  for (int k = 0; k <= n; ++k) {
    if (p[k] == 0) continue;
    const long double y = std::log(std::fabs(p[k]));
    while (hull.size() >= 2) {
      const int a = hull[hull.size() - 2], b = hull.back();
      const long double ya = std::log(std::fabs(p[a])), yb = std::log(std::fabs(p[b]));
      // b lies on or below the chord from a to k: not on the upper hull.
      if ((yb - ya) * (k - a) <= (y - ya) * (b - a))
        hull.pop_back();
      else
        break;
    }
    hull.push_back(k);
  }
  std::vector<LComplex> z;
  const long double twoPi = 2 * std::numbers::pi_v<long double>;
  for (std::size_t e = 0; e + 1 < hull.size(); ++e) {
    const int a = hull[e], b = hull[e + 1];
    // For p = 1 + 4s^2 (p_1 = 0 is skipped), the hull is {0, 2} and the radius is (1/4)^(1/2) =
    // 0.5, giving two starts at angles 0.4 and pi + 0.4.
    long double radius = std::pow(std::fabs(p[a] / p[b]), 1.0L / (b - a));
    if (!(radius > 0) || !std::isfinite(radius)) radius = 1;
    for (int j = 0; j < b - a; ++j)
      z.push_back(std::polar(radius, twoPi * j / (b - a) + twoPi * e / n + 0.4L));
  }
  while (static_cast<int>(z.size()) < n) z.push_back(std::polar(1.0L, 0.4L + z.size()));
  return z;
}

std::vector<LComplex> AberthIterate(const LPolynomial& p) {
  std::vector<LComplex> z = AberthStart(p);
  const std::size_t n = z.size();
  std::vector<bool> done(n, false);
  for (int iteration = 0; iteration < kMaxAberthIterations; ++iteration) {
    bool moved = false;
    for (std::size_t k = 0; k < n; ++k) {
      if (done[k]) continue;
      Evaluation e = Evaluate(p, z[k]);
      // An estimate whose residual is within 8 eps of the rounding bound is frozen, but it still
      // repels the others through z.
      if (std::abs(e.Value) <= 8 * kEpsilon * e.Scale) {
        done[k] = true;
        continue;
      }
      LComplex ratio = e.Value / e.Derivative;
      LComplex repulsion = 0;
      for (std::size_t j = 0; j < n; ++j)
        if (j != k) repulsion += 1.0L / (z[k] - z[j]);
      // The Newton ratio divided by 1 - ratio * sum 1/(z_k - z_j) is the Aberth correction, which
      // pushes each estimate away from the others.
      LComplex correction = ratio / (1.0L - ratio * repulsion);
      if (!IsFiniteValue(correction)) {
        done[k] = true;
        continue;
      }
      z[k] -= correction;
      moved = true;
      if (std::abs(correction) <= kEpsilon * std::abs(z[k])) done[k] = true;
    }
    if (!moved) break;
  }
  return z;
}

complex ToComplex(LComplex z) {
  return {static_cast<double>(z.real()), static_cast<double>(z.imag())};
}

}  // namespace

std::vector<FoundRoot> RobustRoots(const LPolynomial& p) {
  std::vector<LComplex> z = AberthIterate(p);
  const std::size_t n = z.size();
  std::vector<bool> used(n, false);
  for (std::size_t k = 0; k < n; ++k)
    used[k] = !IsFiniteValue(z[k]) || BackwardError(p, z[k]) > kRobustBackwardError;

  // A conjugate pair: two roots mirrored across the real axis to well within their distance from
  // it. (Close real roots can come out with small imaginary parts of either sign that mirror
  // nothing.)
  std::vector<std::size_t> partner(n, n);
  for (std::size_t k = 0; k < n; ++k) {
    if (used[k] || z[k].imag() <= kRealAxisBand) continue;
    std::size_t best = n;
    for (std::size_t j = 0; j < n; ++j) {
      if (used[j] || partner[j] != n || z[j].imag() >= -kRealAxisBand) continue;
      if (best == n || std::abs(z[j] - std::conj(z[k])) < std::abs(z[best] - std::conj(z[k])))
        best = j;
    }
    // The nearest lower estimate must lie within a tenth of the upper one's imaginary part of its
    // mirror: 1 + 2i pairs with 1 - 1.9i (distance 0.1, limit 0.2).
    if (best != n && std::abs(z[best] - std::conj(z[k])) <= 0.1L * z[k].imag()) {
      partner[k] = best;
      partner[best] = k;
    }
  }

  std::vector<FoundRoot> roots;
  for (std::size_t k = 0; k < n; ++k) {
    if (used[k]) continue;
    used[k] = true;
    if (partner[k] != n) {
      used[partner[k]] = true;
      const LComplex upper = z[k].imag() > 0 ? z[k] : z[partner[k]];
      const LComplex lower = z[k].imag() > 0 ? z[partner[k]] : z[k];
      // Averaging the upper root with the lower one's mirror yields one entry above the axis; the
      // caller lists its conjugate.
      roots.push_back({ToComplex((upper + std::conj(lower)) / 2.0L), true});
    } else if (std::fabs(z[k].imag()) <= kRealAxisBand ||
               BackwardError(p, z[k].real()) <= kRobustBackwardError) {
      roots.push_back({{static_cast<double>(z[k].real()), 0}, false});
    }
  }
  return roots;
}

namespace {

// |p(z)| with the roots polished so far divided out, and the Newton step on that quotient.
struct DeflatedStep {
  long double Merit = 0;
  LComplex Step;
};

DeflatedStep Deflated(const LPolynomial& p, LComplex z, const std::vector<LComplex>& polished) {
  Evaluation e = Evaluate(p, z);
  DeflatedStep d;
  long double divisor = 1;
  LComplex poles = 0;
  for (LComplex r : polished) {
    divisor *= std::abs(z - r);
    poles += 1.0L / (z - r);
  }
  d.Merit = std::abs(e.Value) / divisor;
  // Newton on p / prod(z - r): its logarithmic derivative p'/p - sum 1/(z - r) gives this step,
  // and Merit divides |p| by the same product.
  d.Step = e.Value / (e.Derivative - e.Value * poles);
  return d;
}

LComplex PolishOne(const LPolynomial& p, LComplex z, const std::vector<LComplex>& polished) {
  DeflatedStep current = Deflated(p, z, polished);
  for (int step = 0; step < kMaxNewtonSteps && current.Merit > 0; ++step) {
    if (!IsFiniteValue(current.Step)) break;
    LComplex next = z - current.Step;
    DeflatedStep trial = Deflated(p, next, polished);
    // A NaN merit also fails this comparison and ends the iteration.
    if (!(trial.Merit < current.Merit)) break;
    bool negligible = std::abs(current.Step) <= kEpsilon * std::abs(next);
    z = next;
    current = trial;
    if (negligible) break;
  }
  return z;
}

}  // namespace

bool PolishRoot(const LPolynomial& p, complex& z) {
  const LComplex polished = PolishOne(p, {z.re, z.im}, {});
  z = ToComplex(polished);
  return IsFiniteValue(polished) && BackwardError(p, polished) <= kRobustBackwardError;
}

void PolishRoots(const LPolynomial& p, std::vector<FoundRoot>& roots) {
  std::vector<LComplex> polished;
  for (FoundRoot& root : roots) {
    LComplex z = PolishOne(p, {root.Value.re, root.Value.im}, polished);
    // A root that came in exactly real stays on the axis; other unpaired roots keep their polished
    // imaginary part.
    if (!root.Pair) z.imag(root.Value.im == 0 ? 0 : z.imag());
    root.Value = ToComplex(z);
    polished.push_back(z);
    // Adding the conjugate too keeps later estimates away from both members of the pair.
    if (root.Pair) polished.push_back(std::conj(z));
  }
  std::vector<FoundRoot> kept;
  for (const FoundRoot& root : roots) {
    LComplex z{root.Value.re, root.Value.im};
    if (IsFiniteValue(z) && BackwardError(p, z) <= kPolishedBackwardError) kept.push_back(root);
  }
  roots = kept;
}

}  // namespace detail
