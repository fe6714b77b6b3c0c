/*
 * Draws every picture of the program in code. Picture makes a transparent, antialiased square
 * pixmap and runs a painting function on it. The helpers paint shared motifs in coordinates of a
 * 20-unit canvas, and some take a scale that shrinks them to the 16 px lists. The list makers
 * return icons in a fixed order, and callers pick them by position, so the order of entries must
 * stay as it is. ProgramLogo and BusyAnimationPictures draw at any size given, in proportion to
 * it.
 */
#include "ui/widgets/uImageLists.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>
#include <numbers>

#include "ui/widgets/PicturePalette.h"

namespace {

constexpr int kWorkSpaceSize = 16;
constexpr int kNavigationSize = 20;

using namespace picture_palette;

// A transparent square picture painted by `paint` on a 20 x 20 (or 16 x 16) canvas.
QPixmap Picture(int size, const std::function<void(QPainter&)>& paint) {
  // Filled with transparency first, since a new pixmap's pixels are not set.
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  paint(painter);
  return pixmap;
}

void Sheet(QPainter& p, const QColor& color) {
  p.setPen(QPen(kGrey, 1));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(3.5, 1.5, 12, 16));
  p.setPen(QPen(color, 1.5));
  for (double y = 5.5; y < 16; y += 3) p.drawLine(QPointF(6, y), QPointF(13, y));
}

// Four bars standing on y = 18 × scale, 4.2 units apart; at scale 1 the last spans x 14.6 to 17.6.
void Bars(QPainter& p, double scale) {
  p.setPen(Qt::NoPen);
  p.setBrush(kBlue);
  const double heights[] = {6, 12, 9, 15};
  for (int i = 0; i < 4; ++i)
    p.drawRect(
        QRectF((2 + 4.2 * i) * scale, (18 - heights[i]) * scale, 3 * scale, heights[i] * scale));
}

void Line(QPainter& p, const QColor& color, double scale) {
  p.setPen(QPen(color, 1.6 * scale));
  p.setBrush(Qt::NoBrush);
  QPainterPath path(QPointF(2 * scale, 15 * scale));
  path.lineTo(6 * scale, 9 * scale);
  path.lineTo(10 * scale, 12 * scale);
  path.lineTo(14 * scale, 4 * scale);
  path.lineTo(18 * scale, 7 * scale);
  p.drawPath(path);
}

// The rectangle and font follow `size` directly rather than a scale: the letter is 12 px high on
// 16 px and 15 px high on 20 px.
void Letter(QPainter& p, int size, const QString& text, const QColor& color) {
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), 3, 3);
  QFont font = p.font();
  font.setPixelSize(size * 3 / 4);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, text);
}

// Two chevrons, at x 5 and 10, each 4 units wide and spanning y 3 to 13, so they fit the 16 px
// canvas unscaled; the tip is on the left or right edge by `pointsLeft`.
void Chevron(QPainter& p, bool pointsLeft) {
  p.setPen(QPen(kGrey, 2));
  for (double x : {5.0, 10.0}) {
    const double tip = pointsLeft ? x : x + 4;
    const double back = pointsLeft ? x + 4 : x;
    p.drawLine(QPointF(back, 3), QPointF(tip, 8));
    p.drawLine(QPointF(tip, 8), QPointF(back, 13));
  }
}

// A funnel on a 20 x 20 canvas scaled by `scale`.
void Funnel(QPainter& p, double scale) {
  // The scale stays on the painter, so anything drawn after the funnel in the same picture would
  // be scaled too; every caller draws it last.
  p.scale(scale, scale);
  p.setPen(QPen(kBlue.darker(130), 1));
  p.setBrush(kBlue.lighter(130));
  p.drawPolygon(QPolygonF({{2, 3}, {18, 3}, {12, 10}, {12, 17}, {8, 15}, {8, 10}}));
}

}  // namespace

std::vector<QIcon> WorkSpacePictures() {
  const int s = kWorkSpaceSize;
  // 16 / 20 = 0.8, shrinking the 20-unit line motifs to the 16 px canvas.
  const double k = s / 20.0;
  // The positions match the indices of ImageList1.
  return {
      QIcon(Picture(s, [](QPainter& p) { Chevron(p, true); })),
      QIcon(Picture(s, [](QPainter& p) { Chevron(p, false); })),
      QIcon(Picture(s, [k](QPainter& p) { Line(p, kViolet, k); })),
      QIcon(Picture(s, [k](QPainter& p) { Line(p, kBlue, k); })),
      QIcon(Picture(s, [](QPainter& p) { Letter(p, s, QStringLiteral("S"), kGreen); })),
      QIcon(Picture(s, [](QPainter& p) { Letter(p, s, QStringLiteral("D"), kOrange); })),
  };
}

