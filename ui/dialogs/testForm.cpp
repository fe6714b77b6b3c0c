/*
 * Builds a fixed example dynamic model and shows it in three edits: the numerator and denominator
 * texts of its transfer function, and the coefficients of its difference equation. The model is
 * made in FormCreate, called by the constructor, and released in FormDestroy, called by the
 * destructor.
 */
#include "ui/dialogs/testForm.h"

#include <QFrame>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/models/classDynamicModel.h"
#include "core/series/uCompHelper.h"
#include "ui/widgets/uComponents.h"

namespace {

// The example: K = 2, N(s) = 1 + 3s + 2s^2, D(s) = (1 + s)^4, sampled every minute.
constexpr long double kGain = 2;
const arrayOfExtended kNumerator = {1, 3, 2};
const arrayOfExtended kDenominator = {1, 4, 6, 4, 1};

// Each value is followed by one space, so {1, 3, 2} gives "1 3 2 " with a trailing space.
QString Coefficients(const arrayOfExtended& values) {
  std::string text;
  for (long double value : values) text += FormatValue(value) + " ";
  return QString::fromStdString(text);
}

}  // namespace

TFormTest::TFormTest(QWidget* owner) : QWidget(owner) {
  setObjectName(QStringLiteral("FormTest"));
  Panel1 = Named(new QFrame(this), "Panel1");
  Edit1 = MakeEdit(Panel1, "Edit1");
  Edit2 = MakeEdit(Panel1, "Edit2");
  Edit3 = MakeEdit(Panel1, "Edit3");
  VBoxOn(Panel1, {Edit1, Edit2, Edit3});
  VBoxOn(this, {Panel1});
  FormCreate();
}

TFormTest::~TFormTest() { FormDestroy(); }

void TFormTest::FormCreate() {
  model_ = std::make_unique<TDynamicModel>();
  // The orders are one less than the coefficient counts: 3 numerator and 5 denominator values.
  model_->OrderX = 2;
  model_->OrderY = 4;
  model_->Gain = kGain;
  model_->Numerator = kNumerator;
  model_->Denominator = kDenominator;
  std::string numerator;
  std::string denominator;
  model_->GetTransferFunction(numerator, denominator);
  Edit1->setText(QString::fromStdString(numerator));
  Edit2->setText(QString::fromStdString(denominator));
  // Set after the transfer-function texts and before the conversion, which uses the sampling step.
  model_->SampleTime = 1;
  TransferFunctionToDifferenceEquation(*model_);
  Edit3->setText(QStringLiteral("X(") + Coefficients(model_->CoefX) + QStringLiteral(") Y(") +
                 Coefficients(model_->CoefY) + QStringLiteral(")"));
}

void TFormTest::FormDestroy() { model_.reset(); }

void TFormTest::Edit20Change(QLineEdit* sender) {
  const QMargins margins = sender->textMargins() + sender->contentsMargins();
  // Width = text advance + left and right text and contents margins + 8 pixels.
  sender->setFixedWidth(sender->fontMetrics().horizontalAdvance(sender->text()) + margins.left() +
                        margins.right() + 8);
}
