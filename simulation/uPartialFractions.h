#pragma once
// Poles of a transfer function and the coefficients of its partial-fraction expansion.

#include <cstdint>

#include "simulation/uASRData.h"

// The poles of W (roots of W.Den) in Roots[1 ... Count] and their coefficients in Residues.
//   Poles that agree within a relative tolerance that grows with their number (numerically one
//   pole of multiplicity m; the tolerance is (1e-13)^(1/m), at least 1e-8 absolute) are merged
//   into that pole: each of its m entries holds the pole's value, and entry k (in list order)
//   holds the coefficient of 1/(s - p)^k.
//   IsComplex[j] is 1 for a pole off the real axis. IsRepeated[j] is 1 for a pole of multiplicity
//   m >= 2. Order[j] is, for a repeated real pole, k (1 ... m); for a complex pole, 2k - 1 on the
//   entries of the first pole of a conjugate pair and 2k on its conjugate's (1 and 2 for a simple
//   pair); 0 for a simple real pole. A conjugate's coefficients are the conjugates of its
//   partner's. Entries 1 ... 10 of Residues and the flags are cleared first.
// Returns false, with Count 0, when not every pole was found or a coefficient is not finite; the
// expansion is then not to be used. A W without poles gives Count 0 and true.
bool PartialFractions(PFComplexVector& Roots, PFComplexVector& Residues, std::uint8_t& Count,
                      PFByteVector& IsComplex, PFByteVector& IsRepeated, PFByteVector& Order,
                      const TransferFunction& W);
