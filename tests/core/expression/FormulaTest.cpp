// TExpression: the check of a formula against the import table and its value per table row,
// compared with the literal rule (every variable replaced by its cell's text, the text evaluated).

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/expression/ExpressionEvaluator.h"
#include "core/expression/UnitStringExpression.h"
#include "core/xlsx/classGridExcelData.h"
#include "tests/core/expression/ExpressionReference.h"
#include "tests/support/FloatCompare.h"
#include "tests/support/LoadDataRows.h"
#include "tests/support/ScopedFormatSettings.h"

namespace {

constexpr double kError = std::numeric_limits<double>::quiet_NaN();

TFormatSettings WithSeparator(char separator) {
  TFormatSettings settings;
  settings.DecimalSeparator = separator;
  return settings;
}

// Time in table column 1, Flow in column 2, Temp in column 3; the names in table row 1, data
// from row 2.
void LoadFlowTemp(TLoadData& table, const std::vector<std::pair<std::string, std::string>>& rows) {
  std::vector<std::vector<std::string>> sheet = {{"Время", "Flow", "Temp"}};
  for (const auto& [flow, temp] : rows) sheet.push_back({"01.01.2023 00:00:00", flow, temp});
  LoadRows(table, sheet);
}

struct TChecked {
  std::string Message;
  TExpression Expression;
};

TChecked Checked(std::string_view formula, const TLoadData& table) {
  TChecked c;
  c.Expression.Check(c.Message, formula, table);
  return c;
}

TEST(Formula, ChecksBindsAndEvaluatesAVariableFormula) {
  ScopedFormatSettings settings;
  TLoadData table;
  LoadFlowTemp(table, {{"10", "-4"}});
  TChecked c = Checked("flow*2+TEMP", table);
  EXPECT_EQ(c.Message, "Проверка OK!");
  EXPECT_TRUE(c.Expression.Valid());
  EXPECT_EQ(c.Expression.Text(), "flow*2+TEMP");
  EXPECT_EQ(c.Expression.Compiled(), "$*2+$");
  EXPECT_EQ(c.Expression.VarCount(), 2);
  EXPECT_EQ(c.Expression.VarColumns(), (std::vector<std::int32_t>{2, 3}));
  EXPECT_EQ(c.Expression.VarNames(), (std::vector<std::string>{"Flow", "Temp"}));
  bool error = true;
  // The row's text is 10*2+(-4).
  EXPECT_EQ(c.Expression.Evaluate(2, error, table), 16);
  EXPECT_FALSE(error);
}

TEST(Formula, CheckTable) {
  ScopedFormatSettings settings;
  TLoadData table;
  LoadFlowTemp(table, {{"1", "2"}});
  struct Case {
    const char* Formula;
    const char* Message;
    const char* Compiled;
    std::vector<std::int32_t> Columns;
  };
  const Case cases[] = {
      {"A1+B2", "Не распознано: A1,\r\nB2,\r\n", "$+$", {0, 0}},
      // A name used twice is two variables; keywords stay as typed until prepared.
      {"sin(flow) + Flow", "Проверка OK!", "SIN($) + $", {2, 2}},
      {"flow >= temp and not(Temp)", "Проверка OK!", "$ R $ & NOT($)", {2, 3, 3}},
      // PI, E and FACT are no keywords of the formula: they name parameters.
      {"pi*E+fact(Temp)", "Не распознано: pi,\r\nE,\r\nfact,\r\n", "$*$+$($)", {0, 0, 0, 3}},
      // Dropped bytes do not end a token: "Flow%:\"Temp\"" is the one name FlowTemp.
      {"Flow%:\"Temp\"", "Не распознано: FlowTemp,\r\n", "$", {0}},
      // A "." inside a name stays part of it; a letter after digits stays in the number.
      {"A.B+2E5-1FH", "Не распознано: A.B,\r\n", "$+2E5-1FH", {0}},
      {"1.5.2", "Проверка OK!", "1.52", {}},
      // Letters of another alphabet are dropped: nothing is left, which is valid.
      {"Расход", "Проверка OK!", "", {}},
      {"  ", "Проверка OK!", "", {}},
  };
  for (const Case& k : cases) {
    TChecked c = Checked(k.Formula, table);
    EXPECT_EQ(c.Message, k.Message) << k.Formula;
    EXPECT_EQ(c.Expression.Valid(), std::string(k.Message) == "Проверка OK!") << k.Formula;
    EXPECT_EQ(c.Expression.Compiled(), k.Compiled) << k.Formula;
    EXPECT_EQ(c.Expression.VarColumns(), k.Columns) << k.Formula;
  }
  // Several parameters of the same name: the last one binds.
  TLoadData twice;
  LoadRows(twice, {{"Время", "flow", "FLOW"}, {"x", "1", "2"}});
  TChecked c = Checked("Flow", twice);
  EXPECT_EQ(c.Expression.VarColumns(), (std::vector<std::int32_t>{3}));
  EXPECT_EQ(c.Expression.VarNames(), (std::vector<std::string>{"FLOW"}));
  // Before a file is loaded every name is unrecognised.
  TLoadData empty;
  EXPECT_EQ(Checked("Flow+2", empty).Message, "Не распознано: Flow,\r\n");
}

TEST(Formula, NumbersReadTheSameWithEitherSeparator) {
  for (char separator : {'.', ','}) {
    ScopedFormatSettings settings(WithSeparator(separator));
    TLoadData table;
    LoadFlowTemp(table, {{"1", "2"}});
    for (const char* formula : {"1,5*2", "1.5*2", "1.5.0*2", "3"}) {
      TChecked c = Checked(formula, table);
      bool error = true;
      EXPECT_EQ(c.Expression.Evaluate(2, error, table), 3) << formula << " with " << separator;
      EXPECT_FALSE(error);
    }
    bool error = true;
    EXPECT_EQ(Checked("1.5.2", table).Expression.Evaluate(2, error, table), 1.52);
    EXPECT_EQ(Checked("Расход", table).Expression.Evaluate(2, error, table), 0);
    EXPECT_FALSE(error);
  }
}

TEST(Formula, RowValuesAndRowErrors) {
  struct Case {
    const char* Formula;
    const char* Flow;
    const char* Temp;
    double Value;  // kError: the row is an error
  };
  const Case cases[] = {
      {"Flow-Temp", "10", "-4", 14},
      {"2^Temp", "0", "-4", 0.0625},
      // Written in exponent form with a minus, 0.000001 splits at that minus.
      {"Flow+1", "0.000001", "0", kError},
      {"Flow", "0.000001", "0", kError},
      {"Flow+1", "0.000000001", "0", 1},  // written "0"
      {"Flow+1", "-0.000000001", "0", 1},
      {"Flow*Temp", "1E20", "-2.5", -2.5e20},
      {"Flow/Temp", "5", "0", kError},
      {"sqrt(Temp)", "0", "-1", kError},
      {"Flow+Temp", "abc", "1", kError},
      {"Flow+Temp", "", "1", kError},
      {"Flow+Temp", "1,5", "1", kError},  // "." is the separator
      {"Flow+Temp", " 1.5 ", "1", 2.5},
      // Values that are not finite are row errors.
      {"Flow+Temp", "Nan", "1", kError},
      {"Flow+Temp", "Inf", "1", kError},
      {"Flow+Temp", "-Inf", "1", kError},
      {"Flow+Temp", "1E400", "1", kError},  // finite as extended, infinite as a double
      {"(Flow < Temp) + (Flow = Temp)", "3", "3.00000001", 1},
  };
  ScopedFormatSettings settings;
  TLoadData table;
  std::vector<std::pair<std::string, std::string>> rows;
  for (const Case& k : cases) rows.emplace_back(k.Flow, k.Temp);
  LoadFlowTemp(table, rows);
  int row = table.FirstDataRow();
  for (const Case& k : cases) {
    TChecked c = Checked(k.Formula, table);
    ASSERT_TRUE(c.Expression.Valid()) << k.Formula;
    bool error = !std::isnan(k.Value);
    double value = c.Expression.Evaluate(row++, error, table);
    std::string label = std::string(k.Formula) + " on " + k.Flow + ", " + k.Temp;
    EXPECT_EQ(error, std::isnan(k.Value)) << label;
    EXPECT_EQ(value, std::isnan(k.Value) ? 0 : k.Value) << label;
  }
}

TEST(Formula, CellsWithTheCommaSeparator) {
  ScopedFormatSettings settings(WithSeparator(','));
  TLoadData table;
  LoadFlowTemp(table, {{"1,5", "-0,25"}, {"1.5", "1"}});
  TChecked c = Checked("Flow*Temp", table);
  bool error = true;
  EXPECT_EQ(c.Expression.Evaluate(2, error, table), -0.375);
  EXPECT_FALSE(error);
  EXPECT_EQ(c.Expression.Evaluate(3, error, table), 0);
  EXPECT_TRUE(error);
}

TEST(Formula, NotValidGivesZeroAndLeavesTheErrorFlag) {
  ScopedFormatSettings settings;
  TLoadData table;
  LoadFlowTemp(table, {{"10", "-4"}});
  TChecked c = Checked("flow*2+TEMP", table);
  std::string message;
  c.Expression.Check(message, "", table);
  EXPECT_EQ(message, "Нет выражения");
  EXPECT_FALSE(c.Expression.Valid());
  EXPECT_EQ(c.Expression.Text(), "");
  EXPECT_EQ(c.Expression.Compiled(), "$*2+$");  // kept from the last check
  EXPECT_EQ(c.Expression.VarColumns(), (std::vector<std::int32_t>{2, 3}));
  for (bool flag : {false, true}) {
    bool error = flag;
    EXPECT_EQ(c.Expression.Evaluate(2, error, table), 0);
    EXPECT_EQ(error, flag);
  }
  TChecked unknown = Checked("Pressure", table);
  bool error = false;
  EXPECT_EQ(unknown.Expression.Evaluate(2, error, table), 0);
  EXPECT_FALSE(error);
}

TEST(Formula, CellOutsideTheTableIsARowError) {
  ScopedFormatSettings settings;
  TLoadData table;
  LoadFlowTemp(table, {{"10", "-4"}});
  TChecked c = Checked("Temp*2", table);
  bool error = true;
  EXPECT_EQ(c.Expression.Evaluate(2, error, table), -8);
  EXPECT_FALSE(error);
  for (int row : {-1, 3, 1000}) {
    EXPECT_EQ(c.Expression.Evaluate(row, error, table), 0);
    EXPECT_TRUE(error) << row;
  }
  // The table is reloaded without the column the check bound.
  LoadRows(table, {{"Время", "Flow"}, {"x", "10"}});
  EXPECT_EQ(c.Expression.Evaluate(2, error, table), 0);
  EXPECT_TRUE(error);
}

// The literal rule for one row: each "$" replaced by its cell's text ("0" below 1e-8, otherwise
// 15 significant digits with the system's separator, a negative value in brackets), every ","
// by ".", the text evaluated by the literal evaluator. `tooLong`: the literal loops could not
// finish in reasonable time.
bool LiteralRow(const TExpression& e, const TLoadData& table, int row, double& value,
                bool& tooLong) {
  const char separator = FormatSettings().DecimalSeparator;
  std::string text;
  std::size_t k = 0;
  bool finite = true;
  for (char c : e.Compiled()) {
    if (c != '$') {
      text += c;
      continue;
    }
    double v = 0;
    if (!TryParseDouble(table.Cells(e.VarColumns()[k++], row), separator, v)) return false;
    finite = finite && std::isfinite(v);
    if (IsZero(v))
      text += "0";
    else if (v < 0)
      text += "(" + FormatGeneral(v, 15, separator) + ")";
    else
      text += FormatGeneral(v, 15, separator);
  }
  for (char& c : text)
    if (c == ',') c = '.';
  TReferenceEvaluator reference;
  long double result = 0;
  bool ok = reference.Evaluate(text, result);
  tooLong = reference.TooLong;
  // The literal text of a value that is not finite ("Nan", "+Inf", "(-Inf)") fails as well.
  EXPECT_TRUE(finite || !ok || tooLong) << text;
  value = ok ? static_cast<double>(result) : 0;
  return ok;
}

// Random user formulas over the parameters A, B and C: names in any case, numbers with either
// separator, functions (also with a blank before the bracket or without brackets), every written
// operator, postfix "!", brackets, names put side by side and bytes that the check drops.
class TFormulaGenerator {
 public:
  explicit TFormulaGenerator(std::uint64_t seed) : Rng(seed) {}

