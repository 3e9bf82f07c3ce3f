/*
 * Registers a component without fields or methods of its own.
 */
#include "shell/loadingIconRotator.h"

namespace cb {

CB_REFLECT(loadingIconRotator) { (void)cls; }

}  // namespace cb
