#pragma once
// The spreadsheet of a synthetic plant, as a plant historian exports it, written with a real
// xlsx writer: a time column at one-minute samples over three days, three inputs with steps and
// noise, two outputs, one gap, one outlier and a text column.
//
//   y1 = 2 + 1.5·u1 − 0.7·u2 + noise (a static plant);
//   y2 a first-order response of u1 with gain kGain, time constant kTimeConstant minutes and a
//      dead time of kDeadTime samples (a dynamic plant): y2[t] = a·y2[t−1] + (1 − a)·kGain·
//      u1[t − kDeadTime], a = exp(−1 / kTimeConstant).
// The outlier is one value of u2 (a measurement spike: y1 follows the true u2); the gap is one
// empty cell of u3.

#include <string>

struct TPlantWorkbook {
  static constexpr int kRows = 3 * 1440;       // data rows (one per minute)
  static constexpr int kOutlierRow = 2000;     // 0-based data row of u2's spike
  static constexpr double kOutlier = 9999;     // the spike's value
  static constexpr int kGapRow = 1000;         // 0-based data row of u3's empty cell
  static constexpr double kGain = 0.8;         // y2 per unit of u1
  static constexpr double kTimeConstant = 10;  // minutes
  static constexpr int kDeadTime = 5;          // samples
  static constexpr double kStartDay = 46082;   // 01.03.2026 00:00 in days

  // Writes the workbook to `path`; false when the writer fails.
  static bool Write(const std::string& path);
};
