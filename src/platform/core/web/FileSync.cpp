#include "platform/core/FileSync.h"

#include <emscripten.h>

#include <cerrno>

namespace cb {

// The page's shell copies the stored folder to IndexedDB, one sync at a time, once more
// if a commit came while one was running.
void fileCommitted() {
    EM_ASM({
        if (Module.citybusSync) Module.citybusSync();
    });
}

// Each tab has a file system of its own, so a file lock cannot see another tab: the shell
// has asked the browser's lock manager for the store before the game started.
int lockExclusive(int) {
    return EM_ASM_INT({ return Module.citybusStoreOwner === false ? 1 : 0; }) ? EWOULDBLOCK : 0;
}

// A few dozen commits of a few pages each: the folder stays near 150 KB, and folding so few
// pages into the file in memory costs next to nothing.
int walPagesBeforeCheckpoint() { return 32; }

}  // namespace cb
