#pragma once

namespace cb {

/// Called after a write to a stored file has been committed. The desktop's file system
/// already holds it; the page's copies its files to the browser's storage from here.
void fileCommitted();

/// Locks an open lock file for this running copy of the game alone, without waiting: 0, or
/// the errno of the refusal (EWOULDBLOCK: another running copy holds it).
int lockExclusive(int fd);

/// Pages the store's write-ahead log may reach before SQLite folds it into the file and
/// shortens it, or 0 to keep SQLite's own limits. The page copies the whole folder at every
/// commit, so a log of a thousand pages would be copied each time.
int walPagesBeforeCheckpoint();

}  // namespace cb
