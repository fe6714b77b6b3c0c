/*
 * Builds the synthetic plant workbook deterministically: one fixed-seed engine feeds Steps for the
 * three inputs and then the output noise, the outputs are computed from the clean inputs, and only
 * then is the spike placed and the sheet written row by row with the gap left blank. Because Steps
 * and Write draw from the same engine in turn, changing the order of the draws changes every
 * value.
 */
#include "tests/ui/scenario/PlantWorkbook.h"

#include <xlsxwriter.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// Levels held for random runs of 60 to 240 minutes, with measurement noise.
std::vector<double> Steps(std::mt19937_64& rng, double low, double high, double noise) {
  std::uniform_real_distribution<double> level(low, high);
  std::uniform_int_distribution<int> hold(60, 240);
  std::normal_distribution<double> e(0, noise);
  std::vector<double> values;
  // The inner loop stops at kRows, so the last run is cut short and the vector ends with exactly
  // kRows values.
  while (values.size() < TPlantWorkbook::kRows) {
    const double v = level(rng);
    for (int k = hold(rng); k > 0 && values.size() < TPlantWorkbook::kRows; --k)
      values.push_back(v + e(rng));
  }
  return values;
}

}  // namespace

bool TPlantWorkbook::Write(const std::string& path) {
  // A fixed seed gives the same workbook on every run.
  std::mt19937_64 rng(20261216);
  const std::vector<double> u1 = Steps(rng, 40, 60, 0.2);
  std::vector<double> u2 = Steps(rng, 10, 30, 0.2);
  const std::vector<double> u3 = Steps(rng, 0, 5, 0.05);
  std::normal_distribution<double> e(0, 0.05);
  std::vector<double> y1(kRows);
  std::vector<double> y2(kRows);
  // With kTimeConstant 10, a = exp(−0.1) ≈ 0.905.
  const double a = std::exp(-1.0 / kTimeConstant);
  for (int t = 0; t < kRows; ++t) {
    const auto i = static_cast<std::size_t>(t);
    y1[i] = 2 + 1.5 * u1[i] - 0.7 * u2[i] + e(rng);
    // At t = 0 the output starts at its steady state for u1[0], so there is no start-up transient.
    const double past = t > 0 ? y2[i - 1] : kGain * u1[0];
    // The index is clamped at 0: at t = 3, max(0, −2) = 0, so the first kDeadTime samples see
    // u1[0].
    const double delayed = u1[static_cast<std::size_t>(std::max(0, t - kDeadTime))];
    y2[i] = a * past + (1 - a) * kGain * delayed;
  }
  // The spike goes in after y1 is computed, so y1 follows the true u2.
  u2[kOutlierRow] = kOutlier;

  lxw_workbook* book = workbook_new(path.c_str());
  if (book == nullptr) return false;
  lxw_worksheet* sheet = workbook_add_worksheet(book, "Выгрузка");
  lxw_format* stamp = workbook_add_format(book);
  format_set_num_format(stamp, "dd.mm.yyyy hh:mm:ss");
  const char* names[] = {"Время", "u1", "u2", "u3", "y1", "y2", "Режим"};
  for (lxw_col_t c = 0; c < 7; ++c) worksheet_write_string(sheet, 0, c, names[c], nullptr);
  for (int t = 0; t < kRows; ++t) {
    const auto row = static_cast<lxw_row_t>(t + 1);
    const auto i = static_cast<std::size_t>(t);
    // One day is 1440 minutes: t = 60 gives kStartDay + 0.0417, one hour after the start.
    worksheet_write_number(sheet, row, 0, kStartDay + t / 1440.0, stamp);
    // Values are rounded to three decimals: 41.23456 becomes 41.235.
    worksheet_write_number(sheet, row, 1, std::round(u1[i] * 1000) / 1000, nullptr);
    worksheet_write_number(sheet, row, 2, std::round(u2[i] * 1000) / 1000, nullptr);
    if (t != kGapRow)
      worksheet_write_number(sheet, row, 3, std::round(u3[i] * 1000) / 1000, nullptr);
    worksheet_write_number(sheet, row, 4, std::round(y1[i] * 1000) / 1000, nullptr);
    worksheet_write_number(sheet, row, 5, std::round(y2[i] * 1000) / 1000, nullptr);
    // Within each 720-minute block, minutes 0–599 are "авто" and 600–719 are "ручной".
    worksheet_write_string(sheet, row, 6, t % 720 < 600 ? "авто" : "ручной", nullptr);
  }
  return workbook_close(book) == LXW_NO_ERROR;
}
