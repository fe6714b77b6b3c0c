#pragma once
// Tabs whose captions fit a narrow panel whole.

class QFontMetrics;
class QString;
class QTabWidget;

// The tabs of `tabs` show a caption of more than one word on two lines (TwoLineCaption) with
// half the style's room beside it, so that a row of long captions stands whole in a narrow bar
// instead of running out of it. The captions themselves (tabText) stay as they are; the bar
// grows to two lines' height.
void ShowTabCaptionsOnTwoLines(QTabWidget& tabs);

// The caption as such a tab shows it: split at the space that makes its longer line the
// shortest, or as it is where no split is shorter.
QString TwoLineCaption(const QString& caption, const QFontMetrics& metrics);
