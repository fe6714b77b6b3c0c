/*
 * Draws the plant's series from one generator with a fixed seed, in a fixed order of inputs and
 * noise, so a given size yields the same values on every run. It then writes them with
 * libxlsxwriter as one sheet: a header row, then one row per minute.
 */
#include "tests/support/PlantWorkbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// `rows` levels held for random runs of 60 to 240 minutes, with measurement noise.
std::vector<double> Steps(std::mt19937_64& rng, int rows, double low, double high, double noise) {
  // Each run draws one level and one hold length, then one noise value per row. The last run is
  // cut at `rows`: holds of 200 and 150 with rows = 300 give 200 rows at the first level and 100
  // at the second.
  std::uniform_real_distribution<double> level(low, high);
  std::uniform_int_distribution<int> hold(60, 240);
  std::normal_distribution<double> e(0, noise);
  std::vector<double> values;
  values.reserve(static_cast<std::size_t>(rows));
  while (values.size() < static_cast<std::size_t>(rows)) {
    const double v = level(rng);
    for (int k = hold(rng); k > 0 && values.size() < static_cast<std::size_t>(rows); --k)
      values.push_back(v + e(rng));
  }
  return values;
}

// Rounds to three decimals, so 12.34567 is written as 12.346.
double Thousandths(double value) { return std::round(value * 1000) / 1000; }

}  // namespace

bool TPlantWorkbook::Write(const std::string& path, const TSize& size) {
  const int rows = size.Rows;
  std::mt19937_64 rng(20261216);
  const std::vector<double> u1 = Steps(rng, rows, 40, 60, 0.2);
  std::vector<double> u2 = Steps(rng, rows, 10, 30, 0.2);
  const std::vector<double> u3 = Steps(rng, rows, 0, 5, 0.05);
  std::normal_distribution<double> e(0, 0.05);
  std::vector<double> y1(static_cast<std::size_t>(rows));
  std::vector<double> y2(static_cast<std::size_t>(rows));
  const double a = std::exp(-1.0 / kTimeConstant);
  for (int t = 0; t < rows; ++t) {
    const auto i = static_cast<std::size_t>(t);
    y1[i] = 2 + 1.5 * u1[i] - 0.7 * u2[i] + e(rng);
    // At t = 0 the past value is the steady state kGain·u1[0], so y2[0] = kGain·u1[0] and the
    // series starts without a transient.
    const double past = t > 0 ? y2[i - 1] : kGain * u1[0];
    // The delayed index clamps at 0, so the first kDeadTime samples all use u1[0].
    const double delayed = u1[static_cast<std::size_t>(std::max(0, t - kDeadTime))];
    y2[i] = a * past + (1 - a) * kGain * delayed;
  }
  // The spike is set only after y1 is computed, so y1 follows the true u2.
  u2[kOutlierRow] = kOutlier;
  std::vector<std::vector<double>> extra;
  for (int c = 0; c < size.ExtraColumns; ++c) {
    // Each extra column seeds its own generator with c + 1, so adding columns leaves the plant's
    // values unchanged.
    std::mt19937_64 own(static_cast<std::uint64_t>(c) + 1);
    extra.push_back(Steps(own, rows, 0, 100, 0.5));
  }

  lxw_workbook_options options{};
  options.constant_memory = size.Streamed ? LXW_TRUE : LXW_FALSE;
  lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
  if (book == nullptr) return false;
  lxw_worksheet* sheet = workbook_add_worksheet(book, "Выгрузка");
  lxw_format* stamp = workbook_add_format(book);
  format_set_num_format(stamp, "dd.mm.yyyy hh:mm:ss");
  const char* names[] = {"Время", "u1", "u2", "u3", "y1", "y2", "Режим"};
  for (lxw_col_t c = 0; c < kPlantColumns; ++c)
    worksheet_write_string(sheet, 0, c, names[c], nullptr);
  for (int c = 0; c < size.ExtraColumns; ++c)
    worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(kPlantColumns + c),
                           ("p" + std::to_string(c + 1)).c_str(), nullptr);
  for (int t = 0; t < rows; ++t) {
    const auto row = static_cast<lxw_row_t>(t + 1);
    const auto i = static_cast<std::size_t>(t);
    // Data row t sits on sheet row t + 1, below the header. Its stamp is t minutes after the start
    // day, at 1/1440 of a day per minute.
    worksheet_write_number(sheet, row, 0, kStartDay + t / 1440.0, stamp);
    worksheet_write_number(sheet, row, 1, Thousandths(u1[i]), nullptr);
    worksheet_write_number(sheet, row, 2, Thousandths(u2[i]), nullptr);
    if (t != kGapRow) worksheet_write_number(sheet, row, 3, Thousandths(u3[i]), nullptr);
    worksheet_write_number(sheet, row, 4, Thousandths(y1[i]), nullptr);
    worksheet_write_number(sheet, row, 5, Thousandths(y2[i]), nullptr);
    // Each 720-minute cycle has 600 rows of the first text, then 120 rows of the second.
    worksheet_write_string(sheet, row, 6, t % 720 < 600 ? "авто" : "ручной", nullptr);
    for (int c = 0; c < size.ExtraColumns; ++c)
      worksheet_write_number(sheet, row, static_cast<lxw_col_t>(kPlantColumns + c),
                             Thousandths(extra[static_cast<std::size_t>(c)][i]), nullptr);
  }
  return workbook_close(book) == LXW_NO_ERROR;
}
