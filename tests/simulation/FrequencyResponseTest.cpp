/*
 * Checks the frequency-response, margin, pole-index and tuning-curve routines against Evaluate, a
 * direct complex evaluation of W(s) = Gain·Num(s)·e^(−Delay·s)/Den(s). Tf takes the denominator,
 * its degree, the numerator, its degree, then optional gain and delay; 1/(s + 1) comes from Tf({1,
 * 1}, 1, {1}, 0). Sweeps put entry i at W = start + (i − 1)·step, either with a fixed real part
 * or, when the flag is false, at s = −m·W + jW. Tables are reused between calls, so each call must
 * rewrite Count.
 */
#include "simulation/uFrequencyResponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "simulation/uTuningCurve.h"
#include "tests/simulation/ToolkitReferences.h"
#include "tests/support/FloatCompare.h"

namespace {

using C = std::complex<double>;

// W(s) by plain complex arithmetic, the reference.
C Evaluate(const TransferFunction& w, C s) {
  C num = 0, den = 0;
  // Horner's scheme from the top coefficient, with Num[j] the coefficient of s^j.
  for (int j = w.NumDegree; j >= 0; --j) num = num * s + w.Num[j];
  for (int j = w.DenDegree; j >= 0; --j) den = den * s + w.Den[j];
  return w.Gain * num * std::exp(-w.Delay * s) / den;
}

TEST(FrequencyResponse, PlantResponses) {
  TablAFH t;
  // At W = 1, 1/(1 + j) = 0.5 − 0.5j, which has modulus √0.5 and phase −45 degrees.
  FrequencyResponse(3, true, t, 0, 1, 1, Tf({1, 1}, 1, {1}, 0));
  ASSERT_EQ(t.Count, 3);
  EXPECT_FLOAT_AGREE(t.W[1], 1, 0, 0);
  EXPECT_FLOAT_AGREE(t.Re[1], 0.5, 1e-15, 0);
  EXPECT_FLOAT_AGREE(t.Im[1], -0.5, 1e-15, 0);
  EXPECT_FLOAT_AGREE(t.Amp[1], std::sqrt(0.5), 1e-15, 0);
  EXPECT_FLOAT_AGREE(t.Phase[1], -45, 1e-14, 0);

  // A pure delay: modulus 1 and a phase falling steadily past -180 without jumps.
  FrequencyResponse(100, true, t, 0, 0.1, 0.1, Tf({1}, 0, {1}, 0, 1, 1));
  for (int i = 1; i <= 100; ++i) {
    EXPECT_FLOAT_AGREE(t.Amp[i], 1, 1e-15, 0);
    EXPECT_FLOAT_AGREE(t.Phase[i], -t.W[i] * 180 / std::numbers::pi, 1e-12, 0) << i;
  }
  // At W = 10 the phase is −10·180/π ≈ −573, so it is unwrapped rather than folded into one turn.
  EXPECT_LT(t.Phase[100], -500);

  // Off the imaginary axis: fixed real part and fixed oscillation index.
  const TransferFunction w = Tf({2, 3, 1}, 2, {1, 0.5}, 1, 2, 0.3);
  FrequencyResponse(5, true, t, -0.4, 0.5, 0.25, w);
  C value = Evaluate(w, {-0.4, 1.25});
  EXPECT_FLOAT_AGREE(t.Re[4], value.real(), 1e-14, 1e-15);
  EXPECT_FLOAT_AGREE(t.Im[4], value.imag(), 1e-14, 1e-15);
  // With the flag false, the fourth argument is the oscillation index m and the point is s = −m·W
  // + jW.
  FrequencyResponse(5, false, t, 0.5, 0.5, 0.25, w);
  value = Evaluate(w, {-0.5 * 1.25, 1.25});
  EXPECT_FLOAT_AGREE(t.Re[4], value.real(), 1e-14, 1e-15);

  // A zero, negative or NaN step leaves the table empty, and a request for 500 points fills at
  // most 200.
  for (double dw : {0.0, -1.0, std::nan("")}) {
    FrequencyResponse(5, true, t, 0, 1, dw, w);
    EXPECT_EQ(t.Count, 0);
  }
  FrequencyResponse(500, true, t, 0, 1, 0.01, w);
  EXPECT_EQ(t.Count, 200);
}

// The loop 2 / (s (s + 1) (s + 2)): gain margin 3, phase margin 32.6 degrees.
TEST(FrequencyResponse, LoopIndicesAndMargins) {
  const TransferFunction plant = Tf({0, 2, 3, 1}, 3, {1}, 0, 2);
  const TransferFunction controller = Tf({1}, 0, {1}, 0);
  TablAFH open, characteristic, closed, sensitivity, effort;
  // The sweep runs from 0.005 in steps of 0.0075 up to 1.4975, past both crossings. Open is L =
  // W·C, closed is L/(1 + L) and sensitivity is 1/(1 + L); here C = 1, so effort's modulus equals
  // the sensitivity's.
  ClosedLoopFrequencyResponse(200, true, open, characteristic, closed, sensitivity, 0, 0.005,
                              0.0075, plant, controller, effort);
  for (int i : {1, 57, 200}) {
    const C s(0, open.W[i]);
    const C l = Evaluate(plant, s) * Evaluate(controller, s);
    EXPECT_FLOAT_AGREE(open.Re[i], l.real(), 1e-13, 1e-15);
    EXPECT_FLOAT_AGREE(closed.Re[i], (l / (1.0 + l)).real(), 1e-12, 1e-14);
    EXPECT_FLOAT_AGREE(sensitivity.Im[i], (1.0 / (1.0 + l)).imag(), 1e-12, 1e-14);
    EXPECT_FLOAT_AGREE(effort.Amp[i], std::abs(1.0 / (1.0 + l)), 1e-12, 1e-14);
    // Gain·Num·e^(−Delay s) + Den of the loop, here 2 + s(s + 1)(s + 2) with no delay.
    const C ch = 2.0 * std::exp(-0.0 * s) + (s * (s + 1.0) * (s + 2.0));
    EXPECT_FLOAT_AGREE(characteristic.Re[i], ch.real(), 1e-13, 1e-14);
  }

  TypeFPK indices;
  std::uint8_t status = 9;
  FrequencyIndices(indices, status, open, closed, sensitivity);
  EXPECT_EQ(status, 0);
  // At the −180 crossing, W = √2, the modulus is 2/(√2·√3·√6) = 1/3; its inverse is the gain
  // margin.
  EXPECT_FLOAT_AGREE(1 / indices.PhaseCrossing, 3, 1e-2, 0);
  EXPECT_FLOAT_AGREE(indices.PhaseAtUnity + 360, 32.6, 0, 0.5);
  EXPECT_GT(indices.PeakB, 1);  // the closed loop's resonance
  EXPECT_GT(indices.PeakFreqB, 0.5);
  EXPECT_LT(indices.PeakFreqB, 1.2);
  // Finer sweeps around the two crossings (at w = sqrt 2 and w = 0.7494).
  TablAFH fine;
  // The range 1.36 to 1.4595 brackets √2. The same table stands for all three inputs, since only
  // the crossings are read.
  FrequencyResponse(200, true, fine, 0, 1.36, 0.0005, plant);
  FrequencyIndices(indices, status, fine, fine, fine);
  EXPECT_FLOAT_AGREE(1 / indices.PhaseCrossing, 3, 5e-4, 0);
  FrequencyResponse(200, true, fine, 0, 0.70, 0.0005, plant);
  FrequencyIndices(indices, status, fine, fine, fine);
  EXPECT_FLOAT_AGREE(indices.PhaseAtUnity + 360, 32.61, 0, 0.04);

  // A response that never crosses gives NaN for both indices; a peak at the last entry and a
  // sweep with a zero step give their statuses.
  TablAFH low;
  // 0.5/(s + 1) over W 0.01 to 0.2 has modulus below 1 and phase far from −180, so neither
  // crossing exists.
  FrequencyResponse(20, true, low, 0, 0.01, 0.01, Tf({1, 1}, 1, {1}, 0, 0.5));
  FrequencyIndices(indices, status, low, low, closed);
  EXPECT_TRUE(std::isnan(indices.PhaseCrossing));
  EXPECT_TRUE(std::isnan(indices.PhaseAtUnity));
  TablAFH rising = low;
  rising.Amp[20] = 9;
  FrequencyIndices(indices, status, low, rising, low);
  // A closed-loop table peaking at its last entry gives 1; when the sensitivity table also peaks
  // there, the status is 2.
  EXPECT_EQ(status, 1);
  FrequencyIndices(indices, status, low, rising, rising);
  EXPECT_EQ(status, 2);
  low.W[2] = low.W[1];
  FrequencyIndices(indices, status, low, rising, rising);
  // Two equal frequencies, that is a zero step, give 3.
  EXPECT_EQ(status, 3);
}

TEST(FrequencyResponse, PoleIndices) {
  TypeKPK k;
  std::uint8_t status = 9;
  // The roots are −1 ± 2j, giving stability degree 1 and oscillation 0.5, the ratio of real to
  // imaginary part.
  OscillationMeasure(k, status, Tf({5, 2, 1}, 2, {1}, 0));
  EXPECT_EQ(status, 0);
  EXPECT_FLOAT_AGREE(k.StabilityDegree, 1, 1e-15, 0);
  EXPECT_FLOAT_AGREE(k.Oscillation, 0.5, 1e-15, 0);
  EXPECT_TRUE(k.Stable);
  // The root +1 gives a negative degree; with no complex pole the oscillation is 1e6, and the
  // system is unstable.
  OscillationMeasure(k, status, Tf({-1, 1}, 1, {1}, 0));
  EXPECT_FLOAT_AGREE(k.StabilityDegree, -1, 1e-15, 0);
  EXPECT_EQ(k.Oscillation, 1e6);
  EXPECT_FALSE(k.Stable);
  // A constant denominator has no poles, which gives status 1.
  OscillationMeasure(k, status, Tf({3}, 0, {1}, 0));
  EXPECT_EQ(status, 1);
  OscillationMeasure(k, status, Tf({1, std::nan(""), 1}, 2, {1}, 0));
  EXPECT_EQ(status, 2);
  // A NaN coefficient gives status 2 and a degree of 1e6.
  EXPECT_EQ(k.StabilityDegree, 1e6);
  OscillationMeasure(k, status, Tf({1, 6, 15, 20, 15, 6, 1}, 6, {1}, 0));  // (s + 1)^6
  EXPECT_EQ(status, 0);
  EXPECT_FLOAT_AGREE(k.StabilityDegree, 1, 1e-2, 0);

  // (s + 0.01)(s + 0.02) ... (s + 0.06) at two scales: six real poles, the slowest at -0.01.
  for (double scale : {1.0, 1e10}) {
    PFVector den{7.2e-10, 1.764e-07, 1.624e-05, 0.000735, 0.0175, 0.21, 1};
    for (double& c : den) c *= scale;
    // Scaling both denominator and gain by 1e10 must leave the slowest pole at −0.01.
    OscillationMeasure(k, status, Tf(den, 6, {7.2e-10 * scale}, 0));
    EXPECT_EQ(status, 0) << scale;
    EXPECT_FLOAT_AGREE(k.StabilityDegree, 0.01, 1e-9, 0) << scale;
    EXPECT_EQ(k.Oscillation, 1e6) << scale;  // no complex pole
    EXPECT_TRUE(k.Stable) << scale;
  }
}

// The tuning curve's parameters put 1 + W C on zero at the line's points.
TEST(FrequencyResponse, TuningCurve) {
  const TransferFunction w = Tf({1, 3, 3, 1}, 3, {1}, 0, 2, 0.5);
  for (double alpha : {0.0, 0.25}) {
    for (bool fixedReal : {true, false}) {
      const double sigma = fixedReal ? -0.1 : 0.2;
      TablD t;
      TuningCurve(fixedReal, 30, t, sigma, alpha, 0, 0.05, w);
      ASSERT_EQ(t.Count, 30);
      EXPECT_EQ(t.W[1], 0);
      for (int i = 1; i <= 30; ++i) {
        // Entry 1, listed at W = 0, is checked at s = 0.01j, where Ki/s stays finite. Later
        // entries lie on the fixed-real line or on s = −σ·W + jW.
        const C s = i == 1 ? C(0, 0.01) : C(fixedReal ? sigma : -sigma * t.W[i], t.W[i]);
        const C c = t.Kp[i] + t.Ki[i] / s + t.Kd[i] * s;
        EXPECT_LE(std::abs(1.0 + Evaluate(w, s) * c), 1e-9)
            << alpha << " " << fixedReal << " " << i;
        if (alpha > 0) {
          // With alpha > 0 the derivative gain is tied to the others as Kd = alpha·Kp²/Ki.
          EXPECT_FLOAT_AGREE(t.Kd[i], alpha * t.Kp[i] * t.Kp[i] / t.Ki[i], 1e-15, 0);
        }
      }
    }
  }
  TablD t;
  TuningCurve(true, 10, t, 0, 0, 0, 0, w);
  EXPECT_EQ(t.Count, 0);
}

}  // namespace
