#pragma once
// Polynomial quotient, product and roots of the simulation toolkit (degrees at most 10).

#include <cstdint>

#include "simulation/uComplex.h"

// The effective degree of B: the largest k <= DegB with |B[k]| > 1e-8 (0 when there is none).
int EffectiveDegree(const PFVector& B, std::uint8_t DegB);

// Q := the quotient of A by B (the remainder is dropped), B taken at its effective degree n.
// When DegA < n the quotient is 0 of degree 0. Q may be the same vector as A; its entries above
// DegQ are 0. Degrees above 10 count as 10.
void PolyDivide(const PFVector& A, std::uint8_t DegA, const PFVector& B, std::uint8_t DegB,
                PFVector& Q, std::uint8_t& DegQ);

// C := A * B with B taken at its effective degree n; DegC = DegA + n. False, with C and DegC left
// as they were, when that degree would exceed 10. C may be the same vector as A or B.
bool PolyMultiply(const PFVector& A, std::uint8_t DegA, const PFVector& B, std::uint8_t DegB,
                  PFVector& C, std::uint8_t& DegC);

// The roots of P (degree at most 10) in Roots[1 ... Count].
//   Leading coefficients that are exactly 0 are dropped first. Low-order coefficients that are 0,
//   or negligible against the largest coefficient (2^-46 of it), give roots (0, 0), listed first;
//   the roots do not depend on the polynomial's scale. Then roots come from a bounded
//   two-dimensional search over the upper half plane with deflation (a complex root is followed by
//   its conjugate), with the closed forms for the last one or two; where the search gives up, the
//   rest come from a robust simultaneous iteration on the deflated polynomial. Every root is then
//   polished with Newton steps on the polynomial itself. Returns true when Count equals the degree;
//   false when some roots could not be found (Count then holds the ones that were), or for a
//   non-finite coefficient (Count 0).
bool PolyRoots(const PFVector& P, std::uint8_t Degree, PFComplexVector& Roots, std::uint8_t& Count);
