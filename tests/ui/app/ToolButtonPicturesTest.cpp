#include <QCalendarWidget>
#include <QImage>
#include <QMenuBar>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <map>
#include <utility>
#include <vector>

#include "analysis/identification/classDynamicIdent.h"
#include "tests/ui/QtTestRegistry.h"
#include "ui/app/mainform.h"
#include "ui/dialogs/fShowDynIdent.h"
#include "ui/pages/pageAveragedModel.h"
#include "ui/pages/pageDynamics.h"
#include "ui/pages/pageFragments.h"
#include "ui/pages/pageRegression.h"
#include "ui/widgets/ToolPictures.h"
#include "ui/widgets/classFiltredStringGrid.h"
#include "ui/widgets/fFilterShow.h"

namespace {

// The tool buttons of `window` that the program made: those Qt makes inside its own composite
// widgets (a tab bar's scroll arrows, a menu bar's extension, a calendar's month buttons) are
// left out.
std::vector<QToolButton*> ProgramToolButtons(const QWidget& window) {
  std::vector<QToolButton*> buttons;
  for (QToolButton* button : window.findChildren<QToolButton*>()) {
    bool insideQt = false;
    for (const QWidget* up = button->parentWidget(); up != nullptr && !insideQt;
         up = up->parentWidget())
      insideQt = qobject_cast<const QTabBar*>(up) != nullptr ||
                 qobject_cast<const QMenuBar*>(up) != nullptr ||
                 qobject_cast<const QCalendarWidget*>(up) != nullptr;
    if (!insideQt) buttons.push_back(button);
  }
  return buttons;
}

// The button as a user names it in a failure: its window, page and own name.
QString PathOf(const QWidget& button) {
  QStringList path;
  for (const QWidget* w = &button; w != nullptr; w = w->parentWidget())
    if (!w->objectName().isEmpty() && !w->objectName().startsWith(QStringLiteral("qt_")))
      path.prepend(w->objectName());
  return path.join(QLatin1Char('/'));
}

bool HasInk(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) != 0) return true;
  return false;
}

