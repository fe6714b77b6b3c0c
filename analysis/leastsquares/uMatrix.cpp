/*
 * Implements the fixed-size, 1-based vectors and matrices of uMatrix.h for doubles and for bytes.
 * The templates in the anonymous namespace serve both element types, and the named functions below
 * are thin wrappers over them. The solving path is SolveLinearSystem, which cuts A to its leading
 * square block, then InvertMatrix (power-of-two scaling, Gauss-Jordan with row pivoting,
 * unscaling), then MatrixMulVector. Determinant expands by cofactors recursively, and
 * NonZeroMinorCount calls it on shrinking blocks. The text helpers format through NumberText, and
 * the Print functions write whole lines to standard output.
 */
#include "analysis/leastsquares/uMatrix.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/text/NumberText.h"

namespace uMatrix {

namespace {

// The low 8 bits of the truncation; `valid` false for NaN, infinities and magnitudes beyond the
// 64-bit range.
std::uint8_t TruncatedByte(double value, bool& valid, double& truncated) {
  // The range test comes before the cast to int64, because converting an out-of-range double is
  // undefined; the unsigned step then keeps the low 8 bits, so -1 gives 255 and 300 gives 44.
  truncated = std::trunc(value);
  valid = std::isfinite(truncated) && std::fabs(truncated) < 9223372036854775808.0;
  if (!valid) return 0;
  return static_cast<std::uint8_t>(
      static_cast<std::uint64_t>(static_cast<std::int64_t>(truncated)));
}

template <typename T>
TVector<T> CopyOf(const TVector<T>& v) {
  return v;
}

template <typename T>
TVector<T> Added(const TVector<T>& a, const TVector<T>& b) {
  // Starting from the longer operand keeps its extra entries unchanged: (1, 2, 3) plus (10, 20)
  // gives (11, 22, 3).
  TVector<T> r = a.n >= b.n ? a : b;
  for (int i = 1; i <= std::min(a.n, b.n); ++i) r.x[i] = static_cast<T>(a.x[i] + b.x[i]);
  return r;
}

template <typename T>
TVector<T> Subtracted(const TVector<T>& a, const TVector<T>& b) {
  // The result has a's count: a's extra entries are kept and b's extra entries are dropped.
  TVector<T> r = a;
  for (int i = 1; i <= std::min(a.n, b.n); ++i) r.x[i] = static_cast<T>(a.x[i] - b.x[i]);
  return r;
}

template <typename Sum, typename T>
Sum Dot(const TVector<T>& a, const TVector<T>& b) {
  Sum s = 0;
  // Each product is formed in Sum, so the byte version (Sum = int) does not wrap: (200, 200)·(200,
  // 200) gives 80000.
  for (int i = 1; i <= std::min(a.n, b.n); ++i) s = s + static_cast<Sum>(a.x[i]) * b.x[i];
  return s;
}

template <typename T>
bool Equal(const TVector<T>& a, const TVector<T>& b) {
  // Only a's count is walked, and b.n is never compared; an empty a gives false rather than true.
  if (a.n == 0) return false;
  for (int i = 1; i <= a.n; ++i)
    if (!(a.x[i] == b.x[i])) return false;
  return true;
}

template <typename T>
bool Greater(const TVector<T>& a, const TVector<T>& b) {
  if (a.n == 0) return false;
  // Every entry must be >= and at least one must differ: (2, 3) against (2, 2) is true, (2, 2)
  // against (2, 2) is false.
  for (int i = 1; i <= a.n; ++i)
    if (!(a.x[i] >= b.x[i])) return false;
  return !Equal(a, b);
}

template <typename T, typename EntryText>
std::string RowText(const TMatrix<T>& A, int r, const char* before, EntryText text) {
  if (r <= 0 || r > A.n) return {};
  std::string out;
  for (int j = 1; j <= A.m; ++j) out += before + text(A.a[r][j]);
  return out;
}

void PrintLine(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  std::fputc('\n', stdout);
}

// Expansion along the first column over rows `rows` and columns column .. column + size - 1 of A.
double DeterminantOf(const matrica& A, std::vector<int>& rows, int column) {
  int size = static_cast<int>(rows.size());
  if (size == 0) return 0;
  if (size == 1) return A.a[rows[0]][column];
  double det = 0;
  for (int j = 0; j < size; ++j) {
    int row = rows[static_cast<std::size_t>(j)];
    std::vector<int> rest;
    rest.reserve(rows.size() - 1);
    for (int i = 0; i < size; ++i)
      if (i != j) rest.push_back(rows[static_cast<std::size_t>(i)]);
    double sign = j % 2 == 0 ? 1.0 : -1.0;
    det = det + sign * A.a[row][column] * DeterminantOf(A, rest, column + 1);
  }
  return det;
}

// The power of two that brings a largest magnitude into [1, 2); 0 for 0 and for values that are
// not finite.
int UnitShift(double largest) {
  // frexp gives a mantissa in [0.5, 1) and an exponent e, and 1 − e doubles it into [1, 2): 12
  // gives 0.75 and e = 4, so the shift is −3 and 12·2^−3 = 1.5.
  if (!(largest > 0) || !std::isfinite(largest)) return 0;
  int exponent = 0;
  std::frexp(largest, &exponent);
  return 1 - exponent;
}

// The row of the largest magnitude in column k from row k down (the first on ties); a
// not-a-number entry is taken at once, so that it propagates as any other arithmetic does.
int PivotRow(const matrica& W, int k) {
  int best = k;
  for (int r = k; r <= W.n; ++r) {
    if (std::isnan(W.a[r][k])) return r;
    // The strict > keeps the earliest row when magnitudes tie.
    if (std::fabs(W.a[r][k]) > std::fabs(W.a[best][k])) best = r;
  }
  return best;
}

// A pivot that elimination has reduced to the rounding of its column's entries: the matrix is
// numerically singular, and dividing by it would give a solution dominated by that rounding.
bool IsNegligiblePivot(double pivot, double columnLargest, double negligible) {
  // When columnLargest is not finite the relative test is skipped, so only an exact zero rejects
  // the pivot.
  if (pivot == 0) return true;
  return std::isfinite(columnLargest) && std::fabs(pivot) <= negligible * columnLargest;
}

}  // namespace

template <typename T>
void TMatrix<T>::Init() {
  n = 0;
  m = 0;
  for (auto& row : a) row.fill(0);
}

template <typename T>
void TMatrix<T>::Assign(const TMatrix& B) {
  n = B.n;
  m = B.m;
  // Only the leading n × m block is copied; entries outside it keep Self's old values.
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= m; ++j) a[i][j] = B.a[i][j];
}

