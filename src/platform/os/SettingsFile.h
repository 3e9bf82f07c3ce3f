#pragma once
#include <cstddef>
#include <string>

namespace cb {

/// Reads a small settings file named from outside (an environment variable): a regular file
/// of at most `maxBytes`, nothing else. A named pipe, a device or a directory would hang the
/// game or feed it without end; such a file is refused and `why` says what it was.
bool readSettingsFile(const std::string& path, std::size_t maxBytes, std::string& out, std::string& why);

}  // namespace cb