  std::string Next() { return Expression(3); }

 private:
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(Rng) < p; }
  template <std::size_t N>
  const char* PickOf(const char* const (&items)[N]) {
    return items[std::uniform_int_distribution<std::size_t>(0, N - 1)(Rng)];
  }

  std::string Expression(int depth) {
    static const char* const kOperators[] = {"+",     "-",  "*",  "/",  "<",     ">",
                                             "=",     "<>", "<=", ">=", " and ", " or ",
                                             " xor ", "+",  "-",  "*",  " ",     "^"};
    std::string text = Term(depth);
    int more = std::uniform_int_distribution<int>(0, depth > 0 ? 3 : 1)(Rng);
    for (int k = 0; k < more; ++k) text += PickOf(kOperators) + Term(depth - 1);
    return text;
  }

  std::string Term(int depth) {
    static const char* const kNames[] = {"A", "b", "C", "a", "B"};
    static const char* const kNumbers[] = {"2", "0.5", "1,5", "3.25", "1E3", "10", "0", "1FH"};
    static const char* const kFunctions[] = {"sin", "cos", "sqr", "sqrt", "abs",
                                             "exp", "ln",  "log", "not"};
    int kind = std::uniform_int_distribution<int>(0, depth > 0 ? 7 : 2)(Rng);
    switch (kind) {
      case 0:
      case 1:
        return PickOf(kNames);
      case 2:
        return Chance(0.2) ? std::string(PickOf(kNames)) + "!" : PickOf(kNumbers);
      case 3:
      case 4:
        return "(" + Expression(depth - 1) + ")";
      case 5:
        return std::string(PickOf(kFunctions)) + (Chance(0.15) ? " " : "") + "(" +
               Expression(depth - 1) + ")";
      case 6:
        return Chance(0.5) ? "-" + Term(depth - 1)
                           : std::string(PickOf(kFunctions)) + " " + PickOf(kNames);
      default:
        return Chance(0.5) ? std::string(PickOf(kNames)) + " " + PickOf(kNames)
                           : Term(depth - 1) + "Ж:";
    }
  }

