#pragma once
// Standard dialogs for UI tests: they list what was asked and answer as the test says, never
// opening a window. Without a queued answer a dialog counts as cancelled.

#include <QColor>
#include <QString>

#include <deque>
#include <memory>
#include <vector>

#include "ui/dialogs/StandardDialogs.h"

class RecordingStandardDialogs final : public IStandardDialogs {
 public:
  enum class What { Open, Save, Color };
  struct Request {
    What Kind;
    TFileDialogOptions Options;  // for file dialogs
  };

  QString OpenFileName(QWidget* parent, const TFileDialogOptions& options) override;
  QString SaveFileName(QWidget* parent, const TFileDialogOptions& options) override;
  QColor ChooseColor(QWidget* parent, const QColor& initial) override;

  // Answers given in order to the file dialogs (an empty name cancels) and to the colour dialog.
  void QueueFileName(const QString& fileName) { fileNames_.push_back(fileName); }
  void QueueColor(const QColor& color) { colors_.push_back(color); }

  const std::vector<Request>& Requests() const { return requests_; }

 private:
  QString NextFileName();
  std::vector<Request> requests_;
  std::deque<QString> fileNames_;
  std::deque<QColor> colors_;
};

// Installs a recorder for the lifetime of the object and puts the previous dialogs back.
class ScopedRecordingStandardDialogs {
 public:
  ScopedRecordingStandardDialogs()
      : recorder_(std::make_shared<RecordingStandardDialogs>()),
        previous_(InstallStandardDialogs(recorder_)) {}
  ~ScopedRecordingStandardDialogs() { InstallStandardDialogs(previous_); }
  ScopedRecordingStandardDialogs(const ScopedRecordingStandardDialogs&) = delete;
  ScopedRecordingStandardDialogs& operator=(const ScopedRecordingStandardDialogs&) = delete;
  RecordingStandardDialogs* operator->() { return recorder_.get(); }

 private:
  std::shared_ptr<RecordingStandardDialogs> recorder_;
  std::shared_ptr<IStandardDialogs> previous_;
};
