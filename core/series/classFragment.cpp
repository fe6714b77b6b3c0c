/*
 * Constructors and Assign set the kind through SetKind, which also picks that kind's colour.
 * CreateRange and Assign then overwrite Color, so their colour wins over the kind's.
 */
#include "core/series/classFragment.h"

TFragment::TFragment(std::uint8_t kind, bool enabled, long double start, long double end)
    : StartTime(start), EndTime(end) {
  SetKind(kind);
  Enabled = enabled;
}

TFragment TFragment::CreateKind(std::uint8_t kind, long double start, long double end) {
  return TFragment(kind, false, start, end);
}

TFragment TFragment::CreateRange(long double start, long double end) {
  TFragment f(kBad, false, start, end);
  f.Color = clWhite;
  return f;
}

TFragment TFragment::CreateEmpty() { return CreateRange(0, 0); }

void TFragment::SetKind(std::uint8_t kind) {
  kind_ = kind;
  // A kind past the table, such as 6, gets white.
  Color = kind < FragmentColors.size() ? FragmentColors[kind] : clWhite;
}

void TFragment::Assign(const TFragment* source) {
  if (source == nullptr) return;
  Name = source->Name;
  StartTime = source->StartTime;
  EndTime = source->EndTime;
  SetKind(source->Kind());
  Enabled = source->Enabled;
  Color = source->Color;
}
