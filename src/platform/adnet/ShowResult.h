#pragma once

namespace cb {

/// How a network B video ended.
enum class ShowResult { Finished, Skipped, Failed };

}  // namespace cb
