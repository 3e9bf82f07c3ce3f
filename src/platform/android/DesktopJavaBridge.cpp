/*
 * Plays the Java side of the bridge on a desktop, with a table of objects by id and enough intent
 * and activity behaviour to carry a text share. A caller fills an intent, may wrap it in a
 * chooser, and passes it to the current activity's startActivity, which puts the text on the
 * clipboard. Requests are also logged in readable form, and those not modelled here get a default
 * value back.
 */
#include "platform/android/DesktopJavaBridge.h"

#include "platform/core/World.h"

namespace cb {

namespace {
constexpr const char* kIntent = "android.content.Intent";
constexpr const char* kActivity = "android.app.Activity";
constexpr const char* kActionSend = "android.intent.action.SEND";
constexpr const char* kActionChooser = "android.intent.action.CHOOSER";
constexpr const char* kExtraText = "android.intent.extra.TEXT";
constexpr const char* kExtraIntent = "android.intent.extra.INTENT";
constexpr const char* kExtraTitle = "android.intent.extra.TITLE";

// Gives null when the argument is missing or is not a string, so callers can test both cases at
// once.
const std::string* asString(const std::vector<JavaBridge::Value>& args, std::size_t i) {
    return i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
}
}  // namespace

// Formats one log entry: a setType call on object 3 reads call
// android.content.Intent#3.setType("text/plain"). Static reads and class uses get no parentheses.
std::string DesktopJavaBridge::Call::toString() const {
    std::string s = kind + " " + target;
    if (!member.empty()) s += "." + member;
    if (kind == "new" || kind == "call" || kind == "callStatic") {
        s += "(";
        for (std::size_t i = 0; i < args.size(); ++i) s += (i ? ", " : "") + args[i];
        s += ")";
    }
    return s;
}

// Ids come from a rising counter and are not reused, so an id in the log stands for one object.
DesktopJavaBridge::ObjectId DesktopJavaBridge::make(std::string className) {
    const ObjectId id{nextId_++};
    objects_[id.id].className = std::move(className);
    return id;
}

// An unknown id gives an empty name, which is also what a wrapper around a null result gets.
std::string DesktopJavaBridge::classOf(ObjectId object) const {
    auto it = objects_.find(object.id);
    return it == objects_.end() ? std::string() : it->second.className;
}

std::string DesktopJavaBridge::describe(ObjectId id) const {
    return id.id == 0 ? std::string("null") : classOf(id) + "#" + std::to_string(id.id);
}

std::string DesktopJavaBridge::describe(const Value& v) const {
    if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
    if (auto* s = std::get_if<std::string>(&v)) return "\"" + *s + "\"";
    if (auto* o = std::get_if<ObjectId>(&v)) return describe(*o);
    return "null";
}

void DesktopJavaBridge::record(std::string kind, std::string target, std::string member,
                               const std::vector<Value>& args) {
    Call c{std::move(kind), std::move(target), std::move(member), {}};
    // Arguments are turned into text now, so the entry does not depend on what happens to the
    // objects later.
    for (const Value& v : args) c.args.push_back(describe(v));
    calls.push_back(std::move(c));
}

void DesktopJavaBridge::useClass(const std::string& className) {
    record("class", className, "", {});
}

DesktopJavaBridge::ObjectId DesktopJavaBridge::newObject(const std::string& className,
                                                         const std::vector<Value>& args) {
    // The object is made before the entry is recorded because the log shows its id. Constructor
    // arguments are logged but not stored, so an intent gets its action through setAction.
    const ObjectId id = make(className);
    record("new", describe(id), "", args);
    return id;
}

JavaBridge::Value DesktopJavaBridge::getStatic(const std::string& className,
                                               const std::string& field) {
    record("getStatic", className, field, {});
    if (className == kIntent && field == "ACTION_SEND") return std::string(kActionSend);
    if (className == kIntent && field == "EXTRA_TEXT") return std::string(kExtraText);
    if (className == playerClass && field == "currentActivity") {
        // The activity is made on first request and then reused, so later reads give the same id.
        if (activity_.id == 0) activity_ = make(kActivity);
        return activity_;
    }
    return {};
}

JavaBridge::Value DesktopJavaBridge::callStatic(const std::string& className,
                                                const std::string& method,
                                                const std::vector<Value>& args) {
    record("callStatic", className, method, args);
    if (className == kIntent && method == "createChooser" && !args.empty()) {
        // The chooser is itself an intent that holds the wrapped one as an extra. That extra is
        // stored as it comes, and its kind is checked when the chooser is started.
        const ObjectId chooser = make(kIntent);
        JavaObject& c = objects_[chooser.id];
        c.action = kActionChooser;
        c.extras[kExtraIntent] = args[0];
        if (args.size() > 1) c.extras[kExtraTitle] = args[1];
        return chooser;
    }
    return {};
}

JavaBridge::Value DesktopJavaBridge::call(ObjectId target, const std::string& method,
                                          const std::vector<Value>& args) {
    // Recorded before the target is looked up, so calls on null or unknown objects show in the log
    // too.
    record("call", describe(target), method, args);
    auto it = objects_.find(target.id);
    if (it == objects_.end()) return {};
    JavaObject& o = it->second;
    if (o.className == kIntent) {
        // Intent setters return the intent itself, as on the phone.
        if (method == "setAction" && asString(args, 0))
            o.action = *asString(args, 0);
        else if (method == "setType" && asString(args, 0))
            o.type = *asString(args, 0);
        else if (method == "putExtra" && asString(args, 0) && args.size() > 1)
            o.extras[*asString(args, 0)] = args[1];
        else
            return {};
        // Reached when a setter matched with usable arguments; a wrong argument type leaves the
        // intent unchanged and returns a default value instead.
        return target;
    }
    if (o.className == kActivity && method == "startActivity" && !args.empty())
        if (auto* intent = std::get_if<ObjectId>(&args[0])) startActivity(*intent);
    return {};
}

// Carries out a share. If chooser 4 wraps send intent 3, the lookup moves from 4 to 3 and copies
// the text of 3. An intent that does not lead to a string text is ignored, leaving the clipboard
// and notices as they were.
void DesktopJavaBridge::startActivity(ObjectId intent) {
    auto it = objects_.find(intent.id);
    if (it == objects_.end()) return;
    const JavaObject* send = &it->second;
    if (send->action == kActionChooser) {
        // The chooser stands for "pick an app"; on a desktop the pick is the clipboard.
        auto inner = send->extras.find(kExtraIntent);
        auto* innerId =
            inner == send->extras.end() ? nullptr : std::get_if<ObjectId>(&inner->second);
        // A missing extra, one that is not an object and an id not in the table all end up as the
        // end iterator, so one test covers them.
        auto found = innerId ? objects_.find(innerId->id) : objects_.end();
        if (found == objects_.end()) return;
        send = &found->second;
    }
    // One chooser level is unwrapped, so a chooser inside a chooser stops here. The intent's type
    // plays no part.
    if (send->action != kActionSend) return;
    auto text = send->extras.find(kExtraText);
    if (text == send->extras.end() || !std::holds_alternative<std::string>(text->second)) return;
    const std::string shared = std::get<std::string>(text->second);
    sharedTexts.push_back(shared);
    clipboard.setText(shared);
    // The notice is stamped with the world's unscaled time, or 0 without a world; posting to the
    // world's own notices needs a world.
    notices.push_back({"Link copied to the clipboard", world_ ? world_->time().unscaledTime : 0.0});
    if (world_) world_->notices().post("Link copied to the clipboard");
}

}  // namespace cb
