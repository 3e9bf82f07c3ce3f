#include "platform/render/Animator.h"

namespace cb {
CB_REFLECT(Animator) {}
}  // namespace cb