QImage PictureOf(const QIcon& icon, int side, qreal ratio = 1.0) {
  return icon.pixmap(QSize(side, side), ratio).toImage().convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

class ToolButtonPicturesTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Every tool button of the main window (the fragment chart's toolbar and navigation bar, the
  // pages' save and edit buttons, the model table's filter window) and of the channel viewer
  // shows a picture instead of a glyph, says what it does in its hint and is named by it; two
  // buttons share a picture only when they do the same thing.
  void everyToolButtonShowsAPictureAndSaysWhatItDoes() {
    TFormMain w;
    TDynamicIdent ident;
    TFormShowDynIdent viewer(nullptr, ident);
    std::vector<QToolButton*> buttons = ProgramToolButtons(w);
    const std::vector<QToolButton*> viewerButtons = ProgramToolButtons(viewer);
    buttons.insert(buttons.end(), viewerButtons.begin(), viewerButtons.end());

    QStringList failures;
    std::vector<std::pair<QImage, QString>> pictures;  // each picture with the hint it serves
    for (QToolButton* button : buttons) {
      const QString path = PathOf(*button);
      const QString hint = button->toolTip();
      if (!button->text().trimmed().isEmpty())
        failures << path + QStringLiteral(": shows the text \"") + button->text() +
                        QStringLiteral("\"");
      if (hint.isEmpty()) failures << path + QStringLiteral(": no hint");
      if (button->accessibleName() != hint)
        failures << path + QStringLiteral(": accessible name \"") + button->accessibleName() +
                        QStringLiteral("\" is not its hint");
      const QImage picture = PictureOf(button->icon(), button->iconSize().width());
      if (button->icon().isNull() || !HasInk(picture)) {
        failures << path + QStringLiteral(": no picture");
        continue;
      }
      for (const auto& [seen, seenHint] : pictures)
        if (seen == picture && seenHint != hint)
          failures << path + QStringLiteral(": the same picture as \"") + seenHint +
                          QStringLiteral("\"");
      pictures.emplace_back(picture, hint);
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));

    // The hints the pages give their buttons stay as they were; the navigation bar, which
    // had only arrows, now says where it moves the view.
    const TFragmentsPage& f = *w.TabSheet4;
    const TFormFilterShow& filter = *w.ModelGrid->FormFilterShow();
    const std::vector<std::pair<const QToolButton*, const char*>> hints = {
        {f.BitBtn5, "Растянуть по X"},
        {f.BitBtn9, "Сжать по X"},
        {f.BitBtn10, "Растянуть по Y"},
        {f.BitBtn11, "Сжать по Y"},
        {f.BitBtn12, "Автоматический масштаб по X"},
        {f.BitBtn13, "Автоматический масштаб по Y"},
        {f.SpeedButton1, "Выбрать полный интервал"},
        {f.SpeedButton6, "Режим масштабирования"},
        {f.SpeedButton8, "Режим выделения хороших интевалов"},
        {f.SpeedButton7, "Режим выделения плохих интервалов"},
        {f.SpeedButton9, "Автоматическое разбиение на фрагменты"},
        {f.SpeedButton11, "Очистка области графика"},
        {f.SpeedButton3, "К началу данных"},
        {f.SpeedButton2, "Сдвинуть влево"},
        {f.SpeedButton4, "Сдвинуть вправо"},
        {f.SpeedButton5, "К концу данных"},
        {w.TabSheet5->SpeedButton10, "Сохранить полученную модель"},
        {w.TabSheet14->SpeedButton12, "Сохранить полученную модель"},
        {w.TabSheet17->SpeedButton14, "Редактировать параметры модели"},
        {w.TabSheet17->SpeedButton13, "Сохранить полученную модель"},
        {filter.SpeedButton1, "Добавить новый фильтр"},
        {filter.SpeedButton2, "Закрыть"},
        {viewer.SpeedButton1, "График"},
    };
    for (const auto& [button, hint] : hints) {
      QVERIFY2(std::find(buttons.begin(), buttons.end(), button) != buttons.end(),
               qPrintable(PathOf(*button)));
      QCOMPARE(button->toolTip(), QString::fromUtf8(hint));
    }
  }

  // A picture is painted at the size and pixel ratio it is asked for, never blank, and greyed
  // on a disabled button.
  void picturesAreDrawnAtTheAskedSizeAndRatio() {
    for (int p = 0; p <= static_cast<int>(TToolPicture::Close); ++p) {
      const QIcon icon = ToolIcon(static_cast<TToolPicture>(p));
      QVERIFY(!icon.isNull());
      for (const auto& [side, ratio] :
           std::vector<std::pair<int, qreal>>{{16, 1.0}, {24, 1.0}, {24, 1.5}, {24, 2.0}}) {
        const QPixmap pixmap = icon.pixmap(QSize(side, side), ratio);
        const QString at = QStringLiteral("picture %1 at %2 px x %3").arg(p).arg(side).arg(ratio);
        QCOMPARE(pixmap.size(), QSize(side, side) * ratio);
        QCOMPARE(pixmap.devicePixelRatio(), ratio);
        QVERIFY2(HasInk(pixmap.toImage()), qPrintable(at));
      }
      QVERIFY(icon.pixmap(QSize(24, 24), QIcon::Disabled).toImage() != PictureOf(icon, 24));
    }
  }

  // Pictures made of straight strokes only lie on whole pixels at every size: no pixel is half
  // covered, so they stay sharp at 16 and 24 px and on high-DPI screens.
  void straightStrokesLieOnWholePixels() {
    for (const TToolPicture picture : {TToolPicture::AutoSplit, TToolPicture::Add})
      for (const int side : {12, 16, 24, 32, 36, 48}) {
        const QImage image = PictureOf(ToolIcon(picture), side);
        for (int y = 0; y < side; ++y)
          for (int x = 0; x < side; ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            QVERIFY2(alpha == 0 || alpha == 255,
                     qPrintable(QStringLiteral("picture %1 at %2 px: pixel (%3, %4) alpha %5")
                                    .arg(static_cast<int>(picture))
                                    .arg(side)
                                    .arg(x)
                                    .arg(y)
                                    .arg(alpha)));
          }
      }
  }
};

KORVEL_REGISTER_QT_TEST(ToolButtonPicturesTest);

#include "ToolButtonPicturesTest.moc"
