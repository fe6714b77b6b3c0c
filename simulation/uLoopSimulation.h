#pragma once
// Time-domain simulations of the control loop that ASRData describes: setpoint, controller, plant
// (ASRData.Plant without its delay) and the plant's transport delay, 10002 steps of
// T = (PointCount * OutputStep + StartTime) / 10000, which both simulations set as ToolkitStep.
//
// Y, E and U receive output, error and controller output every OutputStep from StartTime; Y200,
// E200 and U200 the same at 200 intervals over PointCount * OutputStep. The times stored are the
// scheduled ones. A table's Count is the last index written (at most 200); all six are empty
// (Count 0) when PointCount <= 0, OutputStep is not positive or T is not.

#include "simulation/uASRData.h"

// PI (ControllerKind 1) or PID (any other kind) controller Ki/s + Kp + Kd s.
void SimulateLoop(TablPK& Y, TablPK& E, TablPK& U, TablPK& Y200, TablPK& E200, TablPK& U200);
// Kind 3: two-position relay with hysteresis; 4: three-position relay with dead zone and
// hysteresis; 5: incremental digital controller updated at the instants of Y, E and U; any other
// kind keeps the controller output at 0.
void SimulateLoopNonlinear(TablPK& Y, TablPK& E, TablPK& U, TablPK& Y200, TablPK& E200,
                           TablPK& U200);
