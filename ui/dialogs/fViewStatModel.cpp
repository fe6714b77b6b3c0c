/*
 * Builds the viewer around its own copy of the static model: the formula, the name, the output and
 * the input names, and a grid of the fit values. Each control is filled once from the copy in the
 * constructor, so later changes to the project's model do not reach the viewer. The grid gets a
 * fixed height, and its value column is fitted again after construction and on each resize.
 */
#include "ui/dialogs/fViewStatModel.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "core/models/classModel.h"
#include "core/series/uCompHelper.h"
#include "ui/widgets/StringGrid.h"
#include "ui/widgets/WholeTexts.h"
#include "ui/widgets/uComponents.h"

namespace {

constexpr int kWidth = 520;
constexpr int kHeight = 420;
constexpr int kLabelColWidth = 150;
// The space kept free beside the value column, passed both to the fitting of texts and to the
// filling of the column.
constexpr int kValueColMargin = 12;  // pixels
constexpr int kOutputListHeight = 24;

}  // namespace

TFormViewStatModel::TFormViewStatModel(QWidget* owner, const TStaticModel& source)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint),
      model_(std::make_unique<TStaticModel>()) {
  setObjectName(QStringLiteral("FormViewStatModel"));
  setWindowTitle(QStringLiteral("Просмотр модели"));
  setModal(true);
  resize(kWidth, kHeight);
  model_->Assign(source);

  Edit1 = MakeEdit(this, "Edit1", QString::fromStdString(model_->GetFormula()), true);
  Edit1->setCursorPosition(0);  // the formula read from its start
  Label3 = MakeLabel(this, "Label3", QString::fromStdString(model_->Name));
  Label3->setAlignment(Qt::AlignHCenter);
  Label4 = MakeLabel(this, "Label4", QStringLiteral("Модель"));
  Label1 = MakeLabel(this, "Label1", QStringLiteral("Выходной параметр"));
  ListBox1 = Named(new QListWidget(this), "ListBox1");
  ListBox1->addItem(QString::fromStdString(model_->OutputName));
  // Tall enough for the single output name.
  ListBox1->setFixedHeight(kOutputListHeight);
  Label2 = MakeLabel(this, "Label2", QStringLiteral("Входные параметры"));
  ListBox2 = Named(new QListWidget(this), "ListBox2");
  for (const std::string& name : model_->InputNames)
    ListBox2->addItem(QString::fromStdString(name));

  // Cells are set as (column, row): captions in column 0, values in column 1.
  StringGrid1 = MakeGrid(this, "StringGrid1", 2, 2, 0, 0);
  StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid1->SetColWidth(0, kLabelColWidth);
  StringGrid1->SetCells(0, 0, QStringLiteral("R2"));
  StringGrid1->SetCells(0, 1, QStringLiteral("R2(нормированный)"));
  StringGrid1->SetCells(1, 0, QString::fromStdString(FormatValue(model_->R2)));
  StringGrid1->SetCells(1, 1, QString::fromStdString(FormatValue(model_->R2Adjusted)));
  // Fixed to the height of its contents, which is why the grid needs no scroll bars.
  StringGrid1->setFixedHeight(StringGrid1->ContentsSize().height());
  // The captions, the values and the formula get the room of their texts in this system's fonts.
  FitCaptionsAndValues(*StringGrid1, kValueColMargin);
  KeepTextWhole(*Edit1);

  auto* layout =
      VBoxOn(this, {Edit1, Label3, Label4, Label1, ListBox1, Label2, ListBox2, StringGrid1});
  // Only the input list stretches, so extra height goes to the inputs.
  layout->setStretchFactor(ListBox2, 1);
  // Fitted once now; resizeEvent fits it again after each later resize.
  FormResize();
}

TFormViewStatModel::~TFormViewStatModel() = default;

void TFormViewStatModel::FormResize() {
  // The form's width as the grid has it inside the form's margins.
  FillValueColumn(*StringGrid1, StringGrid1->width(), kValueColMargin);
}

void TFormViewStatModel::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOnOwner(*this);
}

void TFormViewStatModel::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FormResize();
}
