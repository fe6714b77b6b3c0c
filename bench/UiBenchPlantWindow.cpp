/*
 * Generates step-shaped input levels, adds them as minute-spaced series to a project, and builds
 * the shown main window with its project filled. The one good fragment is committed before the
 * page under test is made current.
 */
#include "bench/UiBenchPlantWindow.h"

#include <QApplication>
#include <QTabWidget>

#include "analysis/root/classKorvel.h"
#include "core/project/classProject.h"
#include "ui/charts/classFragmentChartMulti.h"

std::vector<double> HeldLevels(std::mt19937_64& rng, int count) {
  std::uniform_real_distribution<double> level(40, 60);
  std::uniform_int_distribution<int> hold(5, 50);
  std::vector<double> x;
  // The inner loop also checks the size, so the last hold is cut short to give exactly count
  // values; a count of zero or less returns an empty vector.
  while (x.size() < static_cast<std::size_t>(count)) {
    const double v = level(rng);
    for (int k = hold(rng); k > 0 && x.size() < static_cast<std::size_t>(count); --k)
      x.push_back(v);
  }
  return x;
}

void AddMinuteSeries(TProject& project, const std::string& title,
                     const std::vector<double>& values) {
  TStatisticSeries s;
  s.Title = title;
  s.Reserve(static_cast<int>(values.size()));
  for (std::size_t t = 0; t < values.size(); ++t)
    s.AddXY(kPlantStart + static_cast<double>(t) * kPlantStep, values[t]);
  project.AddSeries(s, false, false);
}

TPlantWindow::TPlantWindow(int pageIndex, int points,
                           const std::function<void(TProject&)>& addPlant) {
  W.resize(1400, 800);
  W.show();
  addPlant(W.Korvel->Project());
  // The window learns of the new series only after this call, so it must follow addPlant and come
  // before the fragment is added.
  W.Korvel->Project().DoSeriesChanged();
  // The bounds reach one day before the first sample and about one day after the last, so every
  // sample falls inside the interval.
  W.FragmentChart->AddNamedFragment("all", TFragment::kGood, kPlantStart - 1,
                                    kPlantStart + points * kPlantStep + 1);
  W.FragmentsChanged();
  W.PageControl1->setCurrentIndex(pageIndex);
}