  std::mt19937_64 Rng;
};

// Cell texts of every kind a sheet holds: short and long decimals, negative values, exponent
// forms (also those written back with an exponent minus), values that round to "0", values that
// are not finite, texts that are no numbers.
std::string RandomCell(std::mt19937_64& rng, char separator) {
  std::uniform_int_distribution<int> kind(0, 11);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::string text;
  switch (kind(rng)) {
    case 0:
      text = std::to_string(static_cast<int>(unit(rng) * 50));
      break;
    case 1:
      text = FormatFixed(unit(rng) * 1000, 3, '.');
      break;
    case 2:
      text = FormatFixed(unit(rng) * 10, 2, '.');
      break;
    case 3: {
      char buffer[64];
      auto r = std::to_chars(buffer, buffer + sizeof buffer, unit(rng) * 100);  // 17 digits
      text.assign(buffer, r.ptr);
      break;
    }
    case 4:
      text = FormatGeneral(unit(rng) * 1e-6, 15, '.');  // 1e-8 ... 1e-5 and below
      break;
    case 5:
      text = FormatGeneral(unit(rng) * 1e20, 6, '.');
      break;
    case 6:
      text = "0";
      break;
    case 7: {
      static const char* const kOdd[] = {"Nan",
                                         "Inf",
                                         "-Inf",
                                         "1E400",
                                         "abc",
                                         "",
                                         "1.2.3",
                                         "-0",
                                         "+7.5",
                                         ".5",
                                         "5.",
                                         "007.50",
                                         " 12 ",
                                         "1e3",
                                         "0.00001",
                                         "-0.0000099999",
                                         "123456789012345.6"};
      text = kOdd[std::uniform_int_distribution<std::size_t>(0, std::size(kOdd) - 1)(rng)];
      break;
    }
    case 8:
      text = FormatFixed(unit(rng), 6, '.');
      break;
    case 9:
      text = FormatGeneral(unit(rng) * 1e-4, 3, '.');  // 1.23E-5 and the like
      break;
    default:
      text = std::to_string(static_cast<int>(unit(rng) * 5));
  }
  for (char& c : text)
    if (c == '.') c = separator;
  return text;
}

