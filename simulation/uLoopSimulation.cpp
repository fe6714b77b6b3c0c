/*
 * Runs the loop in discrete time. RunLoop sets ToolkitStep from ASRData and builds the plant and
 * delay blocks. It requests the control law only afterwards, so a law that discretises its own
 * block sees the new step. Each of the 10002 steps forms the error from the previous output,
 * applies the law, passes the result through plant and delay, and offers the values to two
 * recorders: one every OutputStep and one at 200 intervals. The two public entry points differ
 * only in the law they supply.
 */
#include "simulation/uLoopSimulation.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "simulation/uBlocks.h"

namespace {

constexpr int kLastStep = 10001;

struct LoopTables {
  TablPK& Y;
  TablPK& E;
  TablPK& U;
  TablPK& Y200;
  TablPK& E200;
  TablPK& U200;
};

// Entries recorded into three tables at scheduled times.
class Recorder {
 public:
  Recorder(TablPK& y, TablPK& e, TablPK& u, double start, double step)
      : y_(y), e_(e), u_(u), next_(start), step_(step) {}

  bool Due(double t) const { return t >= next_; }

  // Each call records at most one entry and advances the schedule by one step, so when OutputStep
  // is shorter than T the stored scheduled times lag behind the simulation time.
  void Record(double t, double y, double e, double u) {
    if (!Due(t)) return;
    // Writing stops once index kTableLast is filled, but the schedule keeps advancing.
    if (written_ <= kTableLast) {
      Put(y_, y);
      Put(e_, e);
      Put(u_, u);
      ++written_;
    }
    next_ += step_;
  }

  void Finish() const {
    // written_ counts entries from index 0, so the last index written is written_ - 1.
    int count = std::max(written_ - 1, 0);
    y_.Count = e_.Count = u_.Count = count;
  }

 private:
  void Put(TablPK& table, double value) const {
    table.T[written_] = next_;
    table.Y[written_] = value;
  }

  TablPK& y_;
  TablPK& e_;
  TablPK& u_;
  double next_;
  double step_;
  int written_ = 0;
};

void ClearTables(const LoopTables& t) {
  for (TablPK* table : {&t.Y, &t.E, &t.U, &t.Y200, &t.E200, &t.U200}) table->Count = 0;
}

// The controller output for the error e; `main` tells whether the main tables record at this step.
using ControlLaw = std::function<double(double e, bool main)>;

// The common set-up, the 10002 steps and the recording; `makeLaw` is called once the step is set.
void RunLoop(const LoopTables& tables, const std::function<ControlLaw()>& makeLaw) {
  const TASRdata& d = ASRData;
  ClearTables(tables);
  if (d.PointCount <= 0 || !(d.OutputStep > 0)) return;
  const double span = d.PointCount * d.OutputStep;
  // Example: PointCount 100, OutputStep 0.5 and StartTime 0 give span 50 and T = 0.005, and step
  // 10001 reaches t = 50.005.
  const double t = (span + d.StartTime) / 10000;
  if (!(t > 0) || !std::isfinite(t)) return;
  ToolkitStep = t;

  blockN plant;
  plant.Reset();
  plant.K = d.Plant.Gain;
  for (int j = 0; j <= std::min<int>(d.Plant.NumDegree, kMaxDegree); ++j)
    plant.Num[j] = d.Plant.Num[j];
  for (int j = 0; j <= std::min<int>(d.Plant.DenDegree, kMaxDegree); ++j)
    plant.Den[j] = d.Plant.Den[j];
  plant.X.fill(0);
  // The plant's output history starts at the initial value and its input history at 0, before
  // Discretize loads the stable state from them.
  plant.Y.fill(d.InitialValues[0]);
  plant.Discretize();

  blockT delay;
  // Every delay slot starts at the initial value, so the delayed output begins there.
  delay.Init(d.Plant.Delay, d.InitialValues[0]);
  Recorder main(tables.Y, tables.E, tables.U, d.StartTime, d.OutputStep);
  Recorder fine(tables.Y200, tables.E200, tables.U200, d.StartTime, span / 200);
  const ControlLaw law = makeLaw();

  double y = d.InitialValues[0];
  for (int l = 0; l <= kLastStep; ++l) {
    // The error uses the output of the previous step, so the controller never needs the current
    // step's output.
    const double e = d.Setpoint - y;
    // Due is asked before Record, so the law learns whether this step is a recording instant of
    // the main tables.
    const double u = law(e, main.Due(l * t));
    y = delay.Push(plant.Step(u));
    main.Record(l * t, y, e, u);
    fine.Record(l * t, y, e, u);
  }
  main.Finish();
  fine.Finish();
}

}  // namespace

void SimulateLoop(TablPK& Y, TablPK& E, TablPK& U, TablPK& Y200, TablPK& E200, TablPK& U200) {
  RunLoop({Y, E, U, Y200, E200, U200}, [] {
    const TASRdata& d = ASRData;
    block2 controller;
    // With numerator Kd s^2 + Kp s + Ki over s, zeroing Kd for kind 1 leaves a PI controller. K
    // becomes the marker because b = 0.
    controller.Init(1, 0, 1, 0, d.Ki, d.Kp, d.ControllerKind == 1 ? 0 : d.Kd, 0, 0, 0, 0);
    // The mutable lambda owns its copy of the controller, which carries the histories between
    // calls.
    return ControlLaw([controller](double e, bool) mutable { return controller.Step(e); });
  });
}

void SimulateLoopNonlinear(TablPK& Y, TablPK& E, TablPK& U, TablPK& Y200, TablPK& E200,
                           TablPK& U200) {
  RunLoop({Y, E, U, Y200, E200, U200}, [] {
    const TASRdata& d = ASRData;
    // The relay kinds start at the high output. Between the thresholds u keeps its last value,
    // which gives the hysteresis.
    double u = d.ControllerKind == 3 ? d.RelayHighOutput : 0;
    double e1 = 0, e2 = 0;
    return ControlLaw([u, e1, e2](double e, bool main) mutable {
      const TASRdata& d = ASRData;
      switch (d.ControllerKind) {
        case 3:
          if (e < d.RelayLowThreshold) u = d.RelayLowOutput;
          if (e > d.RelayHighThreshold) u = d.RelayHighOutput;
          break;
        case 4:
          if (e < d.RelayLowThreshold) u = d.RelayLowOutput;
          if (e > d.RelayHighThreshold) u = d.RelayHighOutput;
          // The dead zone is tested last, so inside its band it overrides the relay output.
          if (d.DeadZoneLow < e && e < d.DeadZoneHigh) u = 0;
          break;
        case 5:
          // u changes only at main recording instants, yet e1 and e2 shift on every step, so they
          // hold the errors one and two simulation steps back.
          if (main) u += d.Q0 * e + d.Q1 * e1 + d.Q2 * e2;
          e2 = e1;
          e1 = e;
          break;
        default:
          break;
      }
      return u;
    });
  });
}
