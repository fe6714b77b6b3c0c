/*
 * Pads the text from FormatFixed with leading blanks up to the width, leaving longer texts whole.
 */
#include "simulation/uFixedText.h"

#include "core/text/NumberText.h"

std::string FixedText(double x, int decimals, int width) {
  std::string text = FormatFixed(x, decimals);
  if (static_cast<int>(text.size()) < width)
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}
