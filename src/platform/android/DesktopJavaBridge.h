#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/android/JavaBridge.h"
#include "platform/os/Clipboard.h"

namespace cb {

class World;

/// The bridge on a desktop: there is no Java runtime, so it models the few classes the game
/// uses (an Intent with its action, type and extras, the chooser, the running activity) and
/// records every call in order. Starting a text share does what a desktop user expects: the
/// text goes to the clipboard and a short notice says so.
class DesktopJavaBridge : public JavaBridge {
public:
    /// One use of the bridge, in the order the game made it.
    struct Call {
        std::string kind;    // "class", "new", "call", "callStatic", "getStatic"
        std::string target;  // class name, or "Class#id" for an object
        std::string member;  // method or field; empty for "class" and "new"
        std::vector<std::string> args;
        /// `call android.content.Intent#1.setType("text/plain")` and the like.
        std::string toString() const;
    };
    /// Something for the interface to show for a moment.
    struct Notice {
        std::string text;
        double shownAt = 0;  // real seconds of the world's clock
    };

    explicit DesktopJavaBridge(World* world = nullptr) : world_(world) {}

    void useClass(const std::string& className) override;
    ObjectId newObject(const std::string& className, const std::vector<Value>& args) override;
    Value call(ObjectId target, const std::string& method, const std::vector<Value>& args) override;
    Value callStatic(const std::string& className, const std::string& method,
                     const std::vector<Value>& args) override;
    Value getStatic(const std::string& className, const std::string& field) override;
    std::string classOf(ObjectId object) const override;

    std::vector<Call> calls;
    /// The texts shared, one per share started.
    std::vector<std::string> sharedTexts;
    std::vector<Notice> notices;
    Clipboard clipboard;

private:
    struct JavaObject {
        std::string className;
        std::string action;
        std::string type;
        std::map<std::string, Value> extras;
    };
    ObjectId make(std::string className);
    std::string describe(const Value& v) const;
    std::string describe(ObjectId id) const;
    void record(std::string kind, std::string target, std::string member,
                const std::vector<Value>& args);
    void startActivity(ObjectId intent);

    World* world_;
    std::map<int, JavaObject> objects_;
    ObjectId activity_;
    int nextId_ = 1;
};

}  // namespace cb
