#pragma once
// The busy animation (global FormLoad): a borderless 120 x 120 px window without a task-bar entry,
// centred on the main window, that shows the 30 pictures of its ImageList1 one after another in
// Image1, round and round, while it is shown. The program creates it at start-up and never shows
// it.

#include <QPixmap>
#include <QWidget>

#include <vector>

class QLabel;
class QTimer;

class TFormLoad : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kPictureCount = 30;
  static constexpr int kRoundTime = 1800;  // ms for all pictures

  explicit TFormLoad(QWidget* owner = nullptr);
  ~TFormLoad() override;

  QLabel* Image1;
  QTimer* Timer1;
  std::vector<QPixmap> ImageList1;  // 100 x 100 px

  // The picture Image1 shows.
  int PictureIndex() const { return picture_; }

  void FormCreate();
  void FormShow();
  void Timer1Timer();
  void FormClose();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void ShowPicture(int index);

  int picture_ = 0;
};

extern TFormLoad* FormLoad;
