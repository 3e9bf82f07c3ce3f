#pragma once
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Module.h"

namespace cb {

class World;

/// The bridge to Java classes and objects of the phone's runtime. `AndroidJavaClass` and
/// `AndroidJavaObject` are the handles game code uses; a bridge behind them does the work:
/// the phone's own on a phone build, `DesktopJavaBridge` everywhere else.
class JavaBridge : public Module {
public:
    struct ObjectId {
        int id = 0;
        friend bool operator==(ObjectId, ObjectId) = default;
    };
    /// An argument or result: nothing, an int, a string or an object.
    using Value = std::variant<std::monostate, int, std::string, ObjectId>;

    /// The runtime's player class, whose static "currentActivity" is the running activity.
    static constexpr const char* playerClass = "org.engine.player.GamePlayer";

    virtual void useClass(const std::string& className) = 0;
    virtual ObjectId newObject(const std::string& className, const std::vector<Value>& args) = 0;
    virtual Value call(ObjectId target, const std::string& method,
                       const std::vector<Value>& args) = 0;
    virtual Value callStatic(const std::string& className, const std::string& method,
                             const std::vector<Value>& args) = 0;
    virtual Value getStatic(const std::string& className, const std::string& field) = 0;
    /// The class an object was made as ("" for none).
    virtual std::string classOf(ObjectId object) const = 0;

    /// The world's bridge; the desktop stand-in is added on first use when none was installed.
    static JavaBridge& of(World& world);
};

}  // namespace cb
