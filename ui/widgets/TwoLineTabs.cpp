/*
 * Hands a tab bar a proxy of the application's style that sizes and draws each caption split onto
 * two lines, while the captions stored in the tabs stay untouched. ShowTabCaptionsOnTwoLines turns
 * off eliding and installs the style, which the bar owns. Sizing and drawing both call
 * TwoLineCaption with the tab's font metrics, so the room a tab gets matches the text it later
 * draws.
 */
#include "ui/widgets/TwoLineTabs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace {

// The application's style, but for the tabs' captions on two lines and their narrower room.
class TTwoLineTabStyle final : public QProxyStyle {
 public:
  explicit TTwoLineTabStyle(QObject* owner)
      : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {
    // Parented to the bar so the style is deleted together with it.
    setParent(owner);
  }

  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    const int value = QProxyStyle::pixelMetric(metric, option, widget);
    // Only the horizontal room beside a caption is halved, so a style value of 24 gives 12; every
    // other metric passes through unchanged.
    return metric == PM_TabBarTabHSpace ? value / 2 : value;
  }

  // The bar sizes a tab for its caption on one line: the room of the two lines instead.
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override {
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    if (type != CT_TabBarTab || tab == nullptr)
      return QProxyStyle::sizeFromContents(type, option, size, widget);
    const QFontMetrics& metrics = tab->fontMetrics;
    const QSize oneLine = metrics.size(Qt::TextShowMnemonic, tab->text);
    const QSize twoLines = metrics.size(Qt::TextShowMnemonic, TwoLineCaption(tab->text, metrics));
    // The caption's one-line width is swapped for its two-line width, so 100 wide with an 80-pixel
    // caption split into 45-pixel lines gives 65. The height grows by the extra line only, never
    // shrinks.
    const QSize contents(size.width() - oneLine.width() + twoLines.width(),
                         size.height() + std::max(twoLines.height() - metrics.height(), 0));
    return QProxyStyle::sizeFromContents(type, option, contents, widget);
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    if (element != CE_TabBarTabLabel || tab == nullptr) {
      QProxyStyle::drawControl(element, option, painter, widget);
      return;
    }
    QStyleOptionTab shown(*tab);
    shown.text = TwoLineCaption(tab->text, tab->fontMetrics);
    QProxyStyle::drawControl(element, &shown, painter, widget);
  }
};

}  // namespace

QString TwoLineCaption(const QString& caption, const QFontMetrics& metrics) {
  QString best = caption;
  int bestWidth = metrics.horizontalAdvance(caption);
  for (qsizetype at = caption.indexOf(QLatin1Char(' ')); at >= 0;
       at = caption.indexOf(QLatin1Char(' '), at + 1)) {
    const QString first = caption.left(at);
    const QString second = caption.mid(at + 1);
    const int width = std::max(metrics.horizontalAdvance(first), metrics.horizontalAdvance(second));
    // Strictly shorter only: on a tie the earlier space wins, and a caption that no split
    // shortens, such as one word, comes back as given.
    if (width < bestWidth) {
      bestWidth = width;
      best = first + QLatin1Char('\n') + second;
    }
  }
  return best;
}

void ShowTabCaptionsOnTwoLines(QTabWidget& tabs) {
  QTabBar& bar = *tabs.tabBar();
  bar.setElideMode(Qt::ElideNone);
  bar.setStyle(new TTwoLineTabStyle(&bar));
}
