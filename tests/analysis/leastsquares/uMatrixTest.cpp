/*
 * Tests the 1-based matrix and vector helpers of uMatrix: inversion and linear solving with
 * column-relative pivoting and refusal of singular input, element-wise and product operations, row
 * and column editing, text forms, and the byte family whose arithmetic wraps modulo 256. The local
 * helpers M and V build a matrica or vector from plain nested lists, filling from index 1 and
 * setting the counts. Entries reads either one back, so whole results can be compared with
 * EXPECT_EQ. The cases aim at edges such as empty input, singular or nearly singular matrices,
 * tiny pivots, operands of different counts and out-of-range indexes.
 */
#include "analysis/leastsquares/uMatrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "tests/support/FloatCompare.h"

namespace {

using namespace uMatrix;

// Entry (i, j) of the list goes to a[i+1][j+1] because the type counts from 1. m comes from the
// first row's length, so a shorter later row leaves its tail as the default matrica holds it, and
// an empty list gives n = m = 0. Counts are narrowed to uint8_t, so more than 255 rows or columns
// would wrap.
matrica M(const std::vector<std::vector<double>>& rows) {
  matrica a;
  a.n = static_cast<std::uint8_t>(rows.size());
  a.m = static_cast<std::uint8_t>(rows.empty() ? 0 : rows[0].size());
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (std::size_t j = 0; j < rows[i].size(); ++j) a.a[i + 1][j + 1] = rows[i][j];
  return a;
}

// x[0] stays unused; the list fills x[1..n] and n is narrowed to uint8_t as in M.
vector V(const std::vector<double>& x) {
  vector v;
  v.n = static_cast<std::uint8_t>(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) v.x[i + 1] = x[i];
  return v;
}

// Only the n × m block from index 1 is read, so values stored beyond the counts never take part in
// a comparison.
std::vector<std::vector<double>> Entries(const matrica& a) {
  std::vector<std::vector<double>> rows(a.n, std::vector<double>(a.m));
  for (int i = 1; i <= a.n; ++i)
    for (int j = 1; j <= a.m; ++j) rows[i - 1][j - 1] = a.a[i][j];
  return rows;
}

// Copies x[1..n]: the offset of 1 skips the unused slot 0.
std::vector<double> Entries(const vector& v) { return {v.x.begin() + 1, v.x.begin() + 1 + v.n}; }

TEST(uMatrix, InvertMatrixExamples) {
  // A permutation matrix is its own inverse, so the result must match the input exactly.
  matrica swap = M({{0, 1}, {1, 0}});
  EXPECT_TRUE(InvertMatrix(swap));
  EXPECT_EQ(Entries(swap), (std::vector<std::vector<double>>{{0, 1}, {1, 0}}));

  // The three inputs are singular for different reasons: proportional rows, a zero first column,
  // and all zeros. A refused inversion must leave the matrix as it was, which the comparison with
  // the untouched copy checks.
  for (const matrica& singular :
       {M({{1, 2}, {2, 4}}), M({{0, 1, 2}, {0, 3, 4}, {0, 5, 7}}), M({{0, 0}, {0, 0}})}) {
    matrica a = singular;
    EXPECT_FALSE(InvertMatrix(a));
    EXPECT_EQ(Entries(a), Entries(singular));
  }

  // Powers of two on the diagonal invert without rounding, so exact equality is expected.
  matrica diag = M({{2, 0, 0}, {0, 4, 0}, {0, 0, 8}});
  EXPECT_TRUE(InvertMatrix(diag));
  EXPECT_EQ(Entries(diag),
            (std::vector<std::vector<double>>{{0.5, 0, 0}, {0, 0.25, 0}, {0, 0, 0.125}}));
  matrica tiny = M({{1e-300}});  // a pivot counts against its own column, not against 1
  EXPECT_TRUE(InvertMatrix(tiny));
  EXPECT_FLOAT_AGREE(tiny.a[1][1], 1e300, 1e-15, 0);
  // A default matrica has no entries, and inverting it still reports success.
  matrica empty;
  EXPECT_TRUE(InvertMatrix(empty));

  // A random 12 x 12 system: A times its inverse is the identity to rounding.
  std::mt19937 rng(1);
  // Seed 1 fixes the matrix, so every run checks the same system; adding 4 to the diagonal weights
  // it toward the diagonal.
  std::uniform_real_distribution<double> u(-1, 1);
  matrica a;
  a.n = a.m = 12;
  for (int i = 1; i <= 12; ++i)
    for (int j = 1; j <= 12; ++j) a.a[i][j] = u(rng) + (i == j ? 4 : 0);
  matrica inverse = a;
  ASSERT_TRUE(InvertMatrix(inverse));
  // Multiply replaces a by a × inverse in place, and the product is then checked against the
  // identity entry by entry.
  a.Multiply(inverse);
  for (int i = 1; i <= 12; ++i)
    for (int j = 1; j <= 12; ++j) EXPECT_FLOAT_AGREE(a.a[i][j], i == j ? 1.0 : 0.0, 0, 1e-14);
}

// The pivot is the largest entry of its column: a first pivot of 1e-20 taken as it is leaves
// 1 - 1e20 in the second row, and the solution loses every digit of the first unknown.
TEST(uMatrix, PivotsByMagnitudeAndRefusesNumericallySingularMatrices) {
  vector x;
  // The exact solution is x1 = 1/(1 - 1e-20) and x2 = (1 - 2e-20)/(1 - 1e-20), both 1 to double
  // precision.
  ASSERT_TRUE(SolveLinearSystem(M({{1e-20, 1}, {1, 1}}), V({1, 2}), x));
  EXPECT_FLOAT_AGREE(x.x[1], 1, 1e-15, 0);
  EXPECT_FLOAT_AGREE(x.x[2], 1, 1e-15, 0);

  // Units of very different sizes do not decide the pivot: the same system with its first
  // unknown in units 1e-12 and its second equation times 1e15.
  ASSERT_TRUE(SolveLinearSystem(M({{1e-32, 1}, {1e3, 1e15}}), V({1, 2e15}), x));
  // With the first unknown in units of 1e-12, the same solution reads x1 = 1e12 and x2 = 1.
  EXPECT_FLOAT_AGREE(x.x[1], 1e12, 1e-15, 0);
  EXPECT_FLOAT_AGREE(x.x[2], 1, 1e-15, 0);

  // Singular in exact arithmetic, but elimination leaves rounding instead of an exact 0.
  for (const matrica& singular : {M({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}),
                                  M({{0.1, 0.3, 0.1 + 0.3}, {0.2, 0.9, 0.2 + 0.9}, {1, 1, 2}})}) {
    matrica a = singular;
    EXPECT_FALSE(InvertMatrix(a));
    EXPECT_EQ(Entries(a), Entries(singular));
    // A refused solve leaves x with n = 0, so no earlier solution can be read from it.
    EXPECT_FALSE(SolveLinearSystem(singular, V({1, 1, 1}), x));
    EXPECT_EQ(x.n, 0);
  }
  // A bound given by the caller: a pivot of 1e-10 of its column passes the exact bound only.
  matrica nearly = M({{1, 1}, {1, 1 + 1e-10}});
  EXPECT_TRUE(InvertMatrix(nearly));
  // The matrix is rebuilt because the successful inversion just above replaced it with its
  // inverse.
  nearly = M({{1, 1}, {1, 1 + 1e-10}});
  EXPECT_FALSE(InvertMatrix(nearly, 1e-9));
}

TEST(uMatrix, SolveAndMultiply) {
  vector x;
  // Only the leading 2 × 2 block is solved: 2·x1 = 2 and 4·x2 = 8 give {1, 2}, and the third row
  // and the third entry of b take no part.
  EXPECT_TRUE(SolveLinearSystem(M({{2, 0}, {0, 4}, {9, 9}}), V({2, 8, 5}), x));  // 3 x 2: 2 x 2
  EXPECT_EQ(Entries(x), (std::vector<double>{1, 2}));
  EXPECT_TRUE(SolveLinearSystem(M({{2, 0, 7}, {0, 4, 7}}), V({2, 8, 5}), x));  // 2 x 3: 2 x 2
  EXPECT_EQ(Entries(x), (std::vector<double>{1, 2}));
  // b has one entry, so the second equation reads 4·x2 = 0 and gives x2 = 0.
  EXPECT_TRUE(SolveLinearSystem(M({{2, 0}, {0, 4}}), V({2}), x));  // missing b entries count 0
  EXPECT_EQ(Entries(x), (std::vector<double>{1, 0}));
  EXPECT_FALSE(SolveLinearSystem(M({{1, 2}, {2, 4}}), V({1, 2}), x));
  EXPECT_EQ(x.n, 0);

  // A product with an empty matrix has no entries.
  EXPECT_EQ(MatrixMulVector(matrica(), V({1, 2})).n, 0);
  // Only the first two columns are used: 1 + 2 = 3 and 4 + 5 = 9.
  EXPECT_EQ(Entries(MatrixMulVector(M({{1, 2, 3}, {4, 5, 6}}), V({1, 1}))),
            (std::vector<double>{3, 9}));  // entries of A beyond v's count take no part
}

// RealToStr writes four decimals right-aligned in a width of 8 and grows wider when needed. A
// value that rounds to zero loses its sign, and NaN and infinity print as words.
TEST(uMatrix, TextForms) {
  // The exact value is rounded to 15 digits first, then half away from zero: 2.00005 (just below
  // in binary) gives 2.0001.
  const std::pair<double, const char*> cases[] = {{0, "  0.0000"},
                                                  {-0.0, "  0.0000"},
                                                  {1.5, "  1.5000"},
                                                  {-12.25, "-12.2500"},
                                                  {123456.789, "123456.7890"},
                                                  {0.03125, "  0.0313"},
                                                  {-0.03125, " -0.0313"},
                                                  {2.00005, "  2.0001"},
                                                  {9.99995, " 10.0000"},
                                                  {-0.00001, "  0.0000"},
                                                  {std::nan(""), "     Nan"},
                                                  {INFINITY, "    +Inf"},
                                                  {1e20, "100000000000000000000.0000"}};
  // Streaming v names the input whose text differs.
  for (const auto& [v, text] : cases) EXPECT_EQ(RealToStr(v), text) << v;
  // VectorText gives each entry a width of 10 and returns an empty text for an empty vector.
  EXPECT_EQ(VectorText(V({1, -2})), "    1.0000   -2.0000");
  EXPECT_EQ(VectorText(vector()), "");
  EXPECT_EQ(MatrixRowText(M({{1, 2}}), 1), "    1.0000    2.0000");
  // A row index outside 1..n gives an empty text, whether it is 0 or n + 1.
  EXPECT_EQ(MatrixRowText(M({{1, 2}}), 0), "");
  EXPECT_EQ(MatrixRowText(M({{1, 2}}), 2), "");
  EXPECT_EQ(TrimmedRealText(12.5), "12.5");
  // TrimmedRealText drops trailing zeros but keeps the point, and a value that rounds to zero
  // prints as "0." without its sign.
  EXPECT_EQ(TrimmedRealText(3), "3.");
  EXPECT_EQ(TrimmedRealText(-0.0000004), "0.");
  // DigitText uses 0–9, then A–Z for 10–35, and "?" beyond.
  EXPECT_EQ(DigitText(9), "9");
  EXPECT_EQ(DigitText(10), "A");
  EXPECT_EQ(DigitText(35), "Z");
  EXPECT_EQ(DigitText(36), "?");
  EXPECT_EQ(ByteText(255), "255");
}

TEST(uMatrix, VectorToolbox) {
  // The sum takes the longer count, and entries past the shorter operand are copied from the
  // longer one (30).
  EXPECT_EQ(Entries(VectorAdd(V({1, 2}), V({10, 20, 30}))), (std::vector<double>{11, 22, 30}));
  // The difference likewise keeps the third entry of a: 3 with nothing subtracted.
  EXPECT_EQ(Entries(VectorSub(V({1, 2, 3}), V({1, 1}))), (std::vector<double>{0, 1, 3}));
  // The dot product runs over the shorter count: 1·4 + 2·5 = 14.
  EXPECT_EQ(VectorDot(V({1, 2, 3}), V({4, 5})), 14);
  EXPECT_FALSE(VectorEqual(vector(), vector()));
  EXPECT_TRUE(VectorEqual(V({1, 2}), V({1, 2, 9})));  // over a's count only
  // These cases show the order: {2, 2} is greater than {1, 2}, while equal vectors are not, and
  // neither is {2, 0}, whose second entry is smaller.
  EXPECT_TRUE(VectorGreater(V({2, 2}), V({1, 2})));
  EXPECT_FALSE(VectorGreater(V({1, 2}), V({1, 2})));
  EXPECT_FALSE(VectorGreater(V({2, 0}), V({1, 2})));
  // The cases bracket the tolerance: a difference of 4 on 100 passes and 5 fails, while near zero
  // 0.04 passes and 0.05 fails.
  EXPECT_TRUE(NearlyEqual(100, 96));
  EXPECT_FALSE(NearlyEqual(100, 95));
  EXPECT_TRUE(NearlyEqual(0, 0.04));
  EXPECT_FALSE(NearlyEqual(0, -0.05));
}

TEST(uMatrix, MatrixToolbox) {
  matrica a = M({{1, 2}, {3, 4}});
  // A 2 × 2 times a 2 × 3 gives a 2 × 3; the third column is the sum of the first two: 1 + 2 = 3
  // and 3 + 4 = 7.
  a.Multiply(M({{1, 0, 1}, {0, 1, 1}}));
  EXPECT_EQ(Entries(a), (std::vector<std::vector<double>>{{1, 2, 3}, {3, 4, 7}}));
  a.Transpose();
  EXPECT_EQ(Entries(a), (std::vector<std::vector<double>>{{1, 3}, {2, 4}, {3, 7}}));
  // Minor removes row 2 and column 1 of the 3 × 2 matrix, leaving the second column of rows 1 and
  // 3: {3} and {7}.
  a.Minor(a, 2, 1);
  EXPECT_EQ(Entries(a), (std::vector<std::vector<double>>{{3}, {7}}));

  matrica b = M({{1, 1}, {1, 1}});
  b.Add(M({{1}}));  // over B's counts
  EXPECT_EQ(Entries(b), (std::vector<std::vector<double>>{{2, 1}, {1, 1}}));
  // Every entry of b is at least the matching one (1 ≥ 0), but the two differ, so Equal is false.
  EXPECT_TRUE(b.GreaterEqual(M({{2, 1}, {0, 1}})));
  EXPECT_FALSE(b.Equal(M({{2, 1}, {0, 1}})));
  // An empty matrica compares over its own zero counts and so equals anything.
  EXPECT_TRUE(matrica().Equal(b));

  matrica c = M({{4, 2}, {1, 3}});
  matrica before = c;
  c.DivideRight(M({{1, 2}, {2, 4}}));  // singular divisor: unchanged
  EXPECT_EQ(Entries(c), Entries(before));
  // Dividing on the right by diag(2, 4) multiplies by diag(0.5, 0.25): 4/2 = 2, 2/4 = 0.5, 1/2 =
  // 0.5 and 3/4 = 0.75.
  c.DivideRight(M({{2, 0}, {0, 4}}));
  EXPECT_EQ(Entries(c), (std::vector<std::vector<double>>{{2, 0.5}, {0.5, 0.75}}));

  // Expanding along the first row: 2·(3·2 − 2·1) − 0 + 1·(1·1 − 3·1) = 8 − 2 = 6.
  EXPECT_EQ(Determinant(M({{2, 0, 1}, {1, 3, 2}, {1, 1, 2}})), 6);
  EXPECT_EQ(Determinant(matrica()), 0);
  EXPECT_EQ(NonZeroMinorCount(M({{0, 0, 0}, {0, 1, 0}, {0, 0, 1}})), 1);
  EXPECT_EQ(NonZeroMinorCount(M({{2, 0, 0}, {0, 3, 0}, {0, 0, 5}, {1, 1, 1}})), 2);

  matrica e = M({{1, 2}, {3, 4}});
  // The new row goes in before row 2, and the entries the vector lacks become 0.
  e.InsertRow(2, V({9}));
  EXPECT_EQ(Entries(e), (std::vector<std::vector<double>>{{1, 2}, {9, 0}, {3, 4}}));
  // Only the first n = 3 entries of the column are used, so the 10 is dropped.
  e.InsertColumn(1, V({7, 8, 9, 10}));
  EXPECT_EQ(Entries(e), (std::vector<std::vector<double>>{{7, 1, 2}, {8, 9, 0}, {9, 3, 4}}));
  e.InsertRow(5, V({1}));  // beyond n + 1: nothing
  EXPECT_EQ(e.n, 3);
  // Each appended row takes at most m entries: 8 is dropped and {1} is padded with zeros.
  e.AppendRows(M({{5, 6, 7, 8}, {1}}));
  EXPECT_EQ(Entries(e), (std::vector<std::vector<double>>{
                            {7, 1, 2}, {8, 9, 0}, {9, 3, 4}, {5, 6, 7}, {1, 0, 0}}));
  // The zero column goes in at position 2, and the appended rows 3 to 5, which the 2-row source
  // does not reach, get 0 there.
  e.InsertColumns(2, M({{0}, {0}}));
  EXPECT_EQ(e.m, 4);
  EXPECT_EQ(e.GetRow(4).x[2], 0);
  // The old second column {1, 9, 3, 6, 0} has moved to position 3.
  EXPECT_EQ(Entries(GetColumn(e, 3)), (std::vector<double>{1, 9, 3, 6, 0}));

  // At n = 100, neither AppendRow nor InsertRows adds a row.
  matrica full;
  full.n = 100;
  full.m = 1;
  full.AppendRow(V({1}));
  full.InsertRows(1, M({{1}}));
  EXPECT_EQ(full.n, 100);
  matrica row;
  // FromVector makes a 1 × n matrix from the vector's entries.
  row.FromVector(V({1, 2, 3}));
  EXPECT_EQ(Entries(row), (std::vector<std::vector<double>>{{1, 2, 3}}));
}

TEST(uMatrix, ByteFamilyWrapsAndConverts) {
  ByteVector a;
  a.n = 2;
  a.x[1] = 200;
  a.x[2] = 3;
  ByteVector b = a;
  b.x[1] = 100;
  // The bytes wrap: 200 + 100 = 300 becomes 44, and 100 − 200 = −100 becomes 156.
  EXPECT_EQ(ByteVectorAdd(a, b).x[1], 44);
  EXPECT_EQ(ByteVectorSub(b, a).x[1], 156);
  // 200² + 3² = 40009 is returned in full, not modulo 256.
  EXPECT_EQ(ByteVectorDot(a, a), 40009);  // an integer, not wrapped
  EXPECT_EQ(ByteVectorText(a), " 200 3");
  EXPECT_TRUE(ByteVectorGreater(a, b));

  ByteMatrica m;
  m.n = m.m = 1;
  m.a[1][1] = 16;
  m.Multiply(m);
  EXPECT_EQ(m.a[1][1], 0);  // 256 wraps
  m.a[1][1] = 11;
  // Bytes are written as DigitText digits, so 11 prints as B.
  EXPECT_EQ(ByteMatrixRowText(m, 1), " B");

  matrica d = M({{255.9, 254.9, -3.5, NAN}, {INFINITY, 1e30, -1e30, 300}});
  ByteMatrica bytes;
  bytes.FromMatrix(d);
  EXPECT_EQ(bytes.n, 2);
  EXPECT_EQ(bytes.m, 4);
  const int expected[2][4] = {{0, 254, 253, 0}, {0, 0, 0, 0}};
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 4; ++j) EXPECT_EQ(bytes.a[i][j], expected[i - 1][j - 1]) << i << j;
  // Each value keeps the low eight bits of its truncated integer: 256.5 gives 0, −1.2 gives 255
  // and 511 gives 255, while NaN, −infinity and 1e300 give 0.
  ByteVector v = VectorToBytes(V({255.9, 256.5, -1.2, NAN, -INFINITY, 1e300, 511}));
  const int low[] = {255, 0, 255, 0, 0, 0, 255};
  for (int i = 1; i <= 7; ++i) EXPECT_EQ(v.x[i], low[i - 1]) << i;
}

}  // namespace
