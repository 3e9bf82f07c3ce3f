#include "platform/physics/StaticBoxes.h"

namespace cb {
CB_REFLECT(StaticBoxes) {}
}  // namespace cb
