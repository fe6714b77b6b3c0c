#pragma once
// The robust completion of PolyRoots: roots of a polynomial where the two-dimensional search gave
// up, and Newton polishing of every root on the undeflated polynomial. Used by PolyRoots only.

#include <complex>
#include <vector>

#include "simulation/uComplex.h"

namespace detail {

using LComplex = std::complex<long double>;

// A polynomial of ascending coefficients, coefficients.size() - 1 its degree (leading one
// non-zero).
using LPolynomial = std::vector<long double>;

// One root as PolyRoots lists it; a pair stands for the root and its conjugate, listed after it.
struct FoundRoot {
  complex Value;
  bool Pair = false;
};

// The roots of p (degree >= 1) by the Aberth-Ehrlich simultaneous iteration in extended precision.
// Roots off the real axis that mirror each other form conjugate pairs; the others are real (their
// real parts, when those are roots to the same accuracy). A root that does not converge to a
// backward error of 1e-10 is left out.
std::vector<FoundRoot> RobustRoots(const LPolynomial& p);

// Newton steps on p from z, each taken only while it lowers |p|: the search's point refined before
// it is used to deflate. True when z ends as a root to a backward error of 1e-10 (the search's
// own test, an absolute residual, also passes where p is merely small).
bool PolishRoot(const LPolynomial& p, complex& z);

// Newton steps on p for every root, in list order, each with the roots polished before it divided
// out implicitly (so that two estimates cannot settle on the same simple root); a step is taken
// only while it lowers that quotient's modulus. A pair's second root is the conjugate of its
// first. Then roots whose backward error on p stays above 1e-8 are dropped (a pair as a whole).
void PolishRoots(const LPolynomial& p, std::vector<FoundRoot>& roots);

}  // namespace detail
