/*
 * Checks TFragment's table from kind to colour, what each constructor and factory sets for kind,
 * colour, enabled state and bounds, and that Assign copies every field from its source, colour
 * included.
 */
#include "core/series/classFragment.h"

#include <gtest/gtest.h>

namespace {

TEST(Fragment, ColoursOfTheKinds) {
  // Kinds 6 and 255 both come out white.
  const std::pair<std::uint8_t, TColor> cases[] = {
      {0, 0x00BEB3FF}, {1, 0x00D9FFC6}, {2, 0x00C6FFF8}, {3, 0x00FFF0C6},
      {4, 0x00FFC6EF}, {5, 0x00D1D1D1}, {6, 0x00FFFFFF}, {255, 0x00FFFFFF}};
  for (const auto& [kind, color] : cases) {
    TFragment f = TFragment::CreateEmpty();
    f.SetKind(kind);
    EXPECT_EQ(f.Kind(), kind);
    EXPECT_EQ(f.Color, color) << int(kind);
  }
}

TEST(Fragment, Constructors) {
  const TFragment good(1, true, 10.0, 11.0);
  EXPECT_EQ(good.Color, 0x00D9FFC6u);
  EXPECT_EQ(good.Name, "");
  EXPECT_TRUE(good.Enabled);
  EXPECT_EQ(good.StartTime, 10.0L);
  EXPECT_EQ(good.EndTime, 11.0L);

  // CreateKind gives a disabled fragment that still takes the colour of its kind.
  const TFragment stored = TFragment::CreateKind(0, 1, 2);
  EXPECT_FALSE(stored.Enabled);
  EXPECT_EQ(stored.Color, 0x00BEB3FFu);

  const TFragment range = TFragment::CreateRange(3, 4);  // white although kind 0 is light red
  EXPECT_EQ(range.Kind(), 0);
  EXPECT_EQ(range.Color, clWhite);
  EXPECT_FALSE(range.Enabled);

  const TFragment empty = TFragment::CreateEmpty();
  EXPECT_EQ(empty.Kind(), 0);
  EXPECT_FALSE(empty.Enabled);
  EXPECT_EQ(empty.Color, clWhite);
  EXPECT_EQ(empty.StartTime, 0);
  EXPECT_EQ(empty.EndTime, 0);
  // A default-constructed fragment matches CreateEmpty in colour and kind.
  const TFragment byDefault;
  EXPECT_EQ(byDefault.Color, clWhite);
  EXPECT_EQ(byDefault.Kind(), 0);
}

TEST(Fragment, AssignKeepsTheSourceColourAndIgnoresNull) {
  TFragment source(1, true, 5, 6);
  source.Name = "Интервал 1";
  source.Color = 0x00123456;
  TFragment dest = TFragment::CreateKind(3, 0, 1);
  // The copied colour is the source's own 0x00123456, not the kind 1 colour that the kind would
  // give.
  dest.Assign(&source);
  EXPECT_EQ(dest.Name, "Интервал 1");
  EXPECT_EQ(dest.Kind(), 1);
  EXPECT_TRUE(dest.Enabled);
  EXPECT_EQ(dest.StartTime, 5);
  EXPECT_EQ(dest.EndTime, 6);
  EXPECT_EQ(dest.Color, 0x00123456u);

  // A null source leaves every field as it was.
  dest.Assign(nullptr);
  EXPECT_EQ(dest.Name, "Интервал 1");
  EXPECT_EQ(dest.Color, 0x00123456u);
}

}  // namespace
