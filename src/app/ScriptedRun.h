#pragma once
#include <iosfwd>
#include <string>

namespace cb {

class World;

/// A scenario file played on the world with every command the program knows (driving, the
/// ad networks, links), the runner's lines on `out`, its errors on `err`. Returns the
/// runner's exit code.
int runScriptFile(World& world, const std::string& path, float frameStep, std::ostream& out, std::ostream& err);

}  // namespace cb