template <typename T>
void TMatrix<T>::Add(const TMatrix& B) {
  for (int i = 1; i <= B.n; ++i)
    for (int j = 1; j <= B.m; ++j) a[i][j] = static_cast<T>(a[i][j] + B.a[i][j]);
}

template <typename T>
void TMatrix<T>::Sub(const TMatrix& B) {
  for (int i = 1; i <= B.n; ++i)
    for (int j = 1; j <= B.m; ++j) a[i][j] = static_cast<T>(a[i][j] - B.a[i][j]);
}

template <typename T>
void TMatrix<T>::Multiply(const TMatrix& B) {
  // Products go into the temporary C, so Self's entries are not overwritten while later sums still
  // read them.
  TMatrix C;
  C.n = n;
  C.m = B.m;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= B.m; ++j) {
      T s = 0;
      for (int k = 1; k <= m; ++k) s = static_cast<T>(s + a[i][k] * B.a[k][j]);
      C.a[i][j] = s;
    }
  *this = C;
}

template <typename T>
void TMatrix<T>::DivideRight(const TMatrix& B) requires std::floating_point<T> {
  // clang 14 compiles this body for the byte matrix too in the whole-class instantiation below,
  // constraint or not; only the double matrix has an inverse.
  if constexpr (std::same_as<T, double>) {
    // B is copied because InvertMatrix replaces its argument; a singular B returns before Self is
    // touched.
    TMatrix inverse = B;
    if (!InvertMatrix(inverse)) return;
    Multiply(inverse);
  }
}

template <typename T>
void TMatrix<T>::Transpose() {
  // The swap covers the whole 100 × 100 storage, not just n × m, so every stored entry moves with
  // the swap of the counts.
  for (int i = 1; i <= kMaxSize; ++i)
    for (int j = i + 1; j <= kMaxSize; ++j) std::swap(a[i][j], a[j][i]);
  std::swap(n, m);
}

template <typename T>
void TMatrix<T>::Minor(TMatrix B, int r, int c) {
  Init();
  for (int i = 1; i <= B.n; ++i) {
    if (i == r) continue;
    ++n;
    int column = 0;
    for (int j = 1; j <= B.m; ++j)
      if (j != c) a[n][++column] = B.a[i][j];
  }
  // The column count drops only when c names a column of B: Minor(B, 2, 5) on a 3 × 3 B gives 2
  // rows × 3 columns.
  m = static_cast<std::uint8_t>(B.m - (c >= 1 && c <= B.m ? 1 : 0));
}