TEST(Formula, AgreesWithTheLiteralRuleOnRandomFormulasAndCells) {
  for (char separator : {'.', ','}) {
    ScopedFormatSettings settings(WithSeparator(separator));
    std::mt19937_64 rng(separator);
    TLoadData table;
    std::vector<std::vector<std::string>> sheet = {{"Время", "A", "B", "C"}};
    for (int row = 0; row < 400; ++row)
      sheet.push_back({"x", RandomCell(rng, separator), RandomCell(rng, separator),
                       RandomCell(rng, separator)});
    LoadRows(table, sheet);
    TFormulaGenerator generator(static_cast<std::uint64_t>(separator) * 7 + 1);
    std::uniform_int_distribution<int> rowOf(table.FirstDataRow(), table.RowCount() - 1);
    for (int i = 0; i < 3000; ++i) {
      TChecked c = Checked(generator.Next(), table);
      ASSERT_TRUE(c.Expression.Valid()) << c.Expression.Text() << ": " << c.Message;
      for (int n = 0; n < 8; ++n) {
        int row = rowOf(rng);
        double expected = 0;
        bool tooLong = false;
        bool expectedOk = LiteralRow(c.Expression, table, row, expected, tooLong);
        if (tooLong) continue;
        bool error = !expectedOk;
        double value = c.Expression.Evaluate(row, error, table);
        ASSERT_TRUE(error == !expectedOk && SameBits(value, expected))
            << '"' << c.Expression.Text() << "\" on row " << row << " (" << table.Cells(2, row)
            << "; " << table.Cells(3, row) << "; " << table.Cells(4, row) << "): " << value << ' '
            << error << " against " << expected << ' ' << !expectedOk;
      }
    }
  }
}

}  // namespace
