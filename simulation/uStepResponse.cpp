/*
 * Computes a transfer function's step response analytically. StepImage forms the Laplace image, W
 * / s times the amplitude, plus initial-value terms when asked; PartialFractions expands it. The
 * roots, residues and flags of that expansion then drive two things: StepResponseTable, which sums
 * the terms on a time grid, and StepResponseFormula, which writes the same terms as text. Both ask
 * TermOf about each root, so the table and the text skip the same roots and use the same powers.
 * StepResponse runs these in order and empties both outputs when the image or its expansion fails.
 */
#include "simulation/uStepResponse.h"

#include <algorithm>
#include <cmath>

#include "core/expression/UnitStringExpression.h"
#include "core/text/NumberText.h"
#include "simulation/uFixedText.h"
#include "simulation/uPartialFractions.h"

namespace {

// What root l of an expansion contributes: coefficient R of 1/(s - p)^(Power + 1), once for a
// real pole, twice its real part for the first root of a conjugate pair.
struct Term {
  // Callers use a term only when Contributes is true. It stays false for a residue that is not
  // finite and for the second root of a conjugate pair.
  bool Contributes = false;
  bool Complex = false;
  int Power = 0;
  complex R;
  complex P;
};

Term TermOf(int l, const PFComplexVector& Roots, const PFComplexVector& Residues,
            const PFByteVector& IsComplex, const PFByteVector& IsRepeated,
            const PFByteVector& Order) {
  Term term;
  term.R = Residues[l];
  term.P = Roots[l];
  if (!std::isfinite(term.R.re) || !std::isfinite(term.R.im) || !term.R.IsFinite()) return term;
  term.Complex = IsComplex[l] != 0;
  if (term.Complex) {
    // Complex roots with an even nonzero Order are skipped, since their partner with the odd Order
    // already adds twice the real part.
    if (Order[l] != 0 && Order[l] % 2 == 0) return term;  // the conjugate of an earlier root
    // The odd orders 1, 3, 5 of a complex root give Power 0, 1, 2. For example, Order 3 gives
    // max(2, 0) / 2 = 1, a tau term.
    term.Power = std::max(Order[l] - 1, 0) / 2;
  } else if (IsRepeated[l]) {
    // For a repeated real root, Order 3 gives Power 2, that is tau^2 / 2!. A root that is not
    // repeated keeps Power 0.
    term.Power = std::max(Order[l] - 1, 0);
  }
  term.Contributes = true;
  return term;
}

// A delay of NaN or infinity is treated as no delay.
double UsableDelay(double delay) { return std::isfinite(delay) ? delay : 0; }

std::string f(double x) { return FixedText(x, 4, 8); }

std::string DelayText(double delay) {
  if (delay == std::trunc(delay)) return FixedText(delay, 0, 4);
  std::string text = FormatGeneral(delay, 15);
  // Left-pads short texts with spaces to 4 characters, the width an integral delay gets.
  if (text.size() < 4) text.insert(0, 4 - text.size(), ' ');
  return text;
}

// "t", "t^2", ... (or the delayed argument) for the power of tau; empty for power 0.
std::string PowerText(const std::string& arg, int power) {
  if (power == 0) return "";
  return power == 1 ? arg : arg + "^" + IntegerToText(power);
}

std::string RealTermText(const Term& term, const std::string& arg) {
  // Dividing by Power! matches the weight used by StepResponseTable.
  const double c = term.R.re / FactorialInt(term.Power);
  std::string text = " " + f(c);
  if (term.Power > 0) text += "*" + PowerText(arg, term.Power);
  // The exponential is left out when |Re p| < 1e-8, so the pole at the origin from the step prints
  // as a bare constant.
  if (std::fabs(term.P.re) >= 1e-8) text += "*exp(" + f(term.P.re) + "*" + arg + ")";
  return text;
}

std::string ComplexTermText(const Term& term, const std::string& arg) {
  const double scale = FactorialInt(term.Power);
  const double cr = term.R.re / scale;
  const double ci = term.R.im / scale;
  const std::string wave = f(term.P.im) + "*" + arg;
  std::string text = " 2*";
  if (term.Power > 0) text += PowerText(arg, term.Power) + "*";
  if (std::fabs(term.P.re) >= 1e-8) text += "exp(" + f(term.P.re) + "*" + arg + ")*";
  // 2 Re(R e^(p tau)) = 2 e^(a tau)(Rr cos(b tau) - Ri sin(b tau)). The printed sign flips with ci
  // so that the sine's coefficient is shown as a magnitude.
  text += "(" + f(cr) + "*cos(" + wave + ") " + (ci >= 0 ? "-" : "+") + " " + f(std::fabs(ci)) +
          "*sin(" + wave + "))";
  return text;
}

}  // namespace

