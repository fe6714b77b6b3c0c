/*
 * Draws the dynamics help picture into a pixmap and shows it in a frameless window of exactly that
 * size. TFormulaText lays out one HTML line with sub- and superscripts in a 12-pixel Calibri
 * document with no margin. DrawStructure measures four such lines and places them as one formula.
 * ModelStructurePicture stacks two formulas and the legend, placing each part below the bottom the
 * previous part returned.
 */
#include "ui/dialogs/fHelpWs.h"

#include <QLabel>
#include <QPainter>
#include <QTextDocument>

#include <QVBoxLayout>
#include <algorithm>

#include "ui/widgets/uComponents.h"

TFormHelpWs* FormHelpWs = nullptr;

namespace {

constexpr int kFontPixels = 12;
constexpr int kMargin = 6;

// A line of formula text with <sup> and <sub>, laid out once.
class TFormulaText {
 public:
  explicit TFormulaText(const QString& html) {
    QFont font(QStringLiteral("Calibri"));
    font.setPixelSize(kFontPixels);
    document_.setDefaultFont(font);
    // With a zero margin, Width and Height measure the text alone, so the offsets in DrawStructure
    // are exact.
    document_.setDocumentMargin(0);
    document_.setHtml(html);
  }
  // idealWidth is not a const member of QTextDocument, so Width is not const either.
  double Width() { return document_.idealWidth(); }
  double Height() const { return document_.size().height(); }
  void Draw(QPainter& painter, double left, double top) {
    painter.save();
    painter.translate(left, top);
    document_.drawContents(&painter);
    painter.restore();
  }

 private:
  QTextDocument document_;
};

// "W(s) =", the fraction numerator over denominator with its bar, then "= K(s)/D(s)"; returns the
// bottom of what was drawn.
double DrawStructure(QPainter& painter, double top, const QString& numerator,
                     const QString& denominator) {
  TFormulaText lead(QStringLiteral("W(s) ="));
  TFormulaText num(numerator);
  TFormulaText den(denominator);
  TFormulaText tail(QStringLiteral("= K(s)/D(s)"));
  // The bar is as wide as the wider of numerator and denominator; the narrower one is centred over
  // or under it.
  const double fraction = std::max(num.Width(), den.Width());
  const double left = kMargin + lead.Width() + 4;
  const double bar = top + num.Height() + 1;
  // The tops of "W(s) =" and the tail sit half their height above the bar, so both are centred
  // vertically on it.
  const double middle = bar - lead.Height() / 2;
  lead.Draw(painter, kMargin, middle);
  num.Draw(painter, left + (fraction - num.Width()) / 2, top);
  painter.drawLine(QPointF(left, bar), QPointF(left + fraction, bar));
  den.Draw(painter, left + (fraction - den.Width()) / 2, bar + 2);
  tail.Draw(painter, left + fraction + 4, middle);
  return bar + 2 + den.Height();
}

}  // namespace

QPixmap ModelStructurePicture() {
  QPixmap picture(TFormHelpWs::kPictureWidth, TFormHelpWs::kPictureHeight);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setPen(Qt::black);
  // Inset by one pixel, so the right and bottom edges of the border fall inside the pixmap.
  painter.drawRect(0, 0, picture.width() - 1, picture.height() - 1);
  const QString numerator = QStringLiteral(
      "b<sub>0</sub>s<sup>m</sup> + b<sub>1</sub>s<sup>m-1</sup> + … + b<sub>m</sub>");
  // The first formula starts kMargin from the top, the second 8 pixels below the first, and the
  // legend 6 pixels below the second.
  double y =
      DrawStructure(painter, kMargin, numerator,
                    QStringLiteral("a<sub>0</sub>s<sup>n</sup> + a<sub>1</sub>s<sup>n-1</sup>"
                                   " + … + a<sub>n</sub>"));
  y = DrawStructure(painter, y + 8, numerator,
                    QStringLiteral("s<sup>i</sup>(a<sub>0</sub>s<sup>n</sup> + "
                                   "a<sub>1</sub>s<sup>n-1</sup> + … + a<sub>n-i</sub>)"));
  TFormulaText legend(
      QStringLiteral("m – порядок числителя, n – порядок знаменателя,<br>i – степень интегратора"));
  legend.Draw(painter, kMargin, y + 6);
  return picture;
}

TFormHelpWs::TFormHelpWs(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
  setObjectName(QStringLiteral("FormHelpWs"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  // The window takes no mouse events; they go to whatever lies beneath it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  Image1 = MakeLabel(this, "Image1", {});
  Image1->setPixmap(ModelStructurePicture());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Image1);
  // The fixed size equals the pixmap size, and the layout has no margins, so the window shows the
  // picture exactly.
  setFixedSize(kPictureWidth, kPictureHeight);
}

TFormHelpWs::~TFormHelpWs() {
  if (FormHelpWs == this) FormHelpWs = nullptr;
}