template <typename T>
bool TMatrix<T>::Equal(const TMatrix& B) const {
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= m; ++j)
      if (!(a[i][j] == B.a[i][j])) return false;
  return true;
}

template <typename T>
bool TMatrix<T>::GreaterEqual(const TMatrix& B) const {
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= m; ++j)
      if (!(a[i][j] >= B.a[i][j])) return false;
  return true;
}

template <typename T>
void TMatrix<T>::FromVector(const TVector<T>& v) {
  n = 1;
  m = v.n;
  for (int j = 1; j <= v.n; ++j) a[1][j] = v.x[j];
}

template <typename T>
TVector<T> TMatrix<T>::GetRow(int r) const {
  TVector<T> v;
  v.n = m;
  for (int j = 1; j <= m; ++j) v.x[j] = a[r][j];
  return v;
}

template <typename T>
TVector<T> TMatrix<T>::GetColumn(int c) const {
  TVector<T> v;
  v.n = n;
  for (int i = 1; i <= n; ++i) v.x[i] = a[i][c];
  return v;
}

template <typename T>
void TMatrix<T>::InsertRow(int r, const TVector<T>& v) {
  if (n >= kMaxSize || r < 1 || r > n + 1) return;
  ++n;
  // Rows shift from the bottom up, so each row is moved before the row above overwrites it.
  for (int i = n; i > r; --i) a[i] = a[i - 1];
  for (int j = 1; j <= m; ++j) a[r][j] = j <= v.n ? v.x[j] : T(0);
}

template <typename T>
void TMatrix<T>::InsertColumn(int c, const TVector<T>& v) {
  if (m >= kMaxSize || c < 1 || c > m + 1) return;
  ++m;
  for (int i = 1; i <= n; ++i) {
    for (int j = m; j > c; --j) a[i][j] = a[i][j - 1];
    a[i][c] = i <= v.n ? v.x[i] : T(0);
  }
}

template <typename T>
void TMatrix<T>::InsertRows(int r, const TMatrix& B) {
  if (n + B.n > kMaxSize || r < 1 || r > n + 1) return;
  // Existing rows move down by B.n, last row first, to free rows r .. r + B.n − 1.
  for (int i = n; i >= r; --i) a[i + B.n] = a[i];
  for (int i = 1; i <= B.n; ++i)
    for (int j = 1; j <= m; ++j) a[r + i - 1][j] = j <= B.m ? B.a[i][j] : T(0);
  n = static_cast<std::uint8_t>(n + B.n);
}

template <typename T>
void TMatrix<T>::InsertColumns(int c, const TMatrix& B) {
  if (m + B.m > kMaxSize || c < 1 || c > m + 1) return;
  for (int i = 1; i <= n; ++i) {
    for (int j = m; j >= c; --j) a[i][j + B.m] = a[i][j];
    for (int j = 1; j <= B.m; ++j) a[i][c + j - 1] = i <= B.n ? B.a[i][j] : T(0);
  }
  m = static_cast<std::uint8_t>(m + B.m);
}

template <typename T>
void TMatrix<T>::FromMatrix(const TMatrix<double>& A) requires std::same_as<T, std::uint8_t> {
  n = A.n;
  m = A.m;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= m; ++j) {
      bool valid = false;
      double truncated = 0;
      std::uint8_t low = TruncatedByte(A.a[i][j], valid, truncated);
      // 254.9 gives 254, 255.0 gives 0, and −3.7 truncates to −3, which is below 255 and gives
      // 253.
      a[i][j] = valid && truncated < 255 ? low : 0;
    }
}

// Explicit instantiation of both element types, so other files link to the member bodies defined
// here.
template struct TMatrix<double>;
template struct TMatrix<std::uint8_t>;

