#pragma once
// The single-input, single-output dynamic model. It holds the process twice: as the difference
// equation on samples taken every SampleTime minutes,
//   y[i] = sum_{k=0..OrderX} b_k x[i-k] - sum_{k=1..OrderY} a_k y[i-k] (+ y0),
// and as the transfer function W(s) = K * N(s) / D(s) with a dead time, from which the difference
// equation is recomputed after the transfer function was edited.
//
// Fields are public and keep their declared types (double or extended); the project files store
// and read them field by field. Nothing here trusts that the arrays have the lengths the orders
// give: a model never reads outside its arrays or the series it is given.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/models/classModel.h"

// Indexes of the dynamic model's metric vector (Evaluate fills exactly kDynamicMetricCount).
enum TDynamicMetric : int {
  dmDetermination = 0,          // Sxy^2 / (Syy * Smm)
  dmDeterminationAdjusted = 1,  // 1 - (N - 1)(1 - R2) / (N - OrderX - OrderY - 2)
  dmRootMeanSquareError = 2,    // sqrt(sum e^2 / N)
  dmMeanAbsoluteError = 3,      // sum |e| / N
  dmMaxAbsoluteError = 4,       // the largest |e|
};
constexpr int kDynamicMetricCount = 5;

// The extended sum of a run's non-empty values in point order and their number (what
// MeanOfValues divides).
struct TRunTotal {
  long double Sum = 0;
  std::size_t Count = 0;
};

class TDynamicModel : public TProcessModel {
 public:
  // InputCount and OutputCount 1, every other field 0, empty or false.
  TDynamicModel();

  // The free run of the difference equation on the first input x (h = max(OrderX, OrderY)): the
  // first h points are (X_i, 0), then point i is (X_i, the recursion on x and on the values
  // already computed, summed in extended precision and stored as a double).
  // None when: there is no first input or it has no points, an order is negative, or CoefX or CoefY
  // is shorter than its order + 1. With fewer points than h, every point is a starting point.
  std::unique_ptr<TStatisticSeries> Simulate(const ArrayOfStatSeries& inputs) const override;
  // As Simulate, but the first h points take their Y from `actual`, and a computed value that is
  // infinite or beyond the double range is stored as 0 (a NaN stays NaN) and the run goes on. The
  // recursion always reads the new series' own values. Also none when `actual` differs in length
  // from the first input.
  std::unique_ptr<TStatisticSeries> SimulateFromOutput(const ArrayOfStatSeries& inputs,
                                                       const TStatisticSeries& actual) const;
  // The points of SimulateFromOutput written into `run` (the memory it has reused, so that a
  // kept array takes no new memory); false, with `run` untouched, where that gives none. With
  // `total`, also the sum MeanOfValues makes of the run's values and their number, summed as the
  // run goes.
  bool SimulateFromOutputInto(const ArrayOfStatSeries& inputs, const TStatisticSeries& actual,
                              std::vector<TSeriesPoint>& run, TRunTotal* total = nullptr) const;
  // SimulateFromOutput, the statistics of the output and of `actual`, then the five metrics of
  // TDynamicMetric over the N points of `actual` (e = y - m formed in double, sums in extended,
  // gaps not skipped). A metric whose divisor is exactly 0 is NotComputable, and so is the
  // adjusted value of a NotComputable R2. Without an output, no series and every metric
  // NotComputable. From 65536 points on, the error sums run on a second thread; messages stay on
  // the caller's thread.
  std::unique_ptr<TStatisticSeries> Evaluate(const ArrayOfStatSeries& inputs,
                                             TStatisticSeries& actual,
                                             arrayOfExtended& metrics) const override;

  // "y[i]=0.5*x[i] + 0.25*x[i-1]-0.8*y[i-1]": b_0, then every b_k and -a_k as FormatSignedTerm
  // with its "*x[i-k]" or "*y[i-k]", then y0 when HasFreeTerm. Terms beyond the arrays are left
  // out (b_0 beyond them reads 0).
  std::string GetDifferenceEquation() const;
  // numerator := "K*(" (or "K*(-" when the top numerator element is negative), the terms
  // "|c|*s^n" from the top order down, each followed by " + " or " - " as the next lower element
  // is positive or negative, the constant term, ")"; zero elements add no term. denominator := the
  // same without gain and parentheses, led by "-" when its top element is negative. Elements
  // beyond the arrays read as 0. True when no denominator element is negative.
  bool GetTransferFunction(std::string& numerator, std::string& denominator) const;

  std::int32_t OrderX = 0;           // order of the input part; also of the numerator
  std::int32_t OrderY = 0;           // order of the output part; also of the denominator
  std::int32_t IntegratorOrder = 0;  // integrators the identification imposed; never copied
  arrayOfExtended Numerator;         // N(s) in ascending powers of s, OrderX + 1 elements
  arrayOfExtended Denominator;       // D(s) in ascending powers of s, OrderY + 1 elements
  arrayOfExtended CoefX;             // b_0 ... b_OrderX
  arrayOfExtended CoefY;             // a_0 ... a_OrderY; a_0 enters no computation
  long double Gain = 0;              // K
  long double DeadTime = 0;          // minutes; shown and stored only
  long double EquationFreeTerm = 0;  // y0; 0 without free term
  long double Offset = 0;            // static offset of the transfer-function form; never copied
  double R2 = 0;                     // stored by the identification
  double R2Adjusted = 0;             // stored by the identification
  bool HasFreeTerm = false;          // the difference equation has y0
  double SampleTime = 0;             // sampling step, minutes
  std::string InputName;
  std::string OutputName;
};

// dest := source for Name, the orders, the four coefficient arrays (with the source arrays'
// lengths), Gain, DeadTime, SampleTime, InputName, OutputName, R2, R2Adjusted, HasFreeTerm and
// EquationFreeTerm. InputCount, OutputCount, IntegratorOrder and Offset keep dest's values.
void CopyDynamicModel(TDynamicModel& dest, const TDynamicModel& source);

// Recomputes CoefX (OrderX + 1 elements), CoefY (OrderY + 1, a_0 = 1) and EquationFreeTerm =
// (1 + sum a_k) * Offset from Gain, Numerator, Denominator, Offset and SampleTime by the
// backward difference s -> (1 - 1/z) / SampleTime; HasFreeTerm is not changed. Changes nothing
// when SampleTime or the sum B = sum Denominator[k] / SampleTime^k is exactly 0, when an order is
// negative, or when Numerator or Denominator is shorter than its order + 1.
void TransferFunctionToDifferenceEquation(TDynamicModel& model);
