#include "platform/render/MeshRenderer.h"

namespace cb {
CB_REFLECT(MeshRenderer) {}
}  // namespace cb
