#pragma once
// The toolkit's settings record TASRdata, its ".tdt" file, and the transfer-function record and
// time table the toolkit's routines share.

#include <array>
#include <cstdint>
#include <string>

#include "core/base/InOutError.h"
#include "simulation/uComplex.h"

// W(s) = Gain Num(s) e^(-Delay s) / Den(s), both polynomials in ascending powers of s.
struct TransferFunction {
  PFVector Den{};
  PFVector Num{};
  std::uint8_t DenDegree = 0;
  std::uint8_t NumDegree = 0;
  double Gain = 0;
  double Delay = 0;  // time units

  bool operator==(const TransferFunction&) const = default;
};

using PFArray = std::array<TransferFunction, 10>;

// A time table of at most 201 entries (T time, Y value). The loop simulations fill entries
// 0 ... Count, the analytic step response entries 1 ... Count.
constexpr int kTableLast = 200;
struct TablPK {
  std::int32_t Count = 0;
  std::array<double, kTableLast + 1> T{};
  std::array<double, kTableLast + 1> Y{};
};

// A file of the settings record that cannot be written or read, or is not a settings record, throws
// EInOutError (core/InOutError.h).

// The settings of one control loop. Its ".tdt" file is the same 544 bytes, little-endian, each
// field at its offset (in the comments); padding bytes travel with the record, and reserved fields
// are kept, written and read but used by nothing.
constexpr std::size_t kASRDataBytes = 544;
struct TASRdata {
  std::array<std::uint8_t, 61> Name{};  // 0: CP1251 text, NUL-terminated
  std::array<std::uint8_t, 3> Padding61{};
  TransferFunction Plant;  // 64 Den, 152 Num, 240/241 degrees, 248 gain, 256 delay
  std::array<std::uint8_t, 6> Padding242{};
  double Ki = 0;  // 264: integral gain
  double Kp = 0;  // 272: proportional gain
  double Kd = 0;  // 280: derivative gain
  double Reserved288 = 0;
  // 296: 1 PI controller, else PID in SimulateLoop; 3 two-position relay with hysteresis, 4
  // three-position relay with dead zone and hysteresis, 5 incremental digital controller in
  // SimulateLoopNonlinear.
  std::uint8_t ControllerKind = 0;
  std::array<std::uint8_t, 7> Padding297{};
  double Reserved304 = 0;
  std::uint8_t Reserved312 = 0;
  std::array<std::uint8_t, 7> Padding313{};
  double Reserved320 = 0;
  double Reserved328 = 0;
  double StartTime = 0;   // 336
  double OutputStep = 0;  // 344: time between the entries of the main tables
  double Setpoint = 0;    // 352
  double Reserved360 = 0;
  PFVector InitialValues{};  // 368: entry 0 is the initial plant output; the rest unused
  std::int32_t Reserved456 = 0;
  std::int32_t PointCount = 0;  // 460
  std::int32_t Reserved464 = 0;
  std::array<std::uint8_t, 4> Padding468{};
  double RelayLowThreshold = 0;   // 472
  double DeadZoneLow = 0;         // 480
  double DeadZoneHigh = 0;        // 488
  double RelayHighThreshold = 0;  // 496
  double RelayLowOutput = 0;      // 504
  double RelayHighOutput = 0;     // 512
  double Q0 = 0;                  // 520: incremental controller coefficients
  double Q1 = 0;                  // 528
  double Q2 = 0;                  // 536

  bool operator==(const TASRdata&) const = default;
};

// The toolkit's one settings record; zero in every field until SetDefaultASRData or LoadASRData.
extern TASRdata ASRData;

// The defaults into ASRData (padding untouched): name "Расчет", plant 2.8 e^(-0.5 s) /
// (1 + 3 s + 5 s^2 + s^3), PI controller Ki 0.1, Kp 0.4 (Kd 1.5), setpoint 1, 20 points 1 apart.
void SetDefaultASRData();
// Writes ASRData as one 544-byte record; ".tdt" is appended unless the name ends with exactly
// ".tdt". Throws EInOutError when the file cannot be written.
void SaveASRData(const std::string& FileName);
// Reads the first 544 bytes of the file of exactly that name into ASRData; nothing happens when
// no such file exists. Throws EInOutError, with ASRData unchanged, when the file cannot be read,
// is shorter than a record or holds a polynomial degree above 10.
void LoadASRData(const std::string& FileName);
