#pragma once
// Small writes the panels share: a graphic's alpha alone, and a number as a label's text without
// building a string on the heap (so a per-frame countdown allocates nothing).
namespace engine {
class Graphic;
class Text;
}  // namespace engine

void SetAlpha(engine::Graphic& i_Graphic, float i_Alpha);
// `i_Format` is an fmt pattern with one {0}, e.g. "0{0}".
void SetNumber(engine::Text& i_Label, int i_Number, const char* i_Format = "{0}");