bool InvertMatrix(matrica& A, double negligiblePivot) {
  const int n = A.n;
  // S = R A C with R and C powers of two (exact): every row and then every column of S has its
  // largest magnitude in [1, 2), so that pivots compare across rows whatever the units of the
  // unknowns. The inverse of A is C S^-1 R.
  std::array<int, kMaxSize + 1> rowShift{}, columnShift{};
  matrica W;
  W.n = W.m = A.n;
  // Multiplying by powers of two only changes exponents, so W holds A's values exactly, rescaled.
  for (int i = 1; i <= n; ++i) {
    double largest = 0;
    for (int j = 1; j <= n; ++j) largest = std::max(largest, std::fabs(A.a[i][j]));
    rowShift[i] = UnitShift(largest);
    for (int j = 1; j <= n; ++j) W.a[i][j] = std::ldexp(A.a[i][j], rowShift[i]);
  }
  std::array<double, kMaxSize + 1> columnLargest{};
  for (int j = 1; j <= n; ++j) {
    double largest = 0;
    for (int i = 1; i <= n; ++i) largest = std::max(largest, std::fabs(W.a[i][j]));
    columnShift[j] = UnitShift(largest);
    for (int i = 1; i <= n; ++i) W.a[i][j] = std::ldexp(W.a[i][j], columnShift[j]);
    // The scaled largest value of each column is kept as the reference for the negligible-pivot
    // test.
    columnLargest[j] = std::ldexp(largest, columnShift[j]);
  }
  matrica E;
  E.n = W.n;
  E.m = W.m;
  // E starts as the identity and takes every row operation applied to W, so it ends as W's
  // inverse.
  for (int i = 1; i <= n; ++i) E.a[i][i] = 1;
  for (int k = 1; k <= n; ++k) {
    const int r = PivotRow(W, k);
    // A false return comes before A is written, so A stays as given.
    if (IsNegligiblePivot(W.a[r][k], columnLargest[k], negligiblePivot)) return false;
    if (r != k) {
      std::swap(W.a[r], W.a[k]);
      std::swap(E.a[r], E.a[k]);
    }
    // The E row is divided while W.a[k][k] still holds the pivot. The W row runs from n down to k,
    // so the pivot entry itself is divided last and every other entry uses the original value.
    // Columns below k are already zero and are skipped.
    for (int j = n; j >= 1; --j) E.a[k][j] = E.a[k][j] / W.a[k][k];
    for (int j = n; j >= k; --j) W.a[k][j] = W.a[k][j] / W.a[k][k];
    for (int i = 1; i <= n; ++i) {
      if (i == k) continue;
      // f is saved first because W.a[i][k] is overwritten at j = k.
      const double f = W.a[i][k];
      for (int j = 1; j <= n; ++j) E.a[i][j] = E.a[i][j] - E.a[k][j] * f;
      for (int j = n; j >= k; --j) W.a[i][j] = W.a[i][j] - W.a[k][j] * f;
    }
  }
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) E.a[i][j] = std::ldexp(E.a[i][j], columnShift[i] + rowShift[j]);
  // A's own column count is restored, so only the n × n block changes.
  E.m = A.m;
  A = E;
  return true;
}

vector MatrixMulVector(const matrica& A, const vector& v) {
  vector r;
  r.n = A.n;
  // Entries of v beyond A's columns, or columns beyond v's count, take no part.
  const int count = std::min(A.m, v.n);
  for (int i = 1; i <= A.n; ++i) {
    double s = 0;
    for (int j = 1; j <= count; ++j) s = s + A.a[i][j] * v.x[j];
    r.x[i] = s;
  }
  return r;
}

bool SolveLinearSystem(const matrica& A, const vector& b, vector& x, double negligiblePivot) {
  matrica M = A;
  vector rhs = b;
  // The system is cut to the leading square block; when the columns outnumber the rows, b is cut
  // to the rows as well.
  if (M.m > M.n) {
    M.m = M.n;
    rhs.n = std::min(rhs.n, M.n);
  } else if (M.n > M.m) {
    M.n = M.m;
  }
  if (!InvertMatrix(M, negligiblePivot)) {
    // A failed solve leaves x empty (n = 0).
    x = vector();
    return false;
  }
  x = MatrixMulVector(M, rhs);
  return true;
}

std::string RealToStr(double value) {
  std::string text = FormatFixed(value, 4);
  // Short texts are padded on the left to 8 characters.
  if (text.size() < 8) text.insert(0, 8 - text.size(), ' ');
  return text;
}

vector VectorCopy(const vector& v) { return CopyOf(v); }
vector VectorAdd(const vector& a, const vector& b) { return Added(a, b); }
vector VectorSub(const vector& a, const vector& b) { return Subtracted(a, b); }
double VectorDot(const vector& a, const vector& b) { return Dot<double>(a, b); }
bool VectorEqual(const vector& a, const vector& b) { return Equal(a, b); }
bool VectorGreater(const vector& a, const vector& b) { return Greater(a, b); }

