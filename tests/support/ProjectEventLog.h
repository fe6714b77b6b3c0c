#pragma once
// Lists the events a project fires, in order: "series", "intervals", "static", "dynamic", and
// "project", followed by a blank and the project's name when it then has a location.

#include <string>
#include <utility>
#include <vector>

#include "core/project/classProject.h"

struct ProjectEventLog {
  explicit ProjectEventLog(TProject& p) {
    p.OnSeriesChanged = [this](TProject&) { Events.push_back("series"); };
    p.OnIntervalsChanged = [this](TProject&) { Events.push_back("intervals"); };
    p.OnStaticModelsChanged = [this](TProject&) { Events.push_back("static"); };
    p.OnDynamicModelsChanged = [this](TProject&) { Events.push_back("dynamic"); };
    p.OnProjectChanged = [this](TProject& q) {
      Events.push_back(q.HasLocation ? "project " + q.Name : "project");
    };
  }
  // The events so far; the list starts again empty.
  std::vector<std::string> Take() { return std::exchange(Events, {}); }

  std::vector<std::string> Events;
};
