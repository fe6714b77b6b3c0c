#include "simulation/uPartialFractions.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "simulation/uPolynomial.h"

namespace {

using LComplex = std::complex<long double>;

// One pole of the expansion: the roots it stands for (indexes into the root list, in list order).
struct Pole {
  std::vector<int> Members;
  LComplex Value;
  long double Radius = 0;
  bool Real = false;
  int Mirror = -1;    // the pole of the conjugate roots
  bool First = true;  // listed before its mirror
};

LComplex Extended(const complex& z) { return {z.re, z.im}; }

// The spread below which m roots are taken for one pole of multiplicity m, relative to its
// modulus: the rounding of the coefficients splits an m-fold root by about (eps * growth)^(1/m).
bool SpreadIsOnePole(long double radius, LComplex centre, int m) {
  long double limit = m == 1 ? 0 : std::pow(1e-13L, 1.0L / m) * std::abs(centre);
  return radius <= std::max(1e-8L, limit);
}

// Root i and its m - 1 nearest unassigned neighbours, as a candidate pole.
Pole Candidate(const std::vector<LComplex>& roots, const std::vector<int>& open, int i, int m) {
  std::vector<int> near = open;
  std::stable_sort(near.begin(), near.end(), [&](int a, int b) {
    return std::abs(roots[a] - roots[i]) < std::abs(roots[b] - roots[i]);
  });
  near.resize(static_cast<std::size_t>(m));
  std::sort(near.begin(), near.end());
  Pole pole;
  pole.Members = near;
  for (int j : near) pole.Value += roots[j];
  pole.Value /= static_cast<long double>(m);
  for (int j : near) pole.Radius = std::max(pole.Radius, std::abs(roots[j] - pole.Value));
  return pole;
}

// Groups the roots into poles, largest groups first, and pairs the complex poles with their
// mirrors. False when a complex pole has no mirror.
bool GroupPoles(const std::vector<LComplex>& roots, std::vector<Pole>& poles) {
  std::vector<int> open;
  for (int i = 1; i < static_cast<int>(roots.size()); ++i) open.push_back(i);
  while (!open.empty()) {
    bool taken = false;
    for (int m = static_cast<int>(open.size()); m >= 1 && !taken; --m) {
      for (int i : open) {
        Pole pole = Candidate(roots, open, i, m);
        if (!SpreadIsOnePole(pole.Radius, pole.Value, m)) continue;
        for (int j : pole.Members) open.erase(std::find(open.begin(), open.end(), j));
        pole.Real = std::fabs(pole.Value.imag()) <= std::max(1e-8L, pole.Radius);
        if (pole.Real) pole.Value.imag(0);
        poles.push_back(pole);
        taken = true;
        break;
      }
    }
  }
  for (std::size_t a = 0; a < poles.size(); ++a) {
    if (poles[a].Real || poles[a].Mirror >= 0) continue;
    int best = -1;
    for (std::size_t b = 0; b < poles.size(); ++b) {
      const Pole& q = poles[b];
      if (b == a || q.Real || q.Mirror >= 0 || q.Members.size() != poles[a].Members.size() ||
          q.Value.imag() * poles[a].Value.imag() >= 0)
        continue;
      if (best < 0 || std::abs(q.Value - std::conj(poles[a].Value)) <
                          std::abs(poles[best].Value - std::conj(poles[a].Value)))
        best = static_cast<int>(b);
    }
    if (best < 0) return false;
    poles[a].Mirror = best;
    poles[best].Mirror = static_cast<int>(a);
    Pole& first = poles[a].Members[0] < poles[best].Members[0] ? poles[a] : poles[best];
    Pole& second = &first == &poles[a] ? poles[best] : poles[a];
    second.Value = std::conj(first.Value);
    second.First = false;
  }
  return true;
}

// A pole of multiplicity m is a simple root of the (m - 1)-th derivative of the denominator: Newton
// steps on that derivative move the group's mean onto it (the m roots themselves are only known
// to about eps^(1/m)). A step that would leave the group's neighbourhood is not taken.
void RefineMultiplePole(const TransferFunction& w, int degree, Pole& pole) {
  const int m = static_cast<int>(pole.Members.size());
  if (m < 2 || degree < m) return;
  std::vector<long double> derivative;
  for (int k = 0; k + m - 1 <= degree; ++k) {
    long double c = w.Den[k + m - 1];
    for (int f = k + 1; f <= k + m - 1; ++f) c *= f;
    derivative.push_back(c);
  }
  const LComplex start = pole.Value;
  const long double reach = std::max(2 * pole.Radius, 1e-8L);
  LComplex z = start;
  for (int step = 0; step < 20; ++step) {
    LComplex value = 0, slope = 0;
    for (int k = static_cast<int>(derivative.size()) - 1; k >= 0; --k) {
      slope = slope * z + value;
      value = value * z + derivative[k];
    }
    if (slope == LComplex(0)) break;
    const LComplex next = z - value / slope;
    if (!std::isfinite(next.real()) || !std::isfinite(next.imag()) ||
        std::abs(next - start) > reach)
      break;
    const bool done = next == z;
    z = next;
    if (done) break;
  }
  if (pole.Real) z.imag(0);
  pole.Value = z;
}

// The Taylor coefficients 0 ... count - 1 at p of the polynomial c (ascending, degree n).
std::vector<LComplex> TaylorAt(const std::vector<long double>& c, LComplex p, int count) {
  std::vector<LComplex> a(c.begin(), c.end());
  std::vector<LComplex> taylor;
  for (int k = 0; k < count && !a.empty(); ++k) {
    // One synthetic division by (s - p): the remainder is the next coefficient.
    LComplex carry = 0;
    for (int i = static_cast<int>(a.size()) - 1; i >= 0; --i) {
      LComplex next = a[i] + carry * p;
      a[i] = carry;
      carry = next;
    }
    taylor.push_back(carry);
    a.pop_back();
  }
  taylor.resize(static_cast<std::size_t>(count), 0);
  return taylor;
}

// The coefficients of 1/(s - p)^k, k = 1 ... m, of Gain Num(s) / (lead prod (s - p_o)^m_o) at the
// pole `at`: the Taylor coefficients of the numerator over the other poles' factors.
std::vector<LComplex> ResidueAt(const TransferFunction& w, long double lead,
                                const std::vector<Pole>& poles, std::size_t at) {
  const LComplex p = poles[at].Value;
  const int m = static_cast<int>(poles[at].Members.size());
  std::vector<long double> numerator;
  for (int j = 0; j <= std::min<int>(w.NumDegree, kMaxDegree); ++j)
    numerator.push_back(static_cast<long double>(w.Gain) * w.Num[j]);
  std::vector<LComplex> n = TaylorAt(numerator, p, m);
  std::vector<LComplex> h(static_cast<std::size_t>(m), 0);
  h[0] = lead;
  for (std::size_t o = 0; o < poles.size(); ++o) {
    if (o == at) continue;
    const LComplex alpha = p - poles[o].Value;
    for (std::size_t times = 0; times < poles[o].Members.size(); ++times)
      for (int k = m - 1; k >= 0; --k) h[k] = alpha * h[k] + (k > 0 ? h[k - 1] : LComplex(0));
  }
  std::vector<LComplex> g(static_cast<std::size_t>(m));
  for (int k = 0; k < m; ++k) {
    LComplex sum = n[k];
    for (int i = 1; i <= k; ++i) sum -= h[i] * g[k - i];
    g[k] = sum / h[0];
  }
  std::vector<LComplex> coefficients(static_cast<std::size_t>(m));
  for (int k = 1; k <= m; ++k) coefficients[k - 1] = g[m - k];
  return coefficients;
}

bool Usable(const complex& z) { return std::isfinite(z.re) && std::isfinite(z.im) && z.IsFinite(); }

complex ToComplex(LComplex z) {
  return {static_cast<double>(z.real()), static_cast<double>(z.imag())};
}

}  // namespace

