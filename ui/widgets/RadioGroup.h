#pragma once
// A captioned group of radio buttons with one chosen item (ItemIndex, -1 while none is chosen).

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

class TRadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

  int ItemIndex() const;
  // Chooses item `index` (nothing outside the items) and reports it as a click does.
  void SetItemIndex(int index);
  int Count() const;
  QRadioButton* Item(int index) const;

 Q_SIGNALS:
  // The chosen item changed, by the user or by SetItemIndex.
  void Clicked(int index);

 private:
  QButtonGroup* buttons_;
};
