/*
 * Holds the two constant tables that the main window builds its pages and navigation tree from,
 * and hands them out as spans. Each page row pairs a factory, instantiated per page class, with
 * its node caption, group caption and picture. A group row names its parent group by caption. Row
 * order is page order, so a row's position is its page index.
 */
#include "ui/app/MainPages.h"

#include "ui/app/mainform.h"
#include "ui/pages/pageAveragedModel.h"
#include "ui/pages/pageCorrelation.h"
#include "ui/pages/pageDynamics.h"
#include "ui/pages/pageFactor.h"
#include "ui/pages/pageFilter.h"
#include "ui/pages/pageFragmentStatistics.h"
#include "ui/pages/pageFragments.h"
#include "ui/pages/pageLoad.h"
#include "ui/pages/pageMIMO.h"
#include "ui/pages/pageRegression.h"
#include "ui/pages/pageStart.h"
#include "ui/pages/pageStatistics.h"
#include "ui/pages/pageXY.h"

namespace {

// A new page of class TPage, which the window's typed member `Member` names when it is given.
template <class TPage, TPage* TFormMain::*Member = nullptr>
TMainPage* Make(TFormMain& form) {
  auto* page = new TPage;
  // if constexpr drops the assignment when no member is given, so a page class without a typed
  // member still compiles with the default null pointer-to-member.
  if constexpr (Member != nullptr) form.*Member = page;
  return page;
}

// TStartPage's row has neither node nor group, so no tree node leads to it. Two rows share the
// caption Статистики but sit under different groups.
constexpr TMainPageRow kPages[] = {
    {Make<TLoadPage, &TFormMain::TabSheet1>, "Загрузка", "Данные", 1},
    {Make<TFilterPage, &TFormMain::TabSheet7>, "Загрузка/Преобразование", "Данные", 2},
    {Make<TStatisticsPage, &TFormMain::TabSheet3>, "Статистики", "Подготовка данных", 3},
    {Make<TCorrelationPage, &TFormMain::TabSheet6>, "Корреляция", "Подготовка данных", 4},
    {Make<TFragmentsPage, &TFormMain::TabSheet4>, "Фрагменты", "Фрагментирование/анализ", 5},
    {Make<TFragmentStatisticsPage, &TFormMain::TabSheet2>, "Статистики", "Фрагментирование/анализ",
     3},
    {Make<TRegressionPage, &TFormMain::TabSheet5>, "Регрессия", "Модели статики", 6},
    {Make<TStartPage, &TFormMain::FirstSheet>, nullptr, nullptr, 0},
    {Make<TAveragedModelPage, &TFormMain::TabSheet14>, "Регуляризованная регрессия",
     "Модели статики", 6},
    {Make<TDynamicsPage, &TFormMain::TabSheet17>, "1 Канал", "Модели динамики", 6},
    {Make<TXYPage, &TFormMain::TabSheet21>, "X-Y", "Подготовка данных", 8},
    {Make<TMIMOPage, &TFormMain::MIMO>, "N Каналов", "Модели динамики", 6},
    {Make<TFactorPage, &TFormMain::FactAnalyze>, "Факторный анализ", "Модели статики", 6},
};

constexpr TNavigationGroup kGroups[] = {
    {"Данные", nullptr, 0},
    {"Подготовка данных", nullptr, 7},
    {"Фрагментирование/анализ", "Подготовка данных", 5},
    {"Идентификация", nullptr, 6},
    {"Модели статики", "Идентификация", 6},
    {"Модели динамики", "Идентификация", 6},
};

}  // namespace

// Both spans view static storage, so they stay valid for the whole run.
std::span<const TMainPageRow> MainPageRows() { return kPages; }

std::span<const TNavigationGroup> NavigationGroups() { return kGroups; }
