#pragma once
// Small makers of the designed components of the main window and its pages: each creates the
// widget on its parent, gives it the component's name (so that code and tests find it with
// findChild) and the design values of its caption, hint and state.

#include <QString>
#include <QStringList>

#include <initializer_list>

class QCheckBox;
class QComboBox;
class QBoxLayout;
class QGroupBox;
class QHBoxLayout;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class QWidget;
class TChart;
class TStringGrid;
enum class TToolPicture;

// Names the widget (a component without a name of its own gets nullptr) and returns it.
template <class W>
W* Named(W* widget, const char* name) {
  if (name != nullptr) widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// The component of that name on `form`, searched among its descendants but not inside other
// windows that it owns (dialogs name their components alike); nullptr when there is none.
QWidget* FindComponent(const QWidget& form, const QString& name);

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption,
                        const QString& hint = {});
// "Отчет", hint "Сохранить отчет по идентификации в формате html".
QPushButton* MakeReportButton(QWidget* parent, const char* name);
// A flat 40 x 40 button showing a drawn picture (ToolPictures) with `hint` as its tool tip and
// accessible name; checkable ones form the mode groups of the pages.
QToolButton* MakeSpeedButton(QWidget* parent, const char* name, const QString& hint,
                             TToolPicture picture);
QLineEdit* MakeEdit(QWidget* parent, const char* name, const QString& text = {},
                    bool readOnly = false);
// A read-only formula field that shows its text in capital letters.
QLineEdit* MakeFormulaField(QWidget* parent, const char* name);
// A label that shows its text as it stands (plain text): labels also show names of models and
// series, in which markup is text.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption);
// A drop-down list that takes no typed text.
QComboBox* MakeComboBox(QWidget* parent, const char* name, const QStringList& items = {});
QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& caption,
                        bool checked = false, const QString& hint = {});
QGroupBox* MakeGroupBox(QWidget* parent, const char* name, const QString& caption,
                        const QString& hint = {});
// A list; a row of it that carries a check box holds the box with room above and below it.
QListWidget* MakeListBox(QWidget* parent, const char* name, const QString& hint = {});
// A list of check boxes (items are made checkable by whoever fills it), each row holding its box
// with room above and below it.
QListWidget* MakeCheckListBox(QWidget* parent, const char* name);
// A result chart: white, axes hidden until a series is added.
TChart* MakeChart(QWidget* parent, const char* name);
TStringGrid* MakeGrid(QWidget* parent, const char* name, int cols, int rows, int fixedCols,
                      int fixedRows);

// Layouts of the placeholders: the widgets in a column or in a row, a nullptr standing for a
// stretch. VBoxOn and HBoxOn set the layout on `owner`.
QVBoxLayout* VBox(std::initializer_list<QWidget*> widgets);
QHBoxLayout* HBox(std::initializer_list<QWidget*> widgets);
QVBoxLayout* VBoxOn(QWidget* owner, std::initializer_list<QWidget*> widgets);
QHBoxLayout* HBoxOn(QWidget* owner, std::initializer_list<QWidget*> widgets);
// A plain container holding `layout`.
QWidget* Holder(QWidget* parent, QBoxLayout* layout);
// `caption` above `control`, in a plain container.
QWidget* Captioned(QWidget* parent, const QString& caption, QWidget* control);

// The room an item view's cell or item takes beside its text: the style's text margin on either
// side. A text whose width and this exceed the room it is given is shown cut.
int ItemTextMargins(const QWidget& view);

// Moves the window `window` so that the centre of its frame is that of its owner's window (its
// parent widget's) frame; nothing without an owner.
void CentreOnOwner(QWidget& window);
