#include "simulation/uTuningCurve.h"

#include <algorithm>
#include <cmath>

#include "simulation/uFrequencyResponse.h"

namespace {

// Values whose magnitude is below 1e-30 become 1e-30 with their sign (-1e-30 for 0), so that
// they can divide.
double AwayFromZero(double x) {
  if (std::fabs(x) >= 1e-30) return x;
  return x > 0 ? 1e-30 : -1e-30;
}

double Sign(double x) { return x > 0 ? 1 : x < 0 ? -1 : 0; }

struct Gains {
  double Ki = 0;
  double Kp = 0;
};

// Kp s + Ki = -s D / (N E).
Gains PiGains(const complex& s, const complex& ne, const complex& d) {
  complex sd, l;
  sd.Mul(s, d);
  l.Divide(sd, ne);
  Gains g;
  g.Kp = -l.im / s.im;
  g.Ki = -s.re * g.Kp - l.re;
  return g;
}

// The PID law with Kd = alpha Kp^2 / Ki: with Kp = D0 + F Ki from the imaginary parts, the real
// parts give a quadratic in Ki.
Gains PidGains(const complex& s, const complex& ne, const complex& d, double alpha) {
  complex h, l, o, s2;
  h.Mul(s, d);
  l.Mul(ne, s);
  const complex& g = ne;
  s2.Mul(s, s);
  o.Mul(ne, s2);
  o.Scale(alpha);
  const double reO = AwayFromZero(o.re), imO = AwayFromZero(o.im);
  const double rho = imO / reO;
  const double p1 = h.im - h.re * rho;
  const double p2 = AwayFromZero(l.im - l.re * rho);
  const double p3 = g.im - g.re * rho;
  const double d0 = -p1 / p2;
  const double f = -p3 / p2;
  const double a = AwayFromZero(reO * f * f + l.re * f + g.re);
  const double b = 2 * reO * d0 * f + l.re * d0 + h.re;
  const double c = reO * d0 * d0;
  const double disc = b * b - 4 * c * a;
  Gains k;
  k.Ki = disc <= 0 ? -b / (2 * a) : (Sign(a) * std::sqrt(disc) - b) / (2 * a);
  k.Kp = f * k.Ki + d0;
  return k;
}

}  // namespace

void TuningCurve(bool FixedReal, std::uint8_t Points, TablD& Table, double sigma, double alpha,
                 double w0, double dw, const TransferFunction& W) {
  const int points = dw > 0 && std::isfinite(dw) ? std::min<int>(Points, kTableLast) : 0;
  for (int i = 1; i <= points; ++i) {
    const double w = w0 + (i - 1) * dw;
    const complex s = std::fabs(w) <= 1e-8 ? complex{0, dw / 5} : LinePoint(FixedReal, sigma, w);
    complex ne, d;
    TransferFunctionParts(W, s, ne, d);
    const Gains k = alpha < 1e-8 ? PiGains(s, ne, d) : PidGains(s, ne, d, alpha);
    Table.W[i] = w;
    Table.Ki[i] = k.Ki;
    Table.Kp[i] = k.Kp;
    Table.Kd[i] = k.Ki == 0 ? 0 : alpha * k.Kp * k.Kp / k.Ki;
  }
  Table.Count = points;
}
