#pragma once
// Fixed-size linear algebra of the least-squares fits: a vector of at most 100 entries, a matrix
// of at most 100 x 100, both 1-based plain values (index 0 unused), the Gauss-Jordan inversion,
// the matrix-vector product and the linear-system solver, with a wider toolbox of vector and
// matrix operations and the same family on byte-valued vectors and matrices (byte arithmetic
// wraps modulo 256).
//
// The arithmetic routines do not test counts against the capacity: callers keep every count
// within 0 .. 100. Routines that insert rows or columns refuse to grow past 100.

#include <array>
#include <concepts>
#include <cstdint>
#include <string>

namespace uMatrix {

constexpr int kMaxSize = 100;

template <typename T>
struct TVector {
  std::uint8_t n = 0;               // entries in use
  std::array<T, kMaxSize + 1> x{};  // x[1 .. n]
};

template <typename T>
struct TMatrix {
  std::uint8_t n = 0;                                         // rows in use
  std::uint8_t m = 0;                                         // columns in use
  std::array<std::array<T, kMaxSize + 1>, kMaxSize + 1> a{};  // a[row][column], 1-based

  TMatrix() { Init(); }
  // All entries 0, no rows, no columns.
  void Init();
  // Takes B's counts and entries [1..n, 1..m].
  void Assign(const TMatrix& B);
  // a[i][j] +/-= B.a[i][j] for i = 1..B.n, j = 1..B.m; the counts stay.
  void Add(const TMatrix& B);
  void Sub(const TMatrix& B);
  // Self := Self * B over k = 1..Self.m: Self.n rows, B.m columns (inner sizes not compared).
  void Multiply(const TMatrix& B);
  // Self := Self * B^-1; Self stays as it is when B is singular.
  void DivideRight(const TMatrix& B) requires std::floating_point<T>;
  void Transpose();
  // Self := B without row r and column c (a row or column outside B removes nothing there).
  void Minor(TMatrix B, int r, int c);
  bool Equal(const TMatrix& B) const;         // over Self's counts; true when Self is empty
  bool GreaterEqual(const TMatrix& B) const;  // a >= B.a over Self's counts
  // One row holding v.
  void FromVector(const TVector<T>& v);
  TVector<T> GetRow(int r) const;     // Self.m entries
  TVector<T> GetColumn(int c) const;  // Self.n entries
  // A new row r (1 .. n + 1) holding v's first min(v.n, m) entries, the rest 0; nothing when the
  // matrix has 100 rows or r is outside 1 .. n + 1. The same on columns.
  void InsertRow(int r, const TVector<T>& v);
  void InsertColumn(int c, const TVector<T>& v);
  void AppendRow(const TVector<T>& v) { InsertRow(n + 1, v); }
  void AppendColumn(const TVector<T>& v) { InsertColumn(m + 1, v); }
  // B's rows as new rows r .., each cut to m entries or padded with 0; nothing when the rows would
  // pass 100 or r is outside 1 .. n + 1. The same on columns.
  void InsertRows(int r, const TMatrix& B);
  void InsertColumns(int c, const TMatrix& B);
  void AppendRows(const TMatrix& B) { InsertRows(n + 1, B); }
  void AppendColumns(const TMatrix& B) { InsertColumns(m + 1, B); }
  // Each entry of A truncated toward zero; a truncation of 255 or more, NaN, an infinity or a
  // magnitude beyond the 64-bit range gives 0, any other its low 8 bits.
  void FromMatrix(const TMatrix<double>& A) requires std::same_as<T, std::uint8_t>;
};

using vector = TVector<double>;
using matrica = TMatrix<double>;
using ByteVector = TVector<std::uint8_t>;
using ByteMatrica = TMatrix<std::uint8_t>;

// A pivot at most this fraction of the largest entry of its column (both after the scaling below)
// counts as 0 in a matrix whose entries are exact: what is left of it is the rounding of the
// elimination. Matrices summed from data have a larger rounding and pass their own bound.
constexpr double kNegligiblePivot = 0x1p-46;

// Replaces square A (n x n) by its inverse. Gauss-Jordan on A scaled by powers of two (exact) so
// that every row and then every column has its largest magnitude in [1, 2); at each column the
// pivot is the entry of largest magnitude from the diagonal down (a not-a-number entry is taken
// as it is and propagates). False, A unchanged, when a pivot is 0 or at most negligiblePivot
// times the largest entry of its column: A is singular to working accuracy.
bool InvertMatrix(matrica& A, double negligiblePivot = kNegligiblePivot);
// r.n = A.n, r.x[i] = sum over j = 1 .. min(A.m, v.n) of A.a[i][j] * v.x[j], from j = 1 up.
vector MatrixMulVector(const matrica& A, const vector& v);
// x = inverse of the leading k x k block of A (k = min(A.n, A.m), InvertMatrix) times b (the
// first min(k, b.n) entries of b take part). False, x.n = 0, when the block is singular.
bool SolveLinearSystem(const matrica& A, const vector& b, vector& x,
                       double negligiblePivot = kNegligiblePivot);
// The system's fixed notation (FormatFixed) with exactly 4 decimals, right-aligned in at least 8
// characters: 1.5 gives "  1.5000".
std::string RealToStr(double value);

vector VectorCopy(const vector& v);
vector VectorAdd(const vector& a, const vector& b);  // the longer operand's count and entries
vector VectorSub(const vector& a, const vector& b);  // a's count and entries
double VectorDot(const vector& a, const vector& b);  // over min(a.n, b.n)
bool VectorEqual(const vector& a, const vector& b);  // false for an empty a
bool VectorGreater(const vector& a, const vector& b);
std::string VectorText(const vector& v);  // "  " + RealToStr per entry
void PrintVector(const vector& v);        // VectorText and a line end to standard output

// Expansion along the first column (A treated as n x n; 0 for n = 0).
double Determinant(const matrica& A);
// Counts the non-zero determinants of A cut to k x k (k = min(n, m)) and of the minors made by
// removing row j and column j in turn, j = 1 .. while j is within the shrunken size.
int NonZeroMinorCount(const matrica& A);
vector GetRow(const matrica& A, int r);
vector GetColumn(const matrica& A, int c);
std::string MatrixRowText(const matrica& A, int r);  // empty for r = 0 or r > n
void PrintMatrix(const matrica& A);

ByteVector ByteVectorCopy(const ByteVector& v);
ByteVector ByteVectorAdd(const ByteVector& a, const ByteVector& b);
ByteVector ByteVectorSub(const ByteVector& a, const ByteVector& b);
int ByteVectorDot(const ByteVector& a, const ByteVector& b);
bool ByteVectorEqual(const ByteVector& a, const ByteVector& b);
bool ByteVectorGreater(const ByteVector& a, const ByteVector& b);
std::string ByteVectorText(const ByteVector& v);  // " " + decimal per entry
void PrintByteVector(const ByteVector& v);
ByteVector GetRow(const ByteMatrica& A, int r);
ByteVector GetColumn(const ByteMatrica& A, int c);
std::string ByteMatrixRowText(const ByteMatrica& A, int r);  // " " + DigitText per entry
void PrintByteMatrix(const ByteMatrica& A);
// Each entry truncated toward zero and reduced to its low 8 bits; NaN, the infinities and
// magnitudes beyond the 64-bit range give 0.
ByteVector VectorToBytes(const vector& v);

std::string ByteText(std::uint8_t b);
// "A" for 10, "B" for 11 ... "Z" for 35, "?" beyond; the decimal text below 10.
std::string DigitText(std::uint8_t b);
// FormatFixed with 6 decimals without the fraction's trailing zeros (12.5 gives "12.5", 3 gives
// "3.").
std::string TrimmedRealText(double x);
// |(a - b) / a| < 0.05, or |b| < 0.05 for a = 0.
bool NearlyEqual(double a, double b);

}  // namespace uMatrix
