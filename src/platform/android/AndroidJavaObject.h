/*
 * Gives typed access to Java objects over a bridge that deals in variant values. Arguments are
 * turned into variants on the way in, and the reply is unpacked into the type the caller names. A
 * wrapper holds just a bridge pointer, a class name and an id, so copies refer to the same Java
 * object.
 */
#pragma once
#include <string>
#include <type_traits>
#include <vector>

#include "platform/android/JavaBridge.h"

namespace cb {

/// A Java object reached through the bridge. Made with a class name it creates a new object
/// of that class; calls pass strings, ints and other objects, and return the kind asked for
/// (void, std::string, int or AndroidJavaObject).
class AndroidJavaObject {
public:
    template <class... A>
    AndroidJavaObject(JavaBridge& bridge, const std::string& className, const A&... args)
        : bridge_(&bridge),
          className_(className),
          id_(bridge.newObject(className, {toValue(args)...})) {}

    // R cannot be deduced and must be named when a result is wanted, as in Call<int>("size"); left
    // out, the reply is discarded.
    template <class R = void, class... A>
    R Call(const std::string& method, const A&... args) {
        return fromValue<R>(bridge_->call(id_, method, {toValue(args)...}));
    }
    // Goes by the class name and ignores the id, so it works on an instance as well as on a bare
    // class.
    template <class R = void, class... A>
    R CallStatic(const std::string& method, const A&... args) {
        return fromValue<R>(bridge_->callStatic(className_, method, {toValue(args)...}));
    }
    template <class R>
    R GetStatic(const std::string& field) {
        return fromValue<R>(bridge_->getStatic(className_, field));
    }

    const std::string& className() const { return className_; }
    JavaBridge::ObjectId id() const { return id_; }
    /// A null result (no object behind it).
    bool isNull() const { return id_.id == 0; }

protected:
    // This tag selects the constructor that wraps an id already known, where the public one would
    // ask the bridge for a new object.
    struct Existing {};
    AndroidJavaObject(Existing, JavaBridge& bridge, std::string className, JavaBridge::ObjectId id)
        : bridge_(&bridge), className_(std::move(className)), id_(id) {}
    JavaBridge& bridge() const { return *bridge_; }

private:
    static JavaBridge::Value toValue(const std::string& s) { return s; }
    // The pointer must not be null, since a std::string is built from it.
    static JavaBridge::Value toValue(const char* s) { return std::string(s); }
    static JavaBridge::Value toValue(int i) { return i; }
    static JavaBridge::Value toValue(const AndroidJavaObject& o) { return o.id_; }

    // Unpacks a reply without throwing: a value of another kind becomes an empty string, 0 or an
    // object with an empty id. Call<int> on a reply holding "5" therefore gives 0, not 5.
    template <class R>
    R fromValue(const JavaBridge::Value& v) const {
        if constexpr (std::is_void_v<R>) {
            (void)v;
        } else if constexpr (std::is_same_v<R, std::string>) {
            auto* s = std::get_if<std::string>(&v);
            return s ? *s : std::string();
        } else if constexpr (std::is_same_v<R, int>) {
            auto* i = std::get_if<int>(&v);
            return i ? *i : 0;
        } else {
            // Another result type, such as bool, stops the build here.
            static_assert(std::is_same_v<R, AndroidJavaObject>,
                          "results are void, string, int or objects");
            auto* o = std::get_if<JavaBridge::ObjectId>(&v);
            const JavaBridge::ObjectId id = o ? *o : JavaBridge::ObjectId{};
            // The bridge is asked for the class name because the reply carries just an id, and
            // static calls on the result need the name.
            return AndroidJavaObject(Existing{}, *bridge_, bridge_->classOf(id), id);
        }
    }

    // Not owned: the bridge must outlive the wrappers made from it.
    JavaBridge* bridge_;
    std::string className_;
    JavaBridge::ObjectId id_;
};

}  // namespace cb
