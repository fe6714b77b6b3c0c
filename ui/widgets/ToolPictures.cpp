#include "ui/widgets/ToolPictures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIconEngine>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "ui/widgets/PicturePalette.h"

namespace {

using namespace picture_palette;

// The strokes of arrows and signs; the bands of good and bad fragments (the fragment chart's
// hues, deeper, so that they show on a small button).
constexpr QColor kInk(0x33, 0x3d, 0x4a);
constexpr QColor kGoodFill(0x6c, 0xc9, 0x6c);
constexpr QColor kGoodFrame(0x1f, 0x6e, 0x2c);
constexpr QColor kBadFill(0xe8, 0x6a, 0x6a);
constexpr QColor kBadFrame(0x8f, 0x1f, 0x1f);

// A picture on a canvas of `side` x `side` pixels, laid out in sixteenths of the side (the
// "units" below). Positions snap to pixel edges symmetrically about the centre, so that a
// picture, its mirror image and its quarter turn put their edges on the same whole pixels and
// straight strokes stay sharp at every size.
class TSketch {
 public:
  TSketch(QPainter& painter, int side)
      : p_(painter),
        side_(side),
        stroke_(std::max(1, static_cast<int>(std::lround(side / 16.0)))) {}

  // The pixel edge nearest to position `v` (units), mirrored exactly about the centre.
  double At(double v) const {
    if (v <= 8) return std::floor(v * side_ / 16.0 + 0.5);
    return side_ - std::floor((16 - v) * side_ / 16.0 + 0.5);
  }
  double Pixels(double units) const { return units * side_ / 16.0; }
  QPointF Point(double x, double y) const { return {At(x), At(y)}; }

  // A stroke of 2 * `half` units (at least one pixel on either side) centred on `centre`: the
  // pixel edges it runs between.
  std::pair<double, double> Span(double centre, double half) const {
    const double c = At(centre);
    const double h = std::max(1.0, std::round(Pixels(half)));
    return {c - h, c + h};
  }

