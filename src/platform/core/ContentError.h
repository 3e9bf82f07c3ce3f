#pragma once
#include <stdexcept>
#include <string>

namespace cb {

/// Raised when game content does not hold what the code needs: a list read outside its
/// range, a reference to an object that no longer exists, a binding to an unknown handler.
/// The engine catches it where it called into game code, logs one line and goes on.
class ContentError : public std::runtime_error {
public:
    explicit ContentError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace cb