std::string VectorText(const vector& v) {
  std::string out;
  for (int i = 1; i <= v.n; ++i) out += "  " + RealToStr(v.x[i]);
  return out;
}

void PrintVector(const vector& v) { PrintLine(VectorText(v)); }

double Determinant(const matrica& A) {
  std::vector<int> rows;
  for (int i = 1; i <= A.n; ++i) rows.push_back(i);
  return DeterminantOf(A, rows, 1);
}

int NonZeroMinorCount(const matrica& A) {
  matrica current = A;
  const int k = std::min(A.n, A.m);
  current.n = static_cast<std::uint8_t>(k);
  current.m = static_cast<std::uint8_t>(k);
  int count = 0;
  for (int j = 1; j <= k && j <= current.n; ++j) {
    // Each minor removes row and column j of the already shrunken matrix. A 3 × 3 identity gives
    // 2: the 3 × 3 and the 2 × 2 blocks count, then j = 3 exceeds the 1 × 1 size and the loop
    // stops.
    if (Determinant(current) != 0) ++count;
    current.Minor(current, j, j);
  }
  return count;
}

vector GetRow(const matrica& A, int r) { return A.GetRow(r); }
vector GetColumn(const matrica& A, int c) { return A.GetColumn(c); }

std::string MatrixRowText(const matrica& A, int r) { return RowText(A, r, "  ", RealToStr); }

void PrintMatrix(const matrica& A) {
  for (int i = 1; i <= A.n; ++i) PrintLine(MatrixRowText(A, i));
}

ByteVector ByteVectorCopy(const ByteVector& v) { return CopyOf(v); }
ByteVector ByteVectorAdd(const ByteVector& a, const ByteVector& b) { return Added(a, b); }
ByteVector ByteVectorSub(const ByteVector& a, const ByteVector& b) { return Subtracted(a, b); }
int ByteVectorDot(const ByteVector& a, const ByteVector& b) { return Dot<int>(a, b); }
bool ByteVectorEqual(const ByteVector& a, const ByteVector& b) { return Equal(a, b); }
bool ByteVectorGreater(const ByteVector& a, const ByteVector& b) { return Greater(a, b); }

std::string ByteVectorText(const ByteVector& v) {
  std::string out;
  for (int i = 1; i <= v.n; ++i) out += " " + ByteText(v.x[i]);
  return out;
}

void PrintByteVector(const ByteVector& v) {
  std::string out;
  // Unlike ByteVectorText, each number is followed by a space rather than preceded by one.
  for (int i = 1; i <= v.n; ++i) out += ByteText(v.x[i]) + " ";
  PrintLine(out);
}

ByteVector GetRow(const ByteMatrica& A, int r) { return A.GetRow(r); }
ByteVector GetColumn(const ByteMatrica& A, int c) { return A.GetColumn(c); }

std::string ByteMatrixRowText(const ByteMatrica& A, int r) { return RowText(A, r, " ", DigitText); }

void PrintByteMatrix(const ByteMatrica& A) {
  for (int i = 1; i <= A.n; ++i) {
    std::string out;
    for (int j = 1; j <= A.m; ++j) out += ByteText(A.a[i][j]) + " ";
    PrintLine(out);
  }
}

ByteVector VectorToBytes(const vector& v) {
  ByteVector r;
  r.n = v.n;
  for (int i = 1; i <= v.n; ++i) {
    bool valid = false;
    double truncated = 0;
    r.x[i] = TruncatedByte(v.x[i], valid, truncated);
  }
  return r;
}

std::string ByteText(std::uint8_t b) { return IntegerText(b); }

std::string DigitText(std::uint8_t b) {
  if (b < 10) return ByteText(b);
  if (b > 35) return "?";
  // In ASCII, 10 + 55 is 'A' and 35 + 55 is 'Z'.
  return std::string(1, static_cast<char>(b + 55));
}

std::string TrimmedRealText(double x) {
  std::string text = FormatFixed(x, 6);
  // Text for a non-finite value is returned as FormatFixed gave it, with no trimming.
  if (!std::isfinite(x)) return text;
  while (!text.empty() && text.back() == '0') text.pop_back();
  return text;
}

bool NearlyEqual(double a, double b) {
  // The difference is taken relative to a: a = 100, b = 104 gives 0.04, true. With a = 0 the test
  // becomes absolute.
  if (a != 0) return std::fabs((a - b) / a) < 0.05;
  return std::fabs(b) < 0.05;
}

}  // namespace uMatrix
