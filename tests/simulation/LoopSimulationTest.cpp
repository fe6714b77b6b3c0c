/*
 * Checks the loop simulation against ReferenceLoop, a plain loop made of an extended-direct-form
 * plant, a delay block and either a PID block or one of the relay, dead-zone and incremental laws.
 * ReferenceLoop runs 10002 steps of t = (PointCount·OutputStep + StartTime)/10000 and feeds back
 * the delayed output. It samples y, e and u every OutputStep into the first three tables and every
 * run/200 into the 200 tables. The simulation reads the global ASRData and sets ToolkitStep, so
 * the fixture restores both after each test.
 */
#include "simulation/uLoopSimulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/simulation/ToolkitReferences.h"
#include "tests/support/FloatCompare.h"

namespace {

struct Tables {
  TablPK Y, E, U, Y200, E200, U200;
};

Tables Simulate(bool nonlinear) {
  Tables t;
  (nonlinear ? SimulateLoopNonlinear : SimulateLoop)(t.Y, t.E, t.U, t.Y200, t.E200, t.U200);
  return t;
}

// The loop in its plainest form, with the plant in the extended direct form; the tables' counts
// are PointCount and 200.
Tables ReferenceLoop(const TASRdata& d, bool nonlinear) {
  // The defaults give (20·1 + 0)/10000 = 0.002, the ToolkitStep that DefaultPiLoop expects.
  const double t = (d.PointCount * d.OutputStep + d.StartTime) / 10000;
  ScopedToolkitStep step(t);
  blockN setup;
  setup.Reset();
  for (int j = 0; j <= d.Plant.NumDegree; ++j) setup.Num[j] = d.Plant.Num[j];
  for (int j = 0; j <= d.Plant.DenDegree; ++j) setup.Den[j] = d.Plant.Den[j];
  setup.K = d.Plant.Gain;
  // All past outputs start at the initial value.
  setup.Y.fill(d.InitialValues[0]);
  ExtendedDirectForm plant(setup, t);
  blockT delay;
  delay.Init(d.Plant.Delay, d.InitialValues[0]);
  block2 controller;
  // Kind 1 drops Kd, which makes a PI controller.
  controller.Init(1, 0, 1, 0, d.Ki, d.Kp, d.ControllerKind == 1 ? 0 : d.Kd, 0, 0, 0, 0);

  Tables r;
  r.Y.Count = r.E.Count = r.U.Count = d.PointCount;
  r.Y200.Count = r.E200.Count = r.U200.Count = 200;
  double y = d.InitialValues[0];
  // The relay of kind 3 starts at its high output, as NonlinearControllers checks.
  double u = nonlinear && d.ControllerKind == 3 ? d.RelayHighOutput : 0;
  double e1 = 0, e2 = 0;
  double next1 = d.StartTime, next2 = d.StartTime;
  // The run length over 200; for the defaults 20/200 = 0.1, the first Y200 time.
  const double step2 = d.PointCount * d.OutputStep / 200;
  int m = 0, n = 0;
  // The loop goes one step past 10000·t, so a last sample time that rounding puts slightly later
  // is still reached.
  for (int l = 0; l <= 10001; ++l) {
    // The error uses y from the previous step, so the plant output lags the control by one step.
    const double e = d.Setpoint - y;
    if (!nonlinear) {
      u = controller.Step(e);
    } else if (d.ControllerKind == 3) {
      // Between the thresholds u keeps its last value, which makes a relay with hysteresis.
      if (e < d.RelayLowThreshold) u = d.RelayLowOutput;
      if (e > d.RelayHighThreshold) u = d.RelayHighOutput;
    } else if (d.ControllerKind == 4) {
      if (e < d.RelayLowThreshold) u = d.RelayLowOutput;
      if (e > d.RelayHighThreshold) u = d.RelayHighOutput;
      // The dead zone overrides the relay output with 0.
      if (d.DeadZoneLow < e && e < d.DeadZoneHigh) u = 0;
    } else if (d.ControllerKind == 5) {
      // u changes only at sample times on the OutputStep grid, but e1 and e2 shift on every step.
      if (l * t >= next1) u = u + d.Q0 * e + d.Q1 * e1 + d.Q2 * e2;
      e2 = e1;
      e1 = e;
    }
    // Any other kind, such as 7, leaves u at 0 from the start. The plant output then passes
    // through the delay.
    y = delay.Push(static_cast<double>(plant.Step(u)));
    const double time = l * t;
    // A sample is taken once time reaches next. Entries past 200 are not written, but k and next
    // still advance.
    auto record = [&](TablPK& ty, TablPK& te, TablPK& tu, double& next, double step, int& k) {
      if (time < next) return;
      if (k <= 200) {
        ty.T[k] = te.T[k] = tu.T[k] = next;
        ty.Y[k] = y;
        te.Y[k] = e;
        tu.Y[k] = u;
      }
      next += step;
      ++k;
    };
    record(r.Y, r.E, r.U, next1, d.OutputStep, m);
    record(r.Y200, r.E200, r.U200, next2, step2, n);
  }
  return r;
}

void ExpectSameTable(const TablPK& ours, const TablPK& reference, const char* name) {
  ASSERT_EQ(ours.Count, reference.Count) << name;
  // Entry 0, the start time, is compared too, and the times must agree exactly.
  for (int i = 0; i <= ours.Count; ++i) {
    EXPECT_EQ(ours.T[i], reference.T[i]) << name << " " << i;
    EXPECT_FLOAT_AGREE(ours.Y[i], reference.Y[i], 1e-9, 1e-9) << name << " " << i;
  }
}

void ExpectSameTables(const Tables& ours, const Tables& reference) {
  ExpectSameTable(ours.Y, reference.Y, "Y");
  ExpectSameTable(ours.E, reference.E, "E");
  ExpectSameTable(ours.U, reference.U, "U");
  ExpectSameTable(ours.Y200, reference.Y200, "Y200");
  ExpectSameTable(ours.E200, reference.E200, "E200");
  ExpectSameTable(ours.U200, reference.U200, "U200");
}

class LoopSimulation : public ::testing::Test {
 protected:
  void SetUp() override { SetDefaultASRData(); }
  void TearDown() override {
    ASRData = savedRecord_;
    ToolkitStep = savedStep_;
  }
  // Saved at construction, before SetUp installs the defaults.
  TASRdata savedRecord_ = ASRData;
  double savedStep_ = ToolkitStep;
};

TEST_F(LoopSimulation, DefaultPiLoop) {
  const Tables t = Simulate(false);
  EXPECT_EQ(ToolkitStep, 0.002);
  ASSERT_EQ(t.Y.Count, 20);
  for (int i = 0; i <= 20; ++i) EXPECT_EQ(t.Y.T[i], i);
  ASSERT_EQ(t.Y200.Count, 200);
  EXPECT_FLOAT_AGREE(t.Y200.T[1], 0.1, 1e-15, 0);
  EXPECT_FLOAT_AGREE(t.Y200.T[200], 20, 1e-13, 0);
  // The first step: no output yet (the delay holds the initial 0), the error is the setpoint and
  // the controller gives Kp + Ki T.
  EXPECT_EQ(t.Y.Y[0], 0);
  EXPECT_EQ(t.E.Y[0], 1);
  EXPECT_FLOAT_AGREE(t.U.Y[0], 0.4 + 0.1 * 0.002, 1e-14, 0);
  ExpectSameTables(t, ReferenceLoop(ASRData, false));
}

TEST_F(LoopSimulation, ControllerKinds) {
  // In the default PI kind Kd has no effect, so 99 and 1.5 must give the same run.
  ASRData.Kd = 99;
  const Tables pi = Simulate(false);
  ASRData.Kd = 1.5;
  const Tables pi2 = Simulate(false);
  for (int i = 0; i <= 200; ++i) EXPECT_EQ(pi.Y200.Y[i], pi2.Y200.Y[i]);  // Kd ignored

  // Kind 2 uses Kd, and a nonzero start with no delay takes the reference down other paths.
  ASRData.ControllerKind = 2;
  ASRData.InitialValues[0] = 0.3;
  ASRData.Plant.Delay = 0;
  ExpectSameTables(Simulate(false), ReferenceLoop(ASRData, false));
}

TEST_F(LoopSimulation, NonlinearControllers) {
  ASRData.ControllerKind = 3;
  Tables relay = Simulate(true);
  EXPECT_EQ(relay.U.Y[0], 10);
  ExpectSameTables(relay, ReferenceLoop(ASRData, true));
  // It switches to -10 only where the error has fallen below -2.
  bool low = false;
  // low records whether the previous sample was already at −10, so only the switching samples are
  // checked.
  for (int i = 0; i <= relay.E200.Count; ++i) {
    if (relay.U200.Y[i] == -10 && !low) {
      EXPECT_LT(relay.E200.Y[i], -2) << i;
    }
    low = relay.U200.Y[i] == -10;
  }

  for (std::uint8_t kind : {4, 5, 7}) {
    ASRData.ControllerKind = kind;
    ASRData.Setpoint = 3;
    ExpectSameTables(Simulate(true), ReferenceLoop(ASRData, true));
  }
  ASRData.ControllerKind = 7;
  // Kind 7 has no law in the reference, so its output stays 0.
  EXPECT_EQ(Simulate(true).U200.Y[200], 0);
}

TEST_F(LoopSimulation, EmptyAndLongRuns) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    int points;
    double outputStep, start;
  } empty[] = {{0, 1, 0},    {-5, 1, 0},   {20, 0, 0},  {20, -1, 0},
               {20, nan, 0}, {20, 1, -20}, {20, 1, nan}};
  // Each case has a non-positive or NaN count or step, or a negative or NaN start. The counts
  // preset to 5 must be reset to 0, and ToolkitStep must stay at 7.
  for (const auto& c : empty) {
    ASRData.PointCount = c.points;
    ASRData.OutputStep = c.outputStep;
    ASRData.StartTime = c.start;
    ToolkitStep = 7;
    Tables t;
    t.Y.Count = t.U200.Count = 5;
    SimulateLoop(t.Y, t.E, t.U, t.Y200, t.E200, t.U200);
    EXPECT_EQ(t.Y.Count, 0);
    EXPECT_EQ(t.U200.Count, 0);
    EXPECT_EQ(ToolkitStep, 7);
  }

  // More points than a table holds: the tables stop at entry 200, which is their Count.
  ASRData.PointCount = 500;
  ASRData.OutputStep = 0.5;
  ASRData.StartTime = 0;
  const Tables t = Simulate(false);
  EXPECT_EQ(t.Y.Count, 200);
  // 500·0.5 gives a run of 250, but Y stops at entry 200, at time 200·0.5 = 100.
  EXPECT_EQ(t.Y.T[200], 100);
  EXPECT_EQ(t.Y200.Count, 200);
}

}  // namespace
