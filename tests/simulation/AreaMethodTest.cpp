#include "simulation/uAreaMethod.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/FloatCompare.h"

namespace {

// The step response of gain / ((2s + 1)(s + 1)) = gain / (1 + 3s + 2s^2) to a step of the given
// amplitude, in entries 0 ... count - 1, delta apart.
TablPK SecondOrderResponse(int count, double delta, double gain, double amplitude) {
  TablPK table;
  table.Count = count;
  for (int i = 0; i < count; ++i) {
    const double t = i * delta;
    table.T[i] = t;
    table.Y[i] = amplitude * gain * (1 - 2 * std::exp(-t / 2) + std::exp(-t));
  }
  return table;
}

struct Fit {
  PFArray Models{};
  std::uint8_t Count = 0;
  std::array<double, 5> Areas{};
  std::array<double, 6> F{};
  bool Ok = false;
};

Fit FitModels(const TablPK& table, double amplitude) {
  Fit fit;
  fit.Ok = AreaMethodModels(fit.Models, fit.Count, fit.Areas, fit.F, amplitude, table);
  return fit;
}

// The second-order model is recovered from its own response, with an even (200) and an odd (199)
// number of intervals; the first-order model gets the sum of the time constants.
TEST(AreaMethod, RecoversASecondOrderModel) {
  for (int count : {201, 200}) {
    const Fit fit = FitModels(SecondOrderResponse(count, 0.2, 1.5, 2), 2);
    ASSERT_TRUE(fit.Ok);
    ASSERT_EQ(fit.Count, 9);
    EXPECT_FLOAT_AGREE(fit.Areas[0], 3, 1e-5, 0) << count;
    const TransferFunction& first = fit.Models[0];
    EXPECT_EQ(first.DenDegree, 1);
    EXPECT_FLOAT_AGREE(first.Den[1], 3, 1e-5, 0);
    const TransferFunction& second = fit.Models[1];
    ASSERT_EQ(second.DenDegree, 2);
    ASSERT_EQ(second.NumDegree, 0);
    EXPECT_EQ(second.Den[0], 1);
    EXPECT_FLOAT_AGREE(second.Den[1], 3, 1e-5, 0) << count;
    EXPECT_FLOAT_AGREE(second.Den[2], 2, 1e-4, 0) << count;
    EXPECT_EQ(second.Num[0], 1);
    EXPECT_FLOAT_AGREE(second.Gain, 1.5, 1e-8, 0);
    EXPECT_EQ(second.Delay, 0);
    // The higher orders find nothing more: their extra coefficients vanish.
    EXPECT_NEAR(fit.Models[2].Den[3], 0, 1e-3);
    EXPECT_EQ(fit.Models[8].DenDegree, 3);
    EXPECT_EQ(fit.Models[8].NumDegree, 2);
  }
}

TEST(AreaMethod, WritesNothingForUnusableTables) {
  TablPK zero = SecondOrderResponse(50, 0.2, 1, 1);
  zero.Y[49] = 0;
  TablPK one = SecondOrderResponse(1, 0.2, 1, 1);
  for (const TablPK* table : {&zero, &one}) {
    Fit fit;
    fit.Models[0].Gain = 7;
    fit.Areas[0] = 7;
    fit.Count = 7;
    fit.Ok = AreaMethodModels(fit.Models, fit.Count, fit.Areas, fit.F, 1, *table);
    EXPECT_FALSE(fit.Ok);
    EXPECT_EQ(fit.Models[0].Gain, 7);
    EXPECT_EQ(fit.Areas[0], 7);
    EXPECT_EQ(fit.Count, 7);
  }
}

}  // namespace
