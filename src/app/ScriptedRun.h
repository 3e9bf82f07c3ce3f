#pragma once
#include <iosfwd>
#include <memory>
#include <string>

namespace cb {

class World;
class ScenarioRunner;

/// A runner with every command the program knows (driving, the ad networks, links), its
/// lines on `out`, its errors on `err`.
std::unique_ptr<ScenarioRunner> makeScriptRunner(World& world, float frameStep, std::ostream& out, std::ostream& err);

/// A scenario file played on the world with that runner. Returns the runner's exit code.
int runScriptFile(World& world, const std::string& path, float frameStep, std::ostream& out, std::ostream& err);

}  // namespace cb
