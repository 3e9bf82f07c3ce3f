#include "platform/core/FileSync.h"

namespace cb {

void fileCommitted() {}

}  // namespace cb
