#include "platform/core/FileSync.h"

#include <emscripten.h>

namespace cb {

// The page's shell copies the stored folder to IndexedDB, one sync at a time, once more
// if a commit came while one was running.
void fileCommitted() {
    EM_ASM({
        if (Module.citybusSync) Module.citybusSync();
    });
}

}  // namespace cb
