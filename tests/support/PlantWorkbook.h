#pragma once
// The spreadsheet of a synthetic plant, as a plant historian exports it, written with a real
// xlsx writer: a time column at one-minute samples, three inputs with steps and noise, two
// outputs, one gap, one outlier and a text column; optionally more measurements after those.
//
//   y1 = 2 + 1.5·u1 − 0.7·u2 + noise (a static plant);
//   y2 a first-order response of u1 with gain kGain, time constant kTimeConstant minutes and a
//      dead time of kDeadTime samples (a dynamic plant): y2[t] = a·y2[t−1] + (1 − a)·kGain·
//      u1[t − kDeadTime], a = exp(−1 / kTimeConstant).
// The outlier is one value of u2 (a measurement spike: y1 follows the true u2); the gap is one
// empty cell of u3. The columns of the plant are the same whatever the size: the extra
// measurements come from generators of their own.

#include <string>

struct TPlantWorkbook {
  static constexpr int kRows = 3 * 1440;       // data rows (one per minute) of the default size
  static constexpr int kOutlierRow = 2000;     // 0-based data row of u2's spike
  static constexpr double kOutlier = 9999;     // the spike's value
  static constexpr int kGapRow = 1000;         // 0-based data row of u3's empty cell
  static constexpr double kGain = 0.8;         // y2 per unit of u1
  static constexpr double kTimeConstant = 10;  // minutes
  static constexpr int kDeadTime = 5;          // samples
  static constexpr double kStartDay = 46082;   // 01.03.2026 00:00 in days
  static constexpr int kPlantColumns = 7;      // Время, u1, u2, u3, y1, y2, Режим

  struct TSize {
    int Rows = kRows;  // above kOutlierRow
    // Measurements after the text column, titled "p1", "p2", ...: levels held for random runs,
    // with noise.
    int ExtraColumns = 0;
    // Rows go to the file as they are written (the writer's constant-memory mode, its strings
    // inline in the sheet), as a large export needs; otherwise the sheet is kept whole and
    // written at the end, its strings shared.
    bool Streamed = false;
  };

  // Writes the workbook to `path`; false when the writer fails.
  static bool Write(const std::string& path) { return Write(path, TSize{}); }
  static bool Write(const std::string& path, const TSize& size);
};