bool StepImage(const PFVector& Initial, bool WithInitial, TransferFunction& Image, double Amplitude,
               const TransferFunction& W) {
  const int n = std::min<int>(W.DenDegree, kMaxDegree);
  // The image has degree n + 1, so W's denominator degree must stay below kMaxDegree.
  if (n >= kMaxDegree) return false;
  TransferFunction image;
  image.Gain = 1;
  image.Delay = W.Delay;
  image.DenDegree = static_cast<std::uint8_t>(n + 1);
  // Multiplying by s shifts each denominator coefficient up one power and leaves the s^0
  // coefficient 0.
  image.Den[0] = 0;
  for (int k = 0; k <= n; ++k) image.Den[k + 1] = W.Den[k];
  const int m = std::min<int>(W.NumDegree, kMaxDegree);
  if (!WithInitial) {
    image.NumDegree = static_cast<std::uint8_t>(m);
    // W's gain and the amplitude go into the numerator, which is why the image's Gain is 1.
    for (int i = 0; i <= m; ++i) image.Num[i] = W.Gain * W.Num[i] * Amplitude;
  } else {
    image.NumDegree = static_cast<std::uint8_t>(n);
    // Initial[k] is the k-th derivative of the output at t = 0: the image of
    // Den(d/dt) y = Gain Num(d/dt) u then has sum_{m >= i} Den[m] Initial[m - i] at s^i for
    // i >= 1, and nothing at s^0 (the final value does not depend on the initial state).
    for (int i = 0; i <= n; ++i) {
      double forced = i <= m ? W.Gain * W.Num[i] * Amplitude : 0;
      double free = 0;
      if (i > 0)
        for (int k = i; k <= n; ++k) free += W.Den[k] * Initial[k - i];
      image.Num[i] = forced + free;
    }
  }
  Image = image;
  return true;
}

void StepResponseTable(const PFComplexVector& Roots, const PFComplexVector& Residues,
                       std::uint8_t Count, const PFByteVector& IsComplex,
                       const PFByteVector& IsRepeated, const PFByteVector& Order, double Delay,
                       double Start, double Step, std::uint8_t Points, TablPK& Table) {
  const int points = std::min<int>(Points, kTableLast);
  const int count = std::min<int>(Count, kMaxDegree);
  Table.Count = 0;
  // On a bad Step or zero points, only Count is reset; the T and Y entries are left as they were.
  if (points == 0 || !(Step > 0) || !std::isfinite(Step)) return;
  const double delay = UsableDelay(Delay);
  double t = Start;
  for (int k = 1; k <= points; ++k) {
    long double y = 0;
    // Times before the delay give y = 0.
    if (t >= delay) {
      const double tau = t - delay;
      for (int l = 1; l <= count; ++l) {
        Term term = TermOf(l, Roots, Residues, IsComplex, IsRepeated, Order);
        if (!term.Contributes) continue;
        // Computes tau^Power / Power! * e^(Re p tau). The complex branch multiplies this by the
        // rotation of the residue.
        const long double weight = std::pow(static_cast<long double>(tau), term.Power) /
                                   FactorialInt(term.Power) * std::exp(term.P.re * tau);
        if (term.Complex)
          y += 2 * weight *
               (term.R.re * std::cos(term.P.im * tau) - term.R.im * std::sin(term.P.im * tau));
        else
          y += weight * term.R.re;
      }
    }
    // The table fills entries 1 ... points; entry 0 is never written here.
    Table.T[k] = t;
    Table.Y[k] = static_cast<double>(y);
    t += Step;
  }
  Table.Count = points;
}

void StepResponseFormula(std::string& Text, const PFComplexVector& Roots,
                         const PFComplexVector& Residues, std::uint8_t Count,
                         const PFByteVector& IsComplex, const PFByteVector& IsRepeated,
                         double Delay, const PFByteVector& Order) {
  const double delay = UsableDelay(Delay);
  const std::string arg = delay < 1e-8 ? "t" : "(t-" + DelayText(delay) + ")";
  Text = "y(t) =";
  for (int l = 1; l <= std::min<int>(Count, kMaxDegree); ++l) {
    Term term = TermOf(l, Roots, Residues, IsComplex, IsRepeated, Order);
    if (!term.Contributes) continue;
    if (term.Complex) {
      // A complex term's text starts with "2*", so it always needs a "+". A negative real
      // coefficient brings its own minus sign.
      if (l > 1) Text += " +";
      Text += ComplexTermText(term, arg);
    } else {
      if (l > 1 && term.R.re > 0) Text += " +";
      Text += RealTermText(term, arg);
    }
  }
}

bool StepResponse(const PFVector& Initial, bool WithInitial, std::uint8_t Points, TablPK& Table,
                  std::string& Text, double Amplitude, double Start, double Step,
                  const TransferFunction& W) {
  TransferFunction image;
  PFComplexVector roots, residues;
  PFByteVector isComplex{}, isRepeated{}, order{};
  std::uint8_t count = 0;
  // Short-circuit evaluation means PartialFractions runs only on an image that was formed.
  if (!StepImage(Initial, WithInitial, image, Amplitude, W) ||
      !PartialFractions(roots, residues, count, isComplex, isRepeated, order, image)) {
    Table.Count = 0;
    Text.clear();
    return false;
  }
  StepResponseTable(roots, residues, count, isComplex, isRepeated, order, W.Delay, Start, Step,
                    Points, Table);
  StepResponseFormula(Text, roots, residues, count, isComplex, isRepeated, W.Delay, order);
  return true;
}
