#pragma once
// Discrete transfer-function blocks of the simulation toolkit. Continuous transfer functions are
// discretised by the backward difference s = (1 - z^-1) / T with T = ToolkitStep.

#include <cstdint>
#include <random>
#include <vector>

#include "simulation/uComplex.h"

// The sampling step T shared by all blocks (time units), 1.0 at program start; the loop
// simulations set it before they discretise their blocks.
extern double ToolkitStep;

// A second-order section (the loop's controller): the difference equation
// y(k) = B0 x(k) + B1 x(k-1) + B2 x(k-2) + A1 y(k-1) + A2 y(k-2).
struct block2 {
  double X1 = 0;  // x(k-1)
  double Y1 = 0;  // y(k-1)
  double X2 = 0;  // x(k-2)
  double Y2 = 0;  // y(k-2)
  double B0 = 0, B1 = 0, B2 = 0;
  double A1 = 0, A2 = 0;
  double K = 0;  // static gain of the continuous transfer function

  // Coefficients for W(s) = a (g s^2 + f s + e) / (d s^2 + c s + b) at T = ToolkitStep.
  void Discretize(double a, double b, double c, double d, double e, double f, double g);
  void SetState(double x1, double y1, double x2, double y2);
  // K := a e / b (2.1e9 when b is zero), then Discretize and SetState.
  void Init(double a, double b, double c, double d, double e, double f, double g, double x1,
            double y1, double x2, double y2);
  double Step(double x);
};

// A transfer function W(s) = K Num(s) / Den(s) of order up to 10 (the loop's plant); all 11 entries
// of Num and Den take part.
//
// B and A are the discrete numerator and denominator (A[0] = 1) of the backward-difference
// discretisation, A(z^-1) y = B(z^-1) x; X[j] and Y[j] are the input and output j steps before the
// latest (X[0], Y[0] the latest). Step computes the same discrete transfer function in a
// numerically stable form: the direct form with these coefficients loses all accuracy once the
// poles crowd near z = 1 (a sixth-order plant at a small step), so Step keeps the scaled backward
// differences of output and input, (1 - z^-1)^l y / T^l, and solves Den for the highest one each
// step. The state follows the histories: when X or Y are changed from outside between steps, it
// is rebuilt from them. When B or A are changed from outside, or Discretize did nothing, Step uses
// the direct form with B and A as they stand.
struct blockN {
  PFVector B{};
  PFVector A{};
  PFVector Den{};
  PFVector Num{};
  PFVector X{};
  PFVector Y{};
  double K = 0;

  // All six vectors 0 and K 1.
  void Reset();
  // B and A from K, Num, Den and T = ToolkitStep; nothing when T = 0 or sum Den[l] / T^l = 0.
  void Discretize();
  // Shifts both histories by one step and returns the new output for input x.
  double Step(double x);

 private:
  void LoadState();
  double StableStep(double x);
  double DirectStep(double x) const;

  // The stable form, valid while B and A are those Discretize computed (discreteB_, discreteA_).
  bool stable_ = false;
  long double step_ = 0;
  int denDegree_ = 0;
  int numDegree_ = 0;
  long double den_[kMaxDegree + 1] = {};
  long double num_[kMaxDegree + 1] = {};  // K Num
  long double lead_ = 0;                  // sum Den[l] T^(n - l)
  long double outputDifferences_[kMaxDegree] = {};
  long double inputDifferences_[kMaxDegree] = {};
  PFVector discreteB_{};
  PFVector discreteA_{};
  PFVector syncedX_{};
  PFVector syncedY_{};
};

// A transport delay of Steps * Decim samples through a ring buffer of at most 1000 slots, each
// slot standing for Decim samples. The block owns its buffer: whenever Steps >= 2 it holds 1000
// slots (slot i, 1-based, at Buffer[i - 1]).
struct blockT {
  double Tau = 0;            // the delay (time units)
  std::int32_t Steps = 0;    // slots in use, at most 1000
  std::int32_t Pos = 0;      // current slot, 1-based
  std::int32_t Decim = 0;    // samples per slot
  std::int32_t Counter = 0;  // samples spent on the current slot
  std::vector<double> Buffer;

  // A negative or non-finite tau counts as 0. Steps := round(tau / T + 0.5) (ties to even) up to
  // 1000; longer delays are decimated. A buffer is allocated (zeros) if Steps >= 2 and there was
  // none; its contents are kept otherwise.
  void SetDelay(double tau);
  // SetDelay, then every slot := initial.
  void Init(double tau, double initial);
  // Frees the buffer; the block then passes its input through (Steps 0) until the next SetDelay.
  void Done();
  void Reinit(double tau, double initial);
  // The input delayed (unchanged when Steps <= 1).
  double Push(double x);
};

// A noise source: uniform values in [-Amplitude / 5, Amplitude / 5).
struct blockWave {
  double Amplitude = 0;
  double Spare = 0;  // stored by Init, read by nothing

  // Stores both and seeds the generator from the clock.
  void Init(double amplitude, double spare);
  double Next();

 private:
  std::mt19937_64 generator_;
};
