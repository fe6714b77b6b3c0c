// The linear regression of the least-squares table on certified regression data sets (Longley's
// employment data, Wampler's fifth-degree polynomials), scored by the digits its coefficients
// share with the certified values. The floors are the digits that the Gauss-Jordan inversion
// without any choice of pivot reached on these ill-conditioned normal equations: the solver may
// gain digits, never lose them.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/leastsquares/uApprox.h"
#include "core/expression/UnitStringExpression.h"
#include "tests/analysis/leastsquares/ApproxTableSupport.h"
#include "tests/support/FloatCompare.h"
#include "tests/support/ScopedFormatSettings.h"

namespace {

// One certified problem: its grid columns as texts, the reference coefficients, and the agreement
// floor the fit must reach.
struct CertifiedFit {
  const char* Name;
  Cells Columns;                     // column 0 unused, the inputs, then the output
  std::vector<double> Coefficients;  // in the table's order: k1 .. kn, then the free term
  double Digits;                     // the fewest digits any coefficient must share
};

// Longley: employment against the GNP deflator, GNP, unemployment, armed forces, population and
// year, 1947-1962.
CertifiedFit Longley() {
  // Each row gives the output first, then the six inputs in the order that the certified
  // coefficients follow.
  const std::vector<std::vector<std::string>> rows = {
      {"60323", "83.0", "234289", "2356", "1590", "107608", "1947"},
      {"61122", "88.5", "259426", "2325", "1456", "108632", "1948"},
      {"60171", "88.2", "258054", "3682", "1616", "109773", "1949"},
      {"61187", "89.5", "284599", "3351", "1650", "110929", "1950"},
      {"63221", "96.2", "328975", "2099", "3099", "112075", "1951"},
      {"63639", "98.1", "346999", "1932", "3594", "113270", "1952"},
      {"64989", "99.0", "365385", "1870", "3547", "115094", "1953"},
      {"63761", "100.0", "363112", "3578", "3350", "116219", "1954"},
      {"66019", "101.2", "397469", "2904", "3048", "117388", "1955"},
      {"67857", "104.6", "419180", "2822", "2857", "118734", "1956"},
      {"68169", "108.4", "442769", "2936", "2798", "120445", "1957"},
      {"66513", "110.8", "444546", "4681", "2637", "121950", "1958"},
      {"68655", "112.6", "482704", "3813", "2552", "123366", "1959"},
      {"69564", "114.2", "502601", "3931", "2514", "125368", "1960"},
      {"69331", "115.7", "518173", "4806", "2572", "127852", "1961"},
      {"70551", "116.9", "554894", "4007", "2827", "130081", "1962"}};
  // Eight columns, each starting with an empty name in row 0. Column 0 stays empty, columns 1 to 6
  // hold the inputs, and column 7 the output.
  Cells columns(8, std::vector<std::string>{""});
  for (const auto& row : rows) {
    for (int c = 1; c <= 6; ++c) columns[static_cast<std::size_t>(c)].push_back(row[c]);
    columns[7].push_back(row[0]);
  }
  // The certified coefficients follow the table's order: six slopes, with the free term last.
  return {"Longley",
          columns,
          {15.0618722713733, -0.358191792925910e-01, -2.02022980381683, -1.03322686717359,
           -0.511041056535807e-01, 1829.15146461355, -3482258.63459582},
          7.38};
}

// Wampler: y against x, x^2, ..., x^5 for x = 0 .. 20.
CertifiedFit Wampler(const char* name, const std::vector<std::string>& y,
                     const std::vector<double>& coefficients, double digits) {
  // Seven columns: column 0 is left empty, columns 1 to 5 hold the powers of x, and column 6 the
  // output, each headed by an empty name.
  Cells columns(7, std::vector<std::string>{""});
  for (int x = 0; x <= 20; ++x) {
    double power = 1;
    for (int p = 1; p <= 5; ++p) {
      power *= x;
      // Each power is a whole number up to 20^5 = 3200000, so a 15-digit text writes it exactly.
      columns[static_cast<std::size_t>(p)].push_back(FormatGeneral(power, 15));
    }
  }
  columns[6].insert(columns[6].end(), y.begin(), y.end());
  return {name, columns, coefficients, digits};
}

// Five slopes of 1 and a free term of 1, for the Wampler sets whose certified coefficients are all
// one.
const std::vector<double> kOnes(6, 1.0);

std::vector<CertifiedFit> CertifiedFits() {
  return {
      Longley(),
      Wampler("Wampler1",
              {"1",      "6",      "63",      "364",     "1365",    "3906",    "9331",
               "19608",  "37449",  "66430",   "111111",  "177156",  "271453",  "402234",
               "579195", "813616", "1118481", "1508598", "2000719", "2613660", "3368421"},
              kOnes, 5.66),
      Wampler("Wampler2",
              {"1.00000",  "1.11111",  "1.24992",  "1.42753",  "1.65984",  "1.96875",  "2.38336",
               "2.94117",  "3.68928",  "4.68559",  "6.00000",  "7.71561",  "9.92992",  "12.75603",
               "16.32384", "20.78125", "26.29536", "33.05367", "41.26528", "51.16209", "63.00000"},
              {0.1, 0.01, 0.001, 0.0001, 0.00001, 1}, 8.87),
      Wampler("Wampler3",
              {"760",    "-2042",  "2111",    "-1684",   "3888",    "1858",    "11379",
               "17560",  "39287",  "64382",   "113159",  "175108",  "273291",  "400186",
               "581243", "811568", "1121004", "1506550", "2002767", "2611612", "3369180"},
              kOnes, 5.66),
      Wampler("Wampler4",
              {"75901",   "-204794", "204863",  "-204436", "253665",  "-200894", "214131",
               "-185192", "221249",  "-138370", "315911",  "-27644",  "455253",  "197434",
               "783995",  "608816",  "1370781", "1303798", "2205519", "2408860", "3444321"},
              kOnes, 5.66),
      Wampler("Wampler5",
              {"7590001",  "-20479994", "20480063", "-20479636", "25231365", "-20476094",
               "20489331", "-20460392", "18417449", "-20413570", "20591111", "-20302844",
               "18651453", "-20077766", "21059195", "-19666384", "26348481", "-18971402",
               "22480719", "-17866340", "10958421"},
              kOnes, 5.66),
  };
}

// Every certified set goes through the same steps: fill the grid with texts, select the inputs and
// output, fit with a free term, and compare each coefficient with its certified value.
TEST(CertifiedRegression, KeepsTheDigitsOfTheCertifiedCoefficients) {
  // The texts use a point as the decimal separator, so the format settings are held for this test
  // and the separator updated before any parsing.
  ScopedFormatSettings settings;
  UpdateDecimalSeparator();
  for (const CertifiedFit& fit : CertifiedFits()) {
    SCOPED_TRACE(fit.Name);
    // Column 0 and the output are not inputs. Longley's 8 columns give 6 inputs and Wampler's 7
    // give 5.
    const int inputs = static_cast<int>(fit.Columns.size()) - 2;
    std::vector<int> columns;
    for (int c = 1; c <= inputs; ++c) columns.push_back(c);
    TApproxTableAutoGrid t;
    Fill(t, fit.Columns);
    Select(t, columns, inputs + 1);
    t.LinearRegression(true);
    ASSERT_EQ(t.Coefficients.n, fit.Coefficients.size());
    // The count starts at a ceiling of 20 and drops to the worst agreement found among the
    // coefficients.
    double digits = 20;
    for (std::size_t i = 0; i < fit.Coefficients.size(); ++i)
      digits = std::min(digits, DigitsOfAgreement(t.Coefficients.x[i + 1], fit.Coefficients[i]));
    EXPECT_GE(digits, fit.Digits);
    // The free term must be the last coefficient itself, bit for bit, not a value computed apart
    // from it.
    EXPECT_EQ(t.FreeTerm, t.Coefficients.x[t.Coefficients.n]);
  }
}

}  // namespace
