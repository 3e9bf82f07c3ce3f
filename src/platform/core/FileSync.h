#pragma once

namespace cb {

/// Called after a write to a stored file has been committed. The desktop's file system
/// already holds it; the page's copies its files to the browser's storage from here.
void fileCommitted();

}  // namespace cb
