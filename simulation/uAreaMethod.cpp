/*
 * Fits nine rational transfer-function models to a step response table by area integrals. The
 * response is divided by its last value to give h. The weighted areas of 1 - h give Areas, a
 * recursion turns them into the series F, and Model finds each model's numerator and denominator
 * coefficients from F. Every model gets the gain steady / Amplitude and no delay.
 */
#include "simulation/uAreaMethod.h"

#include <algorithm>
#include <vector>

namespace {

// The integral of (1 - h[i]) (-i delta)^n over entries 0 ... last, divided by n!.
double Area(const std::vector<double>& h, double delta, int n) {
  // Simpson's rule needs an even number of intervals. An odd count leaves the last interval to the
  // trapezoid rule: with last = 5, Simpson covers 0 ... 4 and the trapezoid 4 ... 5.
  const int last = static_cast<int>(h.size()) - 1;
  auto g = [&](int i) { return (1 - h[i]) * (n == 0 ? 1.0 : PowerInt(n, -i * delta)); };
  const int even = last - last % 2;  // Simpson's rule over entries 0 ... even
  double odd = 0, inner = 0;
  for (int i = 1; i < even; i += 2) odd += g(i);
  for (int i = 2; i < even; i += 2) inner += g(i);
  double area = even > 0 ? (g(0) + 4 * odd + 2 * inner + g(even)) * delta / 3 : 0;
  if (even < last) area += (g(last - 1) + g(last)) * delta / 2;
  return area / FactorialInt(n);
}

// The model with numerator order q and denominator order r from the series F.
TransferFunction Model(int q, int r, const std::array<double, 6>& F, double gain) {
  double b[3] = {1, 0, 0};
  // Den[i] is the sum of b[h] F[i - h] for h up to min(i, q). Example, q = 1 and r = 2: b1 = -F3 /
  // F2, Den1 = F1 + b1, Den2 = F2 + b1 F1.
  if (q == 1) b[1] = -F[r + 1] / F[r];
  if (q == 2) {
    b[2] = (F[r + 1] * F[r + 1] - F[r] * F[r + 2]) / (F[r] * F[r] - F[r - 1] * F[r + 1]);
    b[1] = (-F[r + 1] - b[2] * F[r - 1]) / F[r];
  }
  TransferFunction w;
  w.Den[0] = 1;
  for (int i = 1; i <= r; ++i) {
    double a = 0;
    for (int h = 0; h <= std::min(i, q); ++h) a += b[h] * F[i - h];
    w.Den[i] = a;
  }
  for (int h = 0; h <= q; ++h) w.Num[h] = b[h];
  w.DenDegree = static_cast<std::uint8_t>(r);
  w.NumDegree = static_cast<std::uint8_t>(q);
  w.Gain = gain;
  w.Delay = 0;
  return w;
}

}  // namespace

bool AreaMethodModels(PFArray& Models, std::uint8_t& ModelCount, std::array<double, 5>& Areas,
                      std::array<double, 6>& F, double Amplitude, const TablPK& Table) {
  const int entries = std::min<int>(Table.Count, kTableLast + 1);
  // Returns false, with the outputs untouched, for fewer than two entries or a final value of 0.
  // The gap between the first two times serves as the step for every entry.
  if (entries < 2) return false;
  const int last = entries - 1;
  const double steady = Table.Y[last];
  if (steady == 0) return false;
  const double delta = Table.T[1] - Table.T[0];
  std::vector<double> h(static_cast<std::size_t>(entries));
  for (int i = 0; i <= last; ++i) h[i] = Table.Y[i] / steady;

  for (int n = 0; n <= 4; ++n) Areas[n] = Area(h, delta, n);
  F[0] = 1;
  F[1] = Areas[0];
  // F[m] = Areas[m - 1] + the sum of Areas[k] F[m - 1 - k]. For example, F[2] = Areas[1] +
  // Areas[0]^2.
  for (int m = 2; m <= 5; ++m) {
    double f = Areas[m - 1];
    for (int k = 0; k <= m - 2; ++k) f += Areas[k] * F[m - 1 - k];
    F[m] = f;
  }
  // Pairs of (numerator order, denominator order). The largest index any pair reads is 5, through
  // r + 2 for q = 2, r + 1 for q = 1 and i = r for q = 0.
  const int shapes[9][2] = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {1, 2}, {1, 3}, {1, 4}, {2, 3}};
  for (int k = 0; k < 9; ++k) Models[k] = Model(shapes[k][0], shapes[k][1], F, steady / Amplitude);
  ModelCount = 9;
  return true;
}
