/*
 * Drives the busy animation. The constructor builds the window and its pictures, and FormCreate
 * sets the timer interval. Each showing restarts at picture 0 and starts the timer, whose ticks
 * step through the pictures in a loop, and closing stops it. The index of the shown picture is the
 * only state these steps share.
 */
#include "ui/dialogs/fLoad.h"

#include <QCloseEvent>
#include <QLabel>
#include <QShowEvent>
#include <QTimer>

#include "ui/widgets/uComponents.h"
#include "ui/widgets/uImageLists.h"

TFormLoad* FormLoad = nullptr;

namespace {

constexpr int kSize = 120;
constexpr int kPictureSize = 100;

}  // namespace

TFormLoad::TFormLoad(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("FormLoad"));
  setFixedSize(kSize, kSize);
  Image1 = MakeLabel(this, "Image1", {});
  // Centres the 100 px picture in the 120 px window, leaving a 10 px margin on every side.
  Image1->setGeometry((kSize - kPictureSize) / 2, (kSize - kPictureSize) / 2, kPictureSize,
                      kPictureSize);
  Timer1 = Named(new QTimer(this), "Timer1");
  ImageList1 = BusyAnimationPictures(kPictureSize, kPictureCount);
  connect(Timer1, &QTimer::timeout, this, &TFormLoad::Timer1Timer);
  FormCreate();
}

TFormLoad::~TFormLoad() {
  if (FormLoad == this) FormLoad = nullptr;
}

void TFormLoad::FormCreate() {
  Timer1->stop();
  // Each picture gets an equal share of one round: 1800 ms / 30 pictures = 60 ms per tick.
  Timer1->setInterval(kRoundTime / static_cast<int>(ImageList1.size()));
}

void TFormLoad::FormShow() {
  if (QWidget* owner = parentWidget())
    move(owner->geometry().center() - QPoint(width() / 2, height() / 2));
  ShowPicture(0);
  Timer1->start();
}

void TFormLoad::Timer1Timer() {
  // Wraps after the last picture: with 30 pictures, index 29 is followed by 0.
  ShowPicture(picture_ + 1 < static_cast<int>(ImageList1.size()) ? picture_ + 1 : 0);
}

void TFormLoad::FormClose() { Timer1->stop(); }

void TFormLoad::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FormShow();
}

void TFormLoad::closeEvent(QCloseEvent* event) {
  FormClose();
  QWidget::closeEvent(event);
}

void TFormLoad::ShowPicture(int index) {
  picture_ = index;
  Image1->setPixmap(ImageList1[static_cast<std::size_t>(index)]);
}
