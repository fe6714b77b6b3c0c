/*
 * Each call records its request first, then answers from the front of its queue, so answers go out
 * in queued order; an empty queue answers empty, read as cancelled.
 */
#include "tests/ui/RecordingStandardDialogs.h"

QString RecordingStandardDialogs::NextFileName() {
  if (fileNames_.empty()) return {};
  QString name = fileNames_.front();
  fileNames_.pop_front();
  return name;
}

QString RecordingStandardDialogs::OpenFileName(QWidget*, const TFileDialogOptions& options) {
  requests_.push_back({What::Open, options});
  return NextFileName();
}

QString RecordingStandardDialogs::SaveFileName(QWidget*, const TFileDialogOptions& options) {
  requests_.push_back({What::Save, options});
  return NextFileName();
}

QColor RecordingStandardDialogs::ChooseColor(QWidget*, const QColor&) {
  // Colour requests carry default file options.
  requests_.push_back({What::Color, {}});
  if (colors_.empty()) return {};
  QColor color = colors_.front();
  colors_.pop_front();
  return color;
}
