/*
 * Sets a graphic's alpha without touching its colour, and writes formatted numbers into labels.
 */
#include "ui/PanelGraphics.h"

#include <string>

#include <fmt/format.h>

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

void SetAlpha(engine::Graphic& i_Graphic, float i_Alpha) {
  engine::Color c = i_Graphic.color();
  c.w = i_Alpha;
  i_Graphic.SetColor(c);
}

void SetNumber(engine::Text& i_Label, int i_Number, const char* i_Format) {
  char digits[16];
  // Writes at most 16 characters, cutting off longer text, and adds no terminator, so the string
  // is built from the written range.
  const auto end = fmt::format_to_n(digits, sizeof digits, fmt::runtime(i_Format), i_Number);
  i_Label.SetText(std::string(digits, end.out));
}
