#pragma once
// Sets the process-wide number and date settings for one test and restores them afterwards.

#include "core/text/FormatSettings.h"

class ScopedFormatSettings {
 public:
  explicit ScopedFormatSettings(const TFormatSettings& settings = TFormatSettings())
      : saved_(FormatSettings()) {
    FormatSettings() = settings;
  }
  ~ScopedFormatSettings() { FormatSettings() = saved_; }
  ScopedFormatSettings(const ScopedFormatSettings&) = delete;
  ScopedFormatSettings& operator=(const ScopedFormatSettings&) = delete;

 private:
  TFormatSettings saved_;
};
