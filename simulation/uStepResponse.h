#pragma once
// The analytic step response of a transfer function: its Laplace image, the response on a time
// grid from the partial-fraction expansion, and the response written as a formula.

#include <cstdint>
#include <string>

#include "simulation/uASRData.h"

// The image of the response of W to a step of the given amplitude: W / s times the amplitude,
// with Gain 1 and W's delay. With initial values (Initial[k] the k-th derivative of the output at
// t = 0) the numerator, of W's denominator degree, also carries sum_{m >= i} Den[m] Initial[m - i]
// at s^i for i >= 1. False, with Image unchanged, when W's denominator degree is 10 (the image
// would exceed degree 10).
bool StepImage(const PFVector& Initial, bool WithInitial, TransferFunction& Image, double Amplitude,
               const TransferFunction& W);

// The response at Points times Start, Start + Step, ... into entries 1 ... Points (at most 200):
// 0 before the delay, then the sum of the expansion's terms at tau = t - Delay. A pole p of
// multiplicity m contributes R_k tau^(k-1) / (k-1)! e^(p tau) for each coefficient (the flags and
// orders of PartialFractions); a conjugate pair contributes twice the real part through its first
// root. Terms whose coefficient is not finite are left out. Points 0, or a Step that is not
// positive, give an empty table; a non-finite Delay counts as 0.
void StepResponseTable(const PFComplexVector& Roots, const PFComplexVector& Residues,
                       std::uint8_t Count, const PFByteVector& IsComplex,
                       const PFByteVector& IsRepeated, const PFByteVector& Order, double Delay,
                       double Start, double Step, std::uint8_t Points, TablPK& Table);

// The same response as text, "y(t) =" followed by its terms; numbers with 4 decimals padded to 8
// characters, the argument "t" or "(t-delay)" (an integral delay without decimals padded to 4
// characters, any other with its decimals).
void StepResponseFormula(std::string& Text, const PFComplexVector& Roots,
                         const PFComplexVector& Residues, std::uint8_t Count,
                         const PFByteVector& IsComplex, const PFByteVector& IsRepeated,
                         double Delay, const PFByteVector& Order);

// StepImage, PartialFractions of the image, then the table and the formula with W's delay. False,
// with an empty table (Count 0) and an empty text, when the image cannot be formed or its
// expansion cannot be found (PartialFractions).
bool StepResponse(const PFVector& Initial, bool WithInitial, std::uint8_t Points, TablPK& Table,
                  std::string& Text, double Amplitude, double Start, double Step,
                  const TransferFunction& W);