std::vector<QIcon> NavigationPictures() {
  const int s = kNavigationSize;
  return {
      QIcon(Picture(s,
                    [](QPainter& p) {
                      p.setPen(QPen(kOrange.darker(130), 1));
                      p.setBrush(QColor(0xf6, 0xc8, 0x5f));
                      p.drawRoundedRect(QRectF(1.5, 5.5, 17, 12), 2, 2);
                      p.drawRect(QRectF(1.5, 3.5, 7, 3));
                    })),
      QIcon(Picture(s, [](QPainter& p) { Sheet(p, kGreen); })),
      QIcon(Picture(s,
                    [](QPainter& p) {
                      Sheet(p, kGreen);
                      p.setPen(QPen(kRed, 2));
                      p.drawLine(QPointF(11, 12), QPointF(18, 12));
                      p.drawLine(QPointF(15, 9), QPointF(18, 12));
                      p.drawLine(QPointF(15, 15), QPointF(18, 12));
                    })),
      QIcon(Picture(s, [](QPainter& p) { Bars(p, 1.0); })),
      QIcon(Picture(
          s,
          [](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(kRed);
            // Seven scattered dots of radius 1.6.
            const QPointF dots[] = {{4, 15}, {7, 12}, {9, 13}, {11, 9}, {14, 7}, {16, 4}, {13, 10}};
            for (const QPointF& d : dots) p.drawEllipse(d, 1.6, 1.6);
          })),
      QIcon(Picture(s,
                    [](QPainter& p) {
                      p.setPen(Qt::NoPen);
                      p.setBrush(QColor(0xb6, 0xff, 0xb6));
                      p.drawRect(QRectF(2, 3, 7, 15));
                      p.setBrush(QColor(0xff, 0xb6, 0xb6));
                      p.drawRect(QRectF(11, 3, 7, 15));
                      Line(p, kBlue, 1.0);
                    })),
      QIcon(Picture(s, [](QPainter& p) { Letter(p, s, QStringLiteral("W"), kBlue); })),
      QIcon(Picture(s, [](QPainter& p) { Funnel(p, 1.0); })),
      QIcon(Picture(s,
                    [](QPainter& p) {
                      p.setPen(QPen(kGrey, 1.5));
                      p.drawLine(QPointF(3, 2), QPointF(3, 17));
                      p.drawLine(QPointF(3, 17), QPointF(18, 17));
                      p.setPen(QPen(kRed, 2));
                      p.drawLine(QPointF(4, 15), QPointF(17, 4));
                    })),
  };
}

QPixmap ProgramLogo(int size) {
  return Picture(size, [size](QPainter& p) {
    const double s = size;
    QLinearGradient fill(0, 0, 0, s);
    fill.setColorAt(0, QColor(0x3d, 0x8b, 0xe0));
    fill.setColorAt(1, QColor(0x1c, 0x4f, 0x9a));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // Corner radius is 18 % of the size at every size.
    p.drawRoundedRect(QRectF(0, 0, s, s), s * 0.18, s * 0.18);
    // A step response settling on its set point.
    p.setPen(QPen(QColor(255, 255, 255, 140), s * 0.03, Qt::DashLine));
    // The set point sits at 35 % of the height, where the response settles.
    p.drawLine(QPointF(s * 0.12, s * 0.35), QPointF(s * 0.88, s * 0.35));
    QPainterPath response(QPointF(s * 0.12, s * 0.8));
    for (int i = 1; i <= 40; ++i) {
      const double t = i / 40.0;
      // A damped oscillation: t = 0 gives y = 0 (the start at 80 % height), and by t = 1 the
      // factor e^(−5) leaves y within about 0.01 of 1, on the dashed line.
      const double y = 1 - std::exp(-5 * t) * std::cos(9 * t);
      response.lineTo(s * (0.12 + 0.76 * t), s * (0.8 - 0.45 * y));
    }
    p.setPen(QPen(Qt::white, s * 0.06, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(response);
  });
}

std::vector<QPixmap> BusyAnimationPictures(int size, int count) {
  constexpr int kDots = 12;
  std::vector<QPixmap> pictures;
  pictures.reserve(static_cast<std::size_t>(count));
  for (int frame = 0; frame < count; ++frame) {
    // The head turns a full circle over `count` frames; with count 0 no frame is made and the
    // vector is empty.
    const double head = 2 * std::numbers::pi * frame / count;
    pictures.push_back(Picture(size, [size, head](QPainter& p) {
      const double c = size / 2.0;
      const double radius = size * 0.36;
      p.setPen(Qt::NoPen);
      for (int d = 0; d < kDots; ++d) {
        // Dot d trails the head by d twelfths of a turn; angle 0 is at the top, and larger angles
        // lie clockwise.
        const double angle = head - 2 * std::numbers::pi * d / kDots;
        QColor color = kBlue;
        // Opacity falls by 0.07 per dot, from 1 at the head to 0.23 at the eleventh.
        color.setAlphaF(1.0 - 0.07 * d);
        p.setBrush(color);
        p.drawEllipse(QPointF(c + radius * std::sin(angle), c - radius * std::cos(angle)),
                      size * 0.06, size * 0.06);
      }
    }));
  }
  return pictures;
}

QPixmap FilterPicture() {
  // The funnel drawn at 0.8 scale to fit the 16 px canvas.
  return Picture(kWorkSpaceSize, [](QPainter& p) { Funnel(p, kWorkSpaceSize / 20.0); });
}
