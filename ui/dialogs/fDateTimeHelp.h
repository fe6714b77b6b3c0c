#pragma once
// The legend of the date and time format letters (global FormDateTimeHelp): a borderless window
// without a task-bar entry with two read-only memos over the panel Panel1. The program creates it
// at start-up and never shows it.

#include <QWidget>

class QFrame;
class QPlainTextEdit;

class TFormDateTimeHelp : public QWidget {
  Q_OBJECT

 public:
  explicit TFormDateTimeHelp(QWidget* owner = nullptr);
  ~TFormDateTimeHelp() override;

  QFrame* Panel1;
  QPlainTextEdit* Memo1;  // the date letters
  QPlainTextEdit* Memo2;  // the time letters

  // Entering a memo moves the focus to Panel1 when the panel can take it, so that the memos are
  // never edited.
  void Memo1Enter();
  void Memo2Enter();
  // Shows the one memo, hides the other, makes the window as high as the memo and shows it.
  void ShowDateHelp();
  void ShowTimeHelp();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void MoveFocusToPanel();
  void ShowHelp(QPlainTextEdit* shown, QPlainTextEdit* hidden);
};

extern TFormDateTimeHelp* FormDateTimeHelp;
