#pragma once
// The help window of the dynamics page (global FormHelpWs, created once at start-up): a borderless
// window without system buttons or task-bar entry holding one picture of 354 x 156 pixels, the two
// model structures the page identifies (without and with integrator) and the legend of their
// orders. The page shows it beside the mouse while the mouse rests on its help picture and closes
// it when the mouse leaves; showing it takes neither the focus nor the mouse.

#include <QPixmap>
#include <QWidget>

class QLabel;

class TFormHelpWs : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kPictureWidth = 354;
  static constexpr int kPictureHeight = 156;

  explicit TFormHelpWs(QWidget* owner = nullptr);
  ~TFormHelpWs() override;

  QLabel* Image1;  // the picture
};

// The picture: W(s) = (b0·s^m + ... + bm) / (a0·s^n + ... + an) = K(s)/D(s), the same with the
// integrator factor s^i in the denominator, and the legend naming m, n and i.
QPixmap ModelStructurePicture();

extern TFormHelpWs* FormHelpWs;
