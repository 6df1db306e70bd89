/*
 * Registers the label and its alignment names with reflection, so that data can fill them in by
 * key.
 */
#include "engine/ui/Text.h"

#include "engine/data/Reflection.h"

namespace engine {

TIPTOE_ENUM(TextAnchor, {{"UpperLeft", int(TextAnchor::UpperLeft)},       {"UpperCenter", int(TextAnchor::UpperCenter)},
                         {"UpperRight", int(TextAnchor::UpperRight)},     {"MiddleLeft", int(TextAnchor::MiddleLeft)},
                         {"MiddleCenter", int(TextAnchor::MiddleCenter)}, {"MiddleRight", int(TextAnchor::MiddleRight)},
                         {"LowerLeft", int(TextAnchor::LowerLeft)},       {"LowerCenter", int(TextAnchor::LowerCenter)},
                         {"LowerRight", int(TextAnchor::LowerRight)}});

// Registered as properties with their setters rather than as plain fields, so a font size from
// data passes the lower limit: 0 becomes 1.
TIPTOE_COMPONENT(Text, Graphic) {
  type.Property("text", &Text::text, &Text::SetText);
  type.Property("fontSize", &Text::fontSize, &Text::SetFontSize);
  type.Property("alignment", &Text::alignment, &Text::SetAlignment);
}

}  // namespace engine