  void Fill(double l, double t, double r, double b, const QColor& color) const {
    p_.fillRect(QRectF(At(l), At(t), At(r) - At(l), At(b) - At(t)), color);
  }
  // A horizontal bar between `l` and `r`, 2 * `half` units high around `y`.
  void HBar(double l, double r, double y, double half, const QColor& color) const {
    const auto [top, bottom] = Span(y, half);
    p_.fillRect(QRectF(At(l), top, At(r) - At(l), bottom - top), color);
  }
  void VBar(double x, double half, double t, double b, const QColor& color) const {
    const auto [left, right] = Span(x, half);
    p_.fillRect(QRectF(left, At(t), right - left, At(b) - At(t)), color);
  }
  // A rectangle filled with `fill` and outlined inside its edges by a whole-pixel `frame`.
  void Band(double l, double t, double r, double b, const QColor& fill, const QColor& frame) const {
    const QRectF box(At(l), At(t), At(r) - At(l), At(b) - At(t));
    p_.fillRect(box, fill);
    const double w = stroke_;
    p_.fillRect(QRectF(box.left(), box.top(), box.width(), w), frame);
    p_.fillRect(QRectF(box.left(), box.bottom() - w, box.width(), w), frame);
    p_.fillRect(QRectF(box.left(), box.top(), w, box.height()), frame);
    p_.fillRect(QRectF(box.right() - w, box.top(), w, box.height()), frame);
  }
  void Polygon(std::initializer_list<QPointF> units, const QColor& color) const {
    QPolygonF polygon;
    for (const QPointF& u : units) polygon << Point(u.x(), u.y());
    p_.setPen(Qt::NoPen);
    p_.setBrush(color);
    p_.drawPolygon(polygon);
  }
  // A line through the points, `width` units wide (at least one pixel), with round ends.
  void Polyline(std::initializer_list<QPointF> units, double width, const QColor& color) const {
    QPainterPath path;
    bool first = true;
    for (const QPointF& u : units) {
      const QPointF at(Pixels(u.x()), Pixels(u.y()));
      if (first)
        path.moveTo(at);
      else
        path.lineTo(at);
      first = false;
    }
    p_.setPen(
        QPen(color, std::max(1.0, Pixels(width)), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p_.setBrush(Qt::NoBrush);
    p_.drawPath(path);
  }

  // Quarter turn clockwise about the centre: an X picture becomes its Y picture.
  void TurnQuarter() const {
    p_.translate(side_, 0);
    p_.rotate(90);
  }
  // Mirror image about the vertical centre line: a left picture becomes its right picture.
  void Mirror() const {
    p_.translate(side_, 0);
    p_.scale(-1, 1);
  }
  QPainter& Painter() const { return p_; }

 private:
  QPainter& p_;
  int side_;
  int stroke_;  // frame width in pixels
};

// A triangular arrow head with its tip at (`tip`, 8), pointing left when `left`.
void ArrowHead(const TSketch& s, double tip, bool left, const QColor& color) {
  const double base = left ? tip + 4 : tip - 4;
  s.Polygon({{tip, 8}, {base, 3.5}, {base, 12.5}}, color);
}

// "<- | ->" (outward) or "-> | <-" (inward) along X.
void ArrowsFromCentre(const TSketch& s, bool outward) {
  s.VBar(8, 0.5, 2.5, 13.5, kInk);
  if (outward) {
    s.HBar(10, 12.5, 8, 1, kInk);
    ArrowHead(s, 15.5, false, kInk);
    s.HBar(3.5, 6, 8, 1, kInk);
    ArrowHead(s, 0.5, true, kInk);
  } else {
    s.HBar(0.5, 3, 8, 1, kInk);
    ArrowHead(s, 6.5, false, kInk);
    s.HBar(13, 15.5, 8, 1, kInk);
    ArrowHead(s, 9.5, true, kInk);
  }
}

// "|<->|": a double arrow between two bars.
void FitBetweenBars(const TSketch& s) {
  s.VBar(1.25, 0.5, 2, 14, kInk);
  s.VBar(14.75, 0.5, 2, 14, kInk);
  s.HBar(6, 10, 8, 1, kInk);
  ArrowHead(s, 2.75, true, kInk);
  ArrowHead(s, 13.25, false, kInk);
}

// The measured curve drawn over the bands of the fragment pictures.
void Curve(const TSketch& s, const QColor& color) {
  s.Polyline({{1, 11.5}, {4, 7.5}, {7, 10}, {10, 5}, {12.5, 7.5}, {15, 4.5}}, 1.25, color);
}

void Magnifier(const TSketch& s) {
  QPainter& p = s.Painter();
  p.setPen(QPen(kInk, std::max(1.0, s.Pixels(1.5))));
  p.setBrush(QColor(0x9c, 0xc4, 0xf0, 0xb0));
  p.drawEllipse(QPointF(s.Pixels(6.5), s.Pixels(6.5)), s.Pixels(4.5), s.Pixels(4.5));
  s.Polyline({{10.2, 10.2}, {14.5, 14.5}}, 2.5, kInk);
}

void Triangle(const TSketch& s, double tip, double base) {
  s.Polygon({{tip, 8}, {base, 2.5}, {base, 13.5}}, kInk);
}

void Diskette(const TSketch& s) {
  QPainter& p = s.Painter();
  p.setPen(Qt::NoPen);
  p.setBrush(kBlue);
  const double r = s.Pixels(1.5);
  p.drawRoundedRect(QRectF(s.Point(1, 1), s.Point(15, 15)), r, r);
  s.Fill(4.5, 1, 11.5, 6, QColor(0xe4, 0xe8, 0xee));
  s.Fill(9, 2, 10.5, 5, kBlue.darker(140));
  s.Fill(3.5, 8.5, 12.5, 15, Qt::white);
  s.HBar(5, 11, 11, 0.5, QColor(0xa0, 0xb4, 0xd0));
}

void Pencil(const TSketch& s) {
  QPainter& p = s.Painter();
  p.translate(s.Pixels(8), s.Pixels(8));
  p.rotate(-45);
  p.translate(-s.Pixels(8), -s.Pixels(8));
  const double w = std::max(1.0, s.Pixels(0.75));
  auto part = [&](const QPolygonF& units, const QColor& fill) {
    QPolygonF polygon;
    for (const QPointF& u : units) polygon << QPointF(s.Pixels(u.x()), s.Pixels(u.y()));
    p.setPen(QPen(kInk, w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(fill);
    p.drawPolygon(polygon);
  };
  part(QPolygonF({{0.5, 5.8}, {3, 5.8}, {3, 10.2}, {0.5, 10.2}}), QColor(0xe8, 0x8a, 0x9a));
  part(QPolygonF({{3, 5.8}, {11, 5.8}, {11, 10.2}, {3, 10.2}}), QColor(0xf0, 0xa8, 0x30));
  part(QPolygonF({{11, 5.8}, {15.5, 8}, {11, 10.2}}), QColor(0xf5, 0xd9, 0xa8));
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  p.drawPolygon(
      QPolygonF({QPointF(s.Pixels(13.6), s.Pixels(7.05)), QPointF(s.Pixels(15.5), s.Pixels(8)),
                 QPointF(s.Pixels(13.6), s.Pixels(8.95))}));
}

void SmallChart(const TSketch& s) {
  s.Band(1, 2, 15, 14, Qt::white, kGrey);
  s.Polyline({{2.5, 11}, {5, 7}, {8, 9}, {10.5, 5}, {13.5, 6.5}}, 1.25, kBlue);
  s.Polyline({{2.5, 12}, {5, 8.5}, {8, 10}, {10.5, 6.5}, {13.5, 8}}, 1.0, kRed);
}

void CrossedChart(const TSketch& s) {
  s.VBar(1.5, 0.5, 1, 15, kGrey);
  s.HBar(1, 15, 14.5, 0.5, kGrey);
  s.Polyline({{3, 11}, {6, 7}, {9, 9}, {13, 4}}, 1.0, QColor(0x8a, 0xaa, 0xd8));
  s.Polyline({{5, 3.5}, {14, 12.5}}, 2, kRed);
  s.Polyline({{14, 3.5}, {5, 12.5}}, 2, kRed);
}

void Paint(QPainter& painter, TToolPicture picture, int side) {
  const TSketch s(painter, side);
  switch (picture) {
    case TToolPicture::StretchY:
      s.TurnQuarter();
      [[fallthrough]];
    case TToolPicture::StretchX:
      ArrowsFromCentre(s, true);
      break;
    case TToolPicture::ShrinkY:
      s.TurnQuarter();
      [[fallthrough]];
    case TToolPicture::ShrinkX:
      ArrowsFromCentre(s, false);
      break;
    case TToolPicture::AutoScaleY:
      s.TurnQuarter();
      [[fallthrough]];
    case TToolPicture::AutoScaleX:
      FitBetweenBars(s);
      break;
    case TToolPicture::FullInterval:
      s.Band(0.5, 3, 15.5, 13, kGoodFill, kGoodFrame);
      Curve(s, kBlue);
      break;
    case TToolPicture::ZoomMode:
      Magnifier(s);
      break;
    case TToolPicture::MarkGood:
      s.Band(5, 2, 11, 14, kGoodFill, kGoodFrame);
      Curve(s, kBlue);
      break;
    case TToolPicture::MarkBad:
      s.Band(5, 2, 11, 14, kBadFill, kBadFrame);
      Curve(s, kBlue);
      break;
    case TToolPicture::AutoSplit:
      s.Band(0.5, 3, 5, 13, kGoodFill, kGoodFrame);
      s.Band(5.75, 3, 10.25, 13, kGoodFill, kGoodFrame);
      s.Band(11, 3, 15.5, 13, kGoodFill, kGoodFrame);
      break;
    case TToolPicture::ClearChart:
      CrossedChart(s);
      break;
    case TToolPicture::JumpToEnd:
      s.Mirror();
      [[fallthrough]];
    case TToolPicture::JumpToStart:
      s.Fill(2, 2.5, 4, 13.5, kInk);
      Triangle(s, 5, 14);
      break;
    case TToolPicture::PanRight:
      s.Mirror();
      [[fallthrough]];
    case TToolPicture::PanLeft:
      Triangle(s, 3, 12.5);
      break;
    case TToolPicture::Save:
      Diskette(s);
      break;
    case TToolPicture::Edit:
      Pencil(s);
      break;
    case TToolPicture::ShowChart:
      SmallChart(s);
      break;
    case TToolPicture::Add:
      s.VBar(8, 1, 2, 14, kGreen);
      s.HBar(2, 14, 8, 1, kGreen);
      break;
    case TToolPicture::Close:
      s.Polyline({{3.5, 3.5}, {12.5, 12.5}}, 2, kInk);
      s.Polyline({{12.5, 3.5}, {3.5, 12.5}}, 2, kInk);
      break;
  }
}

// Paints its picture for every size asked (a square of the smaller side, centred), keeping the
// pixmaps it made: a button asks for the same one at every repaint.
class TToolPictureEngine final : public QIconEngine {
 public:
  explicit TToolPictureEngine(TToolPicture picture) : picture_(picture) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatio() : 1.0;
    QPixmap picture = pixmap(rect.size() * ratio, mode, state);
    picture.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect.topLeft(), picture);
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
    for (const TMade& made : made_)
      if (made.Size == size && made.Mode == mode) return made.Pixmap;
    const int side = std::min(size.width(), size.height());
    if (side <= 0) return {};
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    {
      QPainter painter(&pixmap);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.translate((size.width() - side) / 2, (size.height() - side) / 2);
      Paint(painter, picture_, side);
    }
    if (mode == QIcon::Disabled) {
      QStyleOption option;
      option.palette = QApplication::palette();
      pixmap = QApplication::style()->generatedIconPixmap(QIcon::Disabled, pixmap, &option);
    }
    made_.push_back({size, mode, pixmap});
    return pixmap;
  }

  QIconEngine* clone() const override { return new TToolPictureEngine(picture_); }
  bool isNull() override { return false; }
  QString key() const override { return QStringLiteral("TToolPictureEngine"); }

 private:
  struct TMade {
    QSize Size;
    QIcon::Mode Mode;
    QPixmap Pixmap;
  };
  TToolPicture picture_;
  std::vector<TMade> made_;
};

}  // namespace

QIcon ToolIcon(TToolPicture picture) { return QIcon(new TToolPictureEngine(picture)); }

void ShowToolPicture(QAbstractButton& button, TToolPicture picture, const QString& hint) {
  button.setText({});
  button.setIcon(ToolIcon(picture));
  button.setToolTip(hint);
  button.setAccessibleName(hint);
}
