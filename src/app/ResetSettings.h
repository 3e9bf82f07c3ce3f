#pragma once
#include <filesystem>
#include <iostream>

namespace cb {

/// --reset-settings: tells what will be cleared, asks on `in`, and on "y" or "yes" clears
/// every setting kept in `settingsFile`; progress, kept elsewhere, stays. Returns the exit
/// code: 0 cleared, 1 nothing changed (declined, or the file is in use or cannot be written).
int resetSettings(const std::filesystem::path& settingsFile, std::istream& in, std::ostream& out);

}  // namespace cb
