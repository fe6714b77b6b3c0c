#pragma once
// Page 1 "Фильтрация": one column of the import table (or a formula over its columns) on a chart,
// with the limit filter, gap filling, smoothing and saving as a project series.

#include "ui/pages/MainPage.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TChart;
class TRadioGroup;

class TFilterPage : public TMainPage {
  Q_OBJECT

 public:
  explicit TFilterPage(TFormMain& form);

  QCheckBox* CheckBox6;     // "Преобразовать ряд"
  QGroupBox* ParamGroup;    // "Выбор параметра"
  QComboBox* ComboBox5;     // the table's parameter names
  QPushButton* Button8;     // "Загрузить"
  QWidget* Panel15;         // holds the formula group; hidden at start
  QGroupBox* FormulaGroup;  // "Функция преобразования"
  QLineEdit* Edit17;        // the formula
  QPushButton* Button20;    // "Проверка"
  QPushButton* Button21;    // "Загрузить"
  QComboBox* ComboBox6;     // the names for the formula ("Добавить переменную")
  QPushButton* Button19;    // "Добавить"
  TChart* Chart1;
  QListWidget* ChartListbox1;  // the legend list beside the chart
  TRadioGroup* RadioGroup1;    // " Заполнять пропуски"
  QLineEdit* Edit6;            // the user's fill value
  QGroupBox* LimitGroup;       // "Фильтрация"
  QLabel* Label11;             // "Максимальное значение:"
  QLineEdit* Edit7;
  QLabel* Label12;  // "Минимальное значение:"
  QLineEdit* Edit8;
  QPushButton* Button9;    // "Отфильтровать"
  QGroupBox* SmoothGroup;  // "Сглаживание скользящим средним"
  QCheckBox* CheckBox5;    // "Сгладить ряд"
  QLabel* SmoothLabel;  // "Количество наблюдений для сглаживания"
  QLineEdit* Edit9;
  QPushButton* Button11;  // "Показать ряд"
  QPushButton* Button10;  // "Сохранить"

  void ClearPage() override;
};
