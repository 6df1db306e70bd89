#pragma once
// A text label drawn in the element's rectangle with the game's font.
// Data: {"type": "Text", "text": "Tap to start", "fontSize": 72, "color": [1, 1, 1, 1],
//        "alignment": "MiddleCenter"}.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// Where the text sits in its rectangle.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
 public:
  const std::string& text() const { return text_; }
  void SetText(const std::string& text) { text_ = text; }
  // Canvas units; at least 1.
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size) { fontSize_ = size < 1 ? 1 : size; }
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }

 private:
  std::string text_;
  int fontSize_ = 36;
  TextAnchor alignment_ = TextAnchor::MiddleCenter;
};

}  // namespace engine
