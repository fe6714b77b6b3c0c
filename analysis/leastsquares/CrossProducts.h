#pragma once
// The sums of products over the observations on which the normal equations of every fit rest,
// and the linear combinations that evaluate a fitted model.
//
// Each sum is accumulated in double from 0 over the observations in ascending order, one product
// at a time (no fused multiply-add, no other precision), exactly as a plain loop would. The work
// is vectorised across sums and split across threads by sums, never within one, so the results
// do not depend on the machine or on the thread count.

#include <cstddef>
#include <span>
#include <vector>

// One variable of the sums: its values at observations 0 .. N - 1.
struct TRegressor {
  const double* Values = nullptr;  // nullptr: the constant 1 (the free term's regressor)
  // When set, the variable is (value - Mean) * Scale, computed in double for each observation.
  bool Standardised = false;
  double Mean = 0;
  double Scale = 1;
};

// S[a * p + b] = sum over c = 0 .. rowCount - 1 of v_a(c) * v_b(c), for a, b < p =
// regressors.size() (symmetric: the product is commutative). `threads` 0 uses the machine's cores
// when the work is big enough.
std::vector<double> CrossProductSums(std::span<const TRegressor> regressors, std::size_t rowCount,
                                     int threads = 0);

// out[c] = (((0 + v_1(c) * k_1) + v_2(c) * k_2) + ...) for c = 0 .. rowCount - 1, the terms in the
// order of the regressors.
void LinearCombination(std::span<const TRegressor> regressors, std::span<const double> coefficients,
                       std::size_t rowCount, double* out, int threads = 0);
