/*
 * Locks files with flock; the commit and checkpoint functions do no work.
 */
#include "platform/core/FileSync.h"

#include <sys/file.h>

#include <cerrno>

namespace cb {

void fileCommitted() {}

// A lock held elsewhere returns EWOULDBLOCK at once instead of waiting.
int lockExclusive(int fd) {
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
}

int walPagesBeforeCheckpoint() { return 0; }

}  // namespace cb
