#pragma once
// A fragment: a named time interval [StartTime, EndTime] (both ends inclusive, date-time values in
// days) that the engineer marks as good or bad for modelling. A start later than the end is not
// rejected; cutting a series with such a fragment keeps no point.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/Colors.h"

// The fill colour of each kind 0 ... 5; kinds above 5 are white.
inline constexpr std::array<TColor, 6> FragmentColors = {
    0x00BEB3FF,  // 0, bad: light red
    0x00D9FFC6,  // 1, good: light green
    0x00C6FFF8,  // 2: light yellow
    0x00FFF0C6,  // 3: light blue
    0x00FFC6EF,  // 4: light violet
    0x00D1D1D1,  // 5: light grey
};

class TFragment {
 public:
  static constexpr std::uint8_t kBad = 0;
  static constexpr std::uint8_t kGood = 1;

  // The same as CreateEmpty: kind 0, disabled, white, both times 0.
  TFragment() = default;
  // Name empty, the times as given, the colour of the kind.
  TFragment(std::uint8_t kind, bool enabled, long double start, long double end);
  // Disabled, of the given kind (the project reader's form).
  static TFragment CreateKind(std::uint8_t kind, long double start, long double end);
  // Kind 0, disabled, white (the identification data's form).
  static TFragment CreateRange(long double start, long double end);
  // CreateRange(0, 0).
  static TFragment CreateEmpty();

  std::uint8_t Kind() const { return kind_; }
  // Kind := kind and Color := the colour of that kind.
  void SetKind(std::uint8_t kind);
  // Copies name, times, kind, enabled flag and colour (the source's colour wins over its kind's);
  // nothing for a null source.
  void Assign(const TFragment* source);

  std::string Name;
  long double StartTime = 0;
  long double EndTime = 0;
  bool Enabled = false;
  TColor Color = clWhite;

 private:
  std::uint8_t kind_ = kBad;  // 0 bad, 1 good; 2 ... 5 only have colours of their own
};

// A list of fragments; each holder keeps its own copies.
using ArrayOfFragment = std::vector<TFragment>;
