// Names of the tween enumerations in data files.
#include "engine/tween/TweenTypes.h"

#include "engine/data/Reflection.h"

namespace engine {

// The strings are the spellings data files use, so renaming one breaks the files that hold it. An
// enumerator added in TweenTypes.h needs its own pair here before data can name it.
TIPTOE_ENUM(LoopType, {{"Restart", int(LoopType::Restart)}, {"Yoyo", int(LoopType::Yoyo)},
                       {"Incremental", int(LoopType::Incremental)}});

TIPTOE_ENUM(RotateMode, {{"Fast", int(RotateMode::Fast)}, {"FastBeyond360", int(RotateMode::FastBeyond360)},
                         {"LocalAxisAdd", int(RotateMode::LocalAxisAdd)}, {"WorldAxisAdd", int(RotateMode::WorldAxisAdd)}});

TIPTOE_ENUM(AxisConstraint, {{"None", int(AxisConstraint::None)}, {"X", int(AxisConstraint::X)},
                             {"Y", int(AxisConstraint::Y)}, {"Z", int(AxisConstraint::Z)}});

}  // namespace engine