bool PartialFractions(PFComplexVector& Roots, PFComplexVector& Residues, std::uint8_t& Count,
                      PFByteVector& IsComplex, PFByteVector& IsRepeated, PFByteVector& Order,
                      const TransferFunction& W) {
  Count = 0;
  PFComplexVector found;
  std::uint8_t n = 0;
  if (!PolyRoots(W.Den, W.DenDegree, found, n)) return false;
  if (n == 0) return true;
  for (int j = 1; j <= kMaxDegree; ++j) {
    Residues[j] = {};
    IsComplex[j] = IsRepeated[j] = Order[j] = 0;
  }
  std::vector<LComplex> roots(1);
  for (int j = 1; j <= n; ++j) roots.push_back(Extended(found[j]));
  std::vector<Pole> poles;
  if (!GroupPoles(roots, poles)) return false;

  int degree = std::min<int>(W.DenDegree, kMaxDegree);
  while (degree > 0 && W.Den[degree] == 0) --degree;
  const long double lead = W.Den[degree];
  for (Pole& pole : poles)
    if (pole.First) RefineMultiplePole(W, degree, pole);
  for (Pole& pole : poles)
    if (!pole.First) pole.Value = std::conj(poles[pole.Mirror].Value);
  for (std::size_t a = 0; a < poles.size(); ++a) {
    const Pole& pole = poles[a];
    if (!pole.First) continue;
    std::vector<LComplex> c = ResidueAt(W, lead, poles, a);
    const bool repeated = pole.Members.size() > 1;
    for (std::size_t k = 0; k < pole.Members.size(); ++k) {
      LComplex coefficient = pole.Real ? LComplex(c[k].real(), 0) : c[k];
      const int j = pole.Members[k];
      Roots[j] = ToComplex(pole.Value);
      Residues[j] = ToComplex(coefficient);
      IsRepeated[j] = repeated;
      if (!Usable(Residues[j])) return false;
      if (pole.Real) {
        Order[j] = static_cast<std::uint8_t>(repeated ? k + 1 : 0);
        continue;
      }
      IsComplex[j] = 1;
      Order[j] = static_cast<std::uint8_t>(2 * k + 1);
      const int jm = poles[pole.Mirror].Members[k];
      Roots[jm] = ToComplex(std::conj(pole.Value));
      Residues[jm] = ToComplex(std::conj(coefficient));
      IsComplex[jm] = 1;
      IsRepeated[jm] = repeated;
      Order[jm] = static_cast<std::uint8_t>(2 * k + 2);
    }
  }
  Count = n;
  return true;
}
