#pragma once
// The plant of the identification pages' benchmarks: inputs held at random levels, outputs
// driven by them, one sample a minute from a common start; and the main window with that plant
// and one work interval over all of it, on the page under test.

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ui/app/mainform.h"

class TProject;

constexpr double kPlantStart = 45000;      // a date in days
constexpr double kPlantStep = 1.0 / 1440;  // one minute

// `count` values, each level drawn from [40, 60) and held for 5 to 50 samples.
std::vector<double> HeldLevels(std::mt19937_64& rng, int count);

// Adds the series `title` with `values` at one sample a minute from kPlantStart.
void AddMinuteSeries(TProject& project, const std::string& title,
                     const std::vector<double>& values);

// The shown window with the plant that `addPlant` adds over `points` samples, one good work
// interval named "all" around all of them, and the page `pageIndex` current.
struct TPlantWindow {
  TFormMain W;
  TPlantWindow(int pageIndex, int points, const std::function<void(TProject&)>& addPlant);
};
