/*
 * Builds one radio button per item in a vertical layout and registers each in a button group with
 * its item index as the id. ItemIndex, Item and Clicked therefore all use the same numbering, and
 * the group's idClicked is passed on as Clicked.
 */
#include "ui/widgets/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this)) {
  auto* layout = new QVBoxLayout(this);
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], this);
    buttons_->addButton(button, i);
    layout->addWidget(button);
  }
  connect(buttons_, &QButtonGroup::idClicked, this, &TRadioGroup::Clicked);
}

int TRadioGroup::ItemIndex() const { return buttons_->checkedId(); }

void TRadioGroup::SetItemIndex(int index) {
  QRadioButton* button = Item(index);
  // An index with no button, or the item that is already chosen, changes nothing and emits
  // nothing.
  if (button == nullptr || button->isChecked()) return;
  button->setChecked(true);
  Q_EMIT Clicked(index);
}

int TRadioGroup::Count() const { return static_cast<int>(buttons_->buttons().size()); }

QRadioButton* TRadioGroup::Item(int index) const {
  return qobject_cast<QRadioButton*>(buttons_->button(index));
}
