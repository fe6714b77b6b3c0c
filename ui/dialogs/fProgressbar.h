#pragma once
// The progress window (global FormProgressbar): a tool window without a task-bar entry, framed and
// titled with the program's name (a title bar without buttons: the job ends it), its 363 x 31 px
// filled by one green gauge. The program creates it at start-up; the job runner shows it, its
// frame centred over the main window, while a job that reports its progress runs, with "Отмена"
// beside the gauge for a job that can be stopped (Escape stops it too).

#include <QWidget>

#include <functional>

class QPushButton;
class QTimer;
class TProgressGauge;

class TFormProgressbar : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 363;
  static constexpr int kHeight = 31;
  static constexpr int kGaugeMaximum = 1000;
  static constexpr int kRefreshInterval = 100;  // ms between two looks at the job's progress

  explicit TFormProgressbar(QWidget* owner = nullptr);
  ~TFormProgressbar() override;

  TProgressGauge* Gauge;
  QPushButton* ButtonCancel;  // "Отмена", only for jobs that can be stopped

  // Shows the window for a running job: `fraction` gives the job's last reported fraction (below
  // 0 before the first report), `cancel` asks the job to stop (none: no "Отмена"). Both are
  // called on the GUI thread until HideProgress.
  void ShowProgress(std::function<double()> fraction, std::function<void()> cancel);
  void HideProgress();
  // The gauge follows the job's last report; before the first one it shows a busy gauge.
  void RefreshProgress();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void CancelJob();

  QTimer* refresh_;
  std::function<double()> fraction_;
  std::function<void()> cancel_;
};

extern TFormProgressbar* FormProgressbar;
