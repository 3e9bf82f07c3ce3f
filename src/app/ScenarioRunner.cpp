/*
 * Runs a text script against a World and counts the checks that pass and fail. begin binds a
 * stream; step reads its lines, splits them with tokenize and hands the words to a handler found
 * in commands_. A handler that needs game time sets a wait, and step advances frames until that
 * wait is done before it reads on. A ScenarioError that reaches step ends the run with code 2,
 * while a failed expect is only counted and turns the final code into 1.
 */
#include "app/ScenarioRunner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/ScreenCapture.h"
#include "common/PrefKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace cb {

namespace {

// Writes the same escapes that tokenize reads, so a text shown in a report can be pasted back into
// a script. A line break comes out as a backslash and an n, which keeps the report on one line.
std::string quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            default: out += c;
        }
    }
    return out + "\"";
}

// The type the game itself gives a key; keys it does not know read as stored.
PreferenceStore::Type gameType(const PreferenceStore& prefs, std::string_view key) {
    if (key == keys::volume) return PreferenceStore::Type::Float;
    if (key == keys::NameAvatar) return PreferenceStore::Type::String;
    static const std::string_view ints[] = {
        keys::TotalCash, keys::FirstTime, keys::ModeToPlay, keys::LevelToPlay,
        keys::DayLevelsCompleted, keys::AutumnLevelsCompleted, keys::SnowLevelsCompleted,
        keys::NightLevelsCompleted, keys::LevelsCompleted, keys::NightMode, keys::BusToPlay,
        keys::BusToPlayInGame, keys::Bus0Purchased, keys::Bus1Purchased, keys::Bus2Purchased,
        keys::Bus3Purchased, keys::CoinsGivenOnFaceBookClick, keys::CoinsGivenOnTwitterClick,
        keys::CoinsGivenOnShareClick, keys::CoinsGivenOnYoutubeClick, keys::SteeringModeToPlay,
        keys::DriveModeToPlay, keys::start, keys::Music, keys::Avatarr, keys::StartButtonHand,
        keys::RateUsButtonClicked, keys::ScreenToOpenOnMainScreen, keys::RewardedIndex};
    for (auto k : ints)
        if (k == key) return PreferenceStore::Type::Int;
    // Only a key outside the lists above can come back as Missing. A listed key that was never
    // stored is still read through the getter of its own type.
    return prefs.typeOf(key);
}

// Turns a preference into text for compare and print. A float goes through FieldValue so that it
// is written the same way as a float field, and a Missing key reads as "0", so a script can test
// it with == 0.
std::string readPref(const PreferenceStore& prefs, const std::string& key) {
    switch (gameType(prefs, key)) {
        case PreferenceStore::Type::Float: return FieldValue{FieldValue::Kind::Float, 0, prefs.getFloat(key), {}}.toString();
        case PreferenceStore::Type::String: return prefs.getString(key);
        case PreferenceStore::Type::Int: return std::to_string(prefs.getInt(key));
        case PreferenceStore::Type::Missing: return "0";
    }
    return "0";
}

// Counts only the words after the command name, since runLine has already taken the name off.
void need(const ScenarioRunner::Args& a, std::size_t n, const char* usage) {
    if (a.size() != n) throw ScenarioError(std::string("usage: ") + usage);
}

// Lets a handler refuse a bad operator before it looks anything up. Keep this list in step with
// the operators that compare handles.
bool isOp(const std::string& s) {
    return s == "==" || s == "!=" || s == "<" || s == "<=" || s == ">" || s == ">=";
}

}  // namespace

ScenarioRunner::ScenarioRunner(World& world, std::ostream& out, std::ostream& err)
    : world_(world), out_(out), err_(err) {
    registerBuiltins();
}

// A later registration under the same name replaces the earlier one, and that includes the
// built-ins, which the constructor enters first. A name must be one word, or two words joined by a
// single space, because runLine looks up no other form.
void ScenarioRunner::addCommand(const std::string& name, Command fn) { commands_[name] = std::move(fn); }

// Splits a line on whitespace, with quotes around words that hold blanks or are empty. A # starts
// a comment only where a word would begin: a#b is one word, but a colour such as "#ff0000" must be
// quoted or it vanishes together with the rest of the line.
ScenarioRunner::Args ScenarioRunner::tokenize(const std::string& line) {
    Args out;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (c == '#') break;
        std::string word;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char ch = line[i++];
                if (ch == '"') {
                    closed = true;
                    break;
                }
                // A backslash that is the last character of the line fails this test and is taken
                // as text; the loop then ends without a closing quote, and the line is refused as
                // unterminated.
                if (ch == '\\' && i < line.size()) {
                    const char e = line[i++];
                    switch (e) {
                        case 'r': word += '\r'; break;
                        case 'n': word += '\n'; break;
                        case '"': word += '"'; break;
                        case '\\': word += '\\'; break;
                        default: throw ScenarioError(std::string("unknown escape \\") + e);
                    }
                } else {
                    word += ch;
                }
            }
            if (!closed) throw ScenarioError("unterminated string");
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) word += line[i++];
        }
        // A closing quote ends the word even with no blank after it, so "a"b gives the two words a
        // and b.
        out.push_back(std::move(word));
    }
    return out;
}

// When the file cannot be opened no line runs, and the result is the 2 that beginFile has set.
int ScenarioRunner::runFile(const std::string& path) {
    if (beginFile(path))
        while (step()) {
        }
    return code_;
}

int ScenarioRunner::runStream(std::istream& in, const std::string& sourceName) {
    begin(in, sourceName);
    while (step()) {
    }
    return code_;
}

bool ScenarioRunner::beginFile(const std::string& path) {
    if (path == "-") {
        begin(std::cin, "stdin");
        return true;
    }
    auto file = std::make_unique<std::ifstream>(path);
    if (!*file) {
        err_ << "cannot open scenario " << path << "\n";
        code_ = 2;
        return false;
    }
    // The order matters: begin resets file_, so storing the new stream first would destroy the
    // very one just bound. Moving the unique_ptr afterwards leaves the stream at the same address,
    // and in_ stays valid.
    begin(*file, path);
    file_ = std::move(file);
    return true;
}

// Keeps a plain pointer to the stream, so a caller that passes its own must keep it alive until
// step returns false. A wait left over from an earlier script is dropped.
void ScenarioRunner::begin(std::istream& in, const std::string& sourceName) {
    source_ = sourceName;
    in_ = &in;
    file_.reset();
    wait_.reset();
    code_ = 0;
}

// Clearing in_ is what makes later calls of step return false at once. A non-zero code wins over
// the counts: after one failed check, stop(0) leaves 1 and stop(2) leaves 2.
void ScenarioRunner::stop(int code) {
    in_ = nullptr;
    file_.reset();
    wait_.reset();
    out_ << passed_ << " passed, " << failed_ << " failed" << std::endl;
    code_ = code ? code : (failed_ ? 1 : 0);
}

// Runs at most one frame per call and returns false once the script has ended. Lines that set no
// wait follow each other within one call. For "frames 2", the first call reads the line, runs a
// frame, finds 1 of 2 done and returns true; the second runs the other frame, finds the wait met
// and goes straight on to the next line.
bool ScenarioRunner::step() {
    if (!in_) return false;
    bool framed = false;
    try {
        for (;;) {
            if (wait_) {
                // The condition is tested before any frame runs, and again at the start of the
                // next step, so a change made between two calls is noticed without spending
                // another frame.
                if (!wait_->done(wait_->frames)) {
                    if (framed) return true;  // one frame a step
                    framed = true;
                    ++wait_->frames;
                    // A stepper set from outside runs the frame in place of the world, and when it
                    // returns false the script ends with code 2.
                    if (!stepper) world_.frame(frameStep);
                    else if (!stepper(frameStep)) throw ScenarioError("the window closed");
                    continue;
                }
                // The continuation is moved out and the wait cleared before it is called, because
                // it may set a new wait itself, and waitFor throws while one is still in place.
                auto then = std::move(wait_->then);
                wait_.reset();
                if (then) then();
                continue;
            }
            std::string line;
            if (!std::getline(*in_, line)) {
                stop(0);
                return false;
            }
            // Number and text are stored before tokenizing, so that an unterminated string is
            // reported against its own line.
            ++lineNumber_;
            currentLine_ = line;
            Args words = tokenize(line);
            if (!words.empty()) runLine(words);
        }
    } catch (const ScenarioError& e) {
        // No line is read while a wait is pending, so an error thrown by a frame or a continuation
        // is still reported against the line that set the wait.
        err_ << source_ << ":" << lineNumber_ << ": " << e.what() << "\n  " << currentLine_ << "\n";
        stop(2);
        return false;
    }
}

// Needs at least one word, which step checks. The handler gets only what follows the command name:
// "expect pref K == 1" arrives as K, == and 1.
void ScenarioRunner::runLine(const Args& words) {
    // Two-word commands ("expect pref", "log mark") are looked up before one-word ones.
    if (words.size() >= 2) {
        auto it = commands_.find(words[0] + " " + words[1]);
        if (it != commands_.end()) {
            it->second(*this, Args(words.begin() + 2, words.end()));
            return;
        }
    }
    auto it = commands_.find(words[0]);
    if (it == commands_.end()) throw ScenarioError("unknown command '" + words[0] + "'");
    it->second(*this, Args(words.begin() + 1, words.end()));
}

// A count of 0 is met at the first test, so no frame runs and the continuation is called within
// the same step.
void ScenarioRunner::runFrames(long long n, std::function<void()> then) {
    waitFor([n](long long frames) { return frames >= n; }, std::move(then));
}

// Only records the wait; the frames run in step after the handler has returned. done receives the
// number of frames run since the wait was set, starting at 0. A handler that needs two waits must
// set the second from then. The logic_error marks a mistake in a handler, not in a script, and
// step does not catch it.
void ScenarioRunner::waitFor(std::function<bool(long long)> done, std::function<void()> then) {
    if (wait_) throw std::logic_error("a scenario line waits twice at once");
    wait_ = std::make_unique<Wait>(Wait{std::move(done), std::move(then)});
}

// Does not throw on failure, so the script carries on and one run can report several failed
// checks.
void ScenarioRunner::expect(bool ok, const std::string& expected, const std::string& found) {
    if (ok) {
        ++passed_;
        return;
    }
    ++failed_;
    out_ << "FAILED " << source_ << ":" << lineNumber_ << ": " << currentLine_ << "\n  expected "
         << expected << "\n  found    " << found << std::endl;
}

// Accepts true and false as 1 and 0 besides plain numbers; floatNumber below does not.
double ScenarioRunner::number(const std::string& text) {
    double d;
    if (text == "true") return 1;
    if (text == "false") return 0;
    if (!refl::fromString(text, d)) throw ScenarioError("not a number: " + text);
    return d;
}

float ScenarioRunner::floatNumber(const std::string& text) {
    float v;
    if (!refl::fromString(text, v)) throw ScenarioError("not a number: " + text);
    return v;
}

// Takes the whole text or nothing: "12x" stops short of the end and is refused, as is an empty
// text or a leading + or blank, which from_chars does not skip. Both bounds are allowed values. A
// number too big for long long is reported as not whole, because from_chars itself fails on it.
long long ScenarioRunner::integer(const std::string& text, long long lo, long long hi, const char* what) {
    long long v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || p != text.data() + text.size() || text.empty())
        throw ScenarioError(std::string(what) + ": not a whole number: " + text);
    if (v < lo || v > hi)
        throw ScenarioError(std::string(what) + ": " + text + " is outside " + std::to_string(lo) + " to " +
                            std::to_string(hi));
    return v;
}

bool ScenarioRunner::boolean(const std::string& text) {
    if (text == "true") return true;
    if (text == "false") return false;
    throw ScenarioError("expected true or false, got " + text);
}

// Compares as numbers when both sides read as numbers, and otherwise as plain strings. So 10 > 9
// holds, though "10" sorts before "9" as text, and true == 1 holds as well. The outcome is reduced
// to -1, 0 or 1, from which each operator is answered.
bool ScenarioRunner::compare(const std::string& found, const std::string& op, const std::string& wanted) {
    double a, b;
    const auto asNumber = [](const std::string& s, double& d) {
        // The comma sets d and then yields true, so the lambda reports success and hands over the
        // value in one expression.
        if (s == "true") return d = 1, true;
        if (s == "false") return d = 0, true;
        return refl::fromString(s, d);
    };
    int c;
    if (asNumber(found, a) && asNumber(wanted, b)) {
        // Floats are kept as floats by the game: compare at their precision.
        const double tol = 1e-6 * std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
        // The tolerance is relative above 1 and stays at 1e-6 below it: 1000 and 1000.0005 differ
        // by 0.0005, within about 0.001, and count as equal. Since closeness is settled first, <
        // is false and <= is true for such a pair.
        c = std::fabs(a - b) <= tol ? 0 : (a < b ? -1 : 1);
    } else {
        c = found.compare(wanted);
        c = c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (op == "==") return c == 0;
    if (op == "!=") return c != 0;
    if (op == "<") return c < 0;
    if (op == "<=") return c <= 0;
    if (op == ">") return c > 0;
    if (op == ">=") return c >= 0;
    throw ScenarioError("unknown comparison " + op);
}

// Reports a class the registry does not know apart from a known one with no living instance, so a
// spelling mistake is not taken for a missing scene. The result is a reference and never null.
Component& ScenarioRunner::component(const std::string& className) {
    if (!ClassRegistry::find(className)) throw ScenarioError("unknown class " + className);
    Component* c = world_.findComponentByClass(className);
    if (!c) throw ScenarioError("no living " + className + " in the loaded scenes");
    return *c;
}

namespace {
// An address cut into its parts. An index of -1 stands for the field as a whole, with no brackets
// given.
struct FieldAddress {
    std::string cls, field;
    long long index = -1;
};
// Cuts at the first dot and then at the first bracket, so A.items[3] gives A, items and 3.
FieldAddress splitField(const std::string& a) {
    const auto dot = a.find('.');
    if (dot == std::string::npos) throw ScenarioError("not a class field: " + a);
    FieldAddress f{a.substr(0, dot), a.substr(dot + 1)};
    if (const auto br = f.field.find('['); br != std::string::npos) {
        if (f.field.back() != ']') throw ScenarioError("bad index in " + a);
        int i;
        // The length leaves out the name and both brackets: in items[3] the size is 8 and br is 5,
        // so 8 - 5 - 2 = 1 character is read, starting just after the bracket.
        if (!refl::fromString(f.field.substr(br + 1, f.field.size() - br - 2), i)) throw ScenarioError("bad index in " + a);
        f.index = i;
        f.field = f.field.substr(0, br);
    }
    return f;
}
}  // namespace

// Reads a field's current value by reflection. Class and field are checked before an instance is
// sought, so a wrong name is reported even when nothing of that class is alive. A static field has
// no owner and is read with a null one.
FieldValue ScenarioRunner::field(const std::string& address) {
    const FieldAddress a = splitField(address);
    const ClassInfo* info = ClassRegistry::find(a.cls);
    if (!info) throw ScenarioError("unknown class " + a.cls);
    const FieldInfo* f = info->findField(a.field);
    if (!f) throw ScenarioError(a.cls + " has no field " + a.field);
    Object* owner = nullptr;
    if (!f->isStatic) owner = &component(a.cls);
    if (a.index >= 0) {
        if (!f->at) throw ScenarioError(a.cls + "." + a.field + " is not a list");
        // Indices run from 0 to size - 1; for a list of 3, index 3 is already refused.
        if (a.index >= f->size(owner)) throw ScenarioError(address + " is out of range");
        return f->at(owner, a.index);
    }
    return f->get(owner);
}

// Tries several readings of an address in order: a full path, then Class.field holding a
// reference, then an object's name with an optional path below it. The first that fits wins, so an
// object whose path happens to read A.b is found ahead of field b of class A.
GameObject& ScenarioRunner::object(const std::string& address) {
    if (GameObject* g = world_.findPath(address)) return *g;
    if (address.find('.') != std::string::npos && address.find('/') == std::string::npos) {
        const FieldAddress a = splitField(address);
        const ClassInfo* info = ClassRegistry::find(a.cls);
        const FieldInfo* f = info ? info->findField(a.field) : nullptr;
        // An unknown class or field is no error here, because an object's own name may contain a
        // dot; the search by name further down gets its turn.
        if (f) {
            Object* owner = f->isStatic ? nullptr : &component(a.cls);
            // Resolve the object through the field's own ref rather than its printed name.
            FieldValue v = a.index >= 0 ? (f->at ? f->at(owner, a.index) : FieldValue{}) : f->get(owner);
            if (v.kind != FieldValue::Kind::Object || !v.i) throw ScenarioError(address + " holds no living object");
            // The field's text is first tried whole as a path. If that fails, "Text on HUD/Score"
            // is cut after " on ", four characters long, which leaves HUD/Score.
            if (GameObject* g = world_.findPath(v.s)) return *g;
            // A component's description is "Class on path".
            if (auto on = v.s.find(" on "); on != std::string::npos)
                if (GameObject* g = world_.findPath(v.s.substr(on + 4))) return *g;
            throw ScenarioError(address + " holds " + v.s + ", which is not reachable by path");
        }
    }
    // A unique name, or a path that starts at a uniquely named object.
    const auto slash = address.find('/');
    // Without a slash, substr runs to the end and head is the whole address. For Menu/Play, each
    // object named Menu is tried and those with no such child are skipped, so two Menus are not
    // ambiguous as long as only one of them has Play.
    const std::string head = address.substr(0, slash);
    GameObject* found = nullptr;
    int count = 0;
    world_.forEachObject([&](GameObject& o) {
        if (o.name() != head) return;
        GameObject* g = slash == std::string::npos ? &o : o.findChild(address.substr(slash + 1));
        if (g) {
            found = g;
            ++count;
        }
    });
    if (count == 1) return *found;
    if (count > 1) throw ScenarioError("'" + address + "' names " + std::to_string(count) + " objects; use a path");
    throw ScenarioError("no object '" + address + "'");
}

// Made on first use and then kept, so a script that takes no screenshots never creates one.
ScreenCapture& ScenarioRunner::screenCapture() {
    if (!capture_) capture_ = std::make_shared<ScreenCapture>();
    return *capture_;
}

// The handlers follow one split that new ones should keep: a misused command throws ScenarioError
// and ends the script, while a wrong result from the game goes through expect and is only counted.
// Each receives the runner as an argument, so the table needs no captured this.
void ScenarioRunner::registerBuiltins() {
    auto& C = commands_;
    C["screenshot"] = [](ScenarioRunner& r, const Args& a) {
        need(a, 1, "screenshot FILE");
        std::string error;
        if (!r.screenCapture().capture(r.world(), a[0], error)) throw ScenarioError("screenshot: " + error);
    };
    C["seed"] = [](ScenarioRunner& r, const Args& a) {
        need(a, 1, "seed N");
        // The upper bound is the largest 32-bit unsigned value, so the cast loses nothing.
        r.world().random().seed(static_cast<std::uint32_t>(integer(a[0], 0, 4294967295LL, "seed")));
    };
    C["frame-step"] = [](ScenarioRunner& r, const Args& a) {
        need(a, 1, "frame-step S");
        const double s = number(a[0]);
        if (s < 1e-4 || s > 1) throw ScenarioError("frame step must be 0.0001 to 1 second");
        // Later run and wait-for lines turn seconds into frames with this step, so it has to be
        // set before them to have effect there.
        r.frameStep = static_cast<float>(s);
    };
    C["prefs wipe"] = [](ScenarioRunner& r, const Args& a) {
        need(a, 0, "prefs wipe");
        r.world().prefs().wipe();
    };
    C["prefs set-int"] = [](ScenarioRunner& r, const Args& a) {
        need(a, 2, "prefs set-int KEY N");
        int v;
        if (!refl::fromString(a[1], v)) throw ScenarioError("not an int: " + a[1]);
        r.world().prefs().setInt(a[0], v);
    };
    C["prefs set-float"] = [](ScenarioRunner& r, const Args& a) {
        need(a, 2, "prefs set-float KEY X");
        r.world().prefs().setFloat(a[0], floatNumber(a[1]));
    };
    C["prefs set-string"] = [](ScenarioRunner& r, const Args& a) {
        need(a, 2, "prefs set-string KEY \"TEXT\"");
        r.world().prefs().setString(a[0], a[1]);
    };
    C["scene"] = [](ScenarioRunner& r, const Args& a) {
        need(a, 1, "scene N");
        int i;
        if (!refl::fromString(a[0], i)) throw ScenarioError("not a build index: " + a[0]);
        if (!r.world().hasScene(i)) throw ScenarioError("no scene with build index " + a[0]);
        r.world().loadSceneNow(i);
        // One frame passes after the load before the next line of the script is read.
        r.runFrames(1);
    };
    C["run"] = [](ScenarioRunner& r, const Args& a) {
        need(a, 1, "run SECONDS");
        const double s = number(a[0]);
        if (s < 0) throw ScenarioError("negative time");
        if (s > r.limits.maxRunSeconds)
            throw ScenarioError("run: at most " + std::to_string(std::llround(r.limits.maxRunSeconds)) +
                                " seconds at a time");
        // The frame limit is tested on the unrounded value. Rounding to the nearest count matters
        // because the step is a float: 1 second at a step of 0.1 divides to about 9.9999999, which
        // must give 10 frames and not 9.
        const double frames = s / r.frameStep;
        if (frames > static_cast<double>(r.limits.maxFrames))
            throw ScenarioError("run: more than " + std::to_string(r.limits.maxFrames) + " frames at this frame step");
        r.runFrames(std::llround(frames));
    };
    // For what someone else does meanwhile (a test tapping the page): frames until it shows.
    C["wait-for"] = [](ScenarioRunner& r, const Args& a) {
        // The words after the name are a kind, its subject, the word within and a time-out, as in
        // "wait-for scene 2 within 5". The kind picks the condition stored in met, which is then
        // tested between frames.
        const char* usage = "usage: wait-for scene N | active ADDR | inactive ADDR | log \"LINE\", then within SECONDS";
        if (a.size() != 4 || a[2] != "within") throw ScenarioError(usage);
        std::function<bool()> met;
        const std::string what = a[1];
        if (a[0] == "scene") {
            const long long want = integer(what, 0, 1000, "scene");
            met = [&r, want] { return r.world().activeSceneIndex() == want; };
        } else if (a[0] == "active" || a[0] == "inactive") {
            // Not there yet is not an error: the scene that has it may still be loading.
            met = [&r, what, want = a[0] == "active"] {
                // Any failure to resolve the address lands here, an ambiguous name included, so a
                // misspelt address shows up as a time-out and not as a script error.
                try {
                    return r.object(what).activeInHierarchy() == want;
                } catch (const ScenarioError&) {
                    return false;
                }
            };
        } else if (a[0] == "log") {
            // A matching line that is already in the log since the last mark meets the wait at
            // once, with no frame run.
            met = [&r, what] { return r.world().log().countSinceMark(what) > 0; };
        } else {
            throw ScenarioError(usage);
        }
        const double s = number(a[3]);
        if (s < 0 || s > r.limits.maxRunSeconds) throw ScenarioError("wait-for: the time-out must be 0 to " +
                                                     std::to_string(std::llround(r.limits.maxRunSeconds)) + " seconds");
        // The time-out is counted in frames and not on a real clock: 5 seconds at a step of 0.02
        // is 250 frames. Where run refuses more than maxFrames, this cuts the count down to it.
        const long long limit = std::min(std::llround(s / r.frameStep), r.limits.maxFrames);
        // Both closures share this flag: the condition stores its latest answer, and the
        // continuation reads it to tell success from a time-out. met is asked before the limit is
        // looked at, so a condition that comes true on the last frame still passes. A time-out is
        // a failed check, and the script goes on.
        auto ok = std::make_shared<bool>(false);
        r.waitFor([met, ok, limit](long long frames) { return (*ok = met()) || frames >= limit; },
                  [&r, ok, line = a[0] + " " + quote(what) + " within " + a[3] + " s"] {
                      r.expect(*ok, line, "not so");
                  });
    };
    C["frames"] = [](ScenarioRunner& r, const Args& a) {
        need(a, 1, "frames N");
        r.runFrames(integer(a[0], 0, r.limits.maxFrames, "frames"));
    };
    // Copied into the click, press and release handlers, which stay in the table after this
    // function has returned.
    auto button = [](ScenarioRunner& r, const std::string& addr) -> Button& {
        Button* b = r.object(addr).getComponent<Button>();
        if (!b) throw ScenarioError(addr + " is not a button");
        return *b;
    };
    C["click"] = [button](ScenarioRunner& r, const Args& a) {
        need(a, 1, "click ADDR");
        button(r, a[0]).click();
    };
    // Separate from release so that frames can pass in between: press, then run 2, then release
    // holds the button for two seconds of game time.
    C["press"] = [button](ScenarioRunner& r, const Args& a) {
        need(a, 1, "press ADDR");
        button(r, a[0]).pointerDown();
    };
    C["release"] = [button](ScenarioRunner& r, const Args& a) {
        need(a, 1, "release ADDR");
        button(r, a[0]).pointerUp(true);
    };
    C["type"] = [](ScenarioRunner& r, const Args& a) {
        need(a, 2, "type ADDR \"TEXT\"");
        InputField* f = r.object(a[0]).getComponent<InputField>();
        if (!f) throw ScenarioError(a[0] + " is not an input field");
        // The text is set between a begin and an end, so that whatever the field does when an edit
        // finishes happens here as well.
        f->beginEdit();
        f->setText(a[1]);
        f->endEdit();
    };
    C["slide"] = [](ScenarioRunner& r, const Args& a) {
        need(a, 2, "slide ADDR X");
        Slider* s = r.object(a[0]).getComponent<Slider>();
        if (!s) throw ScenarioError(a[0] + " is not a slider");
        s->setValue(floatNumber(a[1]));
    };
    C["key"] = [](ScenarioRunner& r, const Args& a) {
        need(a, 2, "key down|up NAME");
        if (a[0] != "down" && a[0] != "up") throw ScenarioError("key down|up NAME");
        const Key k = keyFromName(a[1]);
        if (k == Key::Unknown) throw ScenarioError("unknown key " + a[1]);
        // Only the given state is set. Nothing lets the key go later, so a script that sends down
        // needs its own up line.
        r.world().input().setKey(k, a[0] == "down");
    };
    C["pad"] = [](ScenarioRunner& r, const Args& a) {
        need(a, 2, "pad down|up BUTTON");
        if (a[0] != "down" && a[0] != "up") throw ScenarioError("pad down|up BUTTON");
        const PadButton b = padButtonFromName(a[1]);
        if (b == PadButton::None) throw ScenarioError("unknown pad button " + a[1]);
        // setTriggers takes both axes at once, so the present value of the trigger not named is
        // read from here and passed back unchanged.
        Input& in = r.world().input();
        const bool down = a[0] == "down";
        // A trigger is an axis: pulled all the way, or let go.
        if (b == PadButton::LeftTrigger) in.setTriggers(down ? 1.0f : 0.0f, in.rightTrigger);
        else if (b == PadButton::RightTrigger) in.setTriggers(in.leftTrigger, down ? 1.0f : 0.0f);
        else in.setPad(b, down);
    };
    C["call"] = [](ScenarioRunner& r, const Args& a) {
        if (a.empty() || a.size() > 2) throw ScenarioError("usage: call Class.operation [ARG]");
        const auto dot = a[0].find('.');
        if (dot == std::string::npos) throw ScenarioError("usage: call Class.operation [ARG]");
        const std::string cls = a[0].substr(0, dot), op = a[0].substr(dot + 1);
        const ClassInfo* info = ClassRegistry::find(cls);
        if (!info) throw ScenarioError("unknown class " + cls);
        const MethodInfo* m = info->findMethod(op);
        if (!m) throw ScenarioError(cls + " has no operation " + op);
        Arg arg;
        // A missing argument is handed over as empty text, and parseArg decides by the operation's
        // kind whether that will do.
        if (!parseArg(m->arg, a.size() == 2 ? a[1] : "", arg))
            throw ScenarioError(cls + "." + op + " takes " + argKindName(m->arg));
        Component& c = r.component(cls);
        r.world().guard(&c, op.c_str(), [&] { m->invoke(c, arg); });
    };
    C["set"] = [](ScenarioRunner& r, const Args& a) {
        need(a, 2, "set Class.field VALUE");
        // Splits the address itself, without splitField, so brackets are not read as an index: a
        // whole field can be set, but not one entry of a list.
        const auto dot = a[0].find('.');
        if (dot == std::string::npos) throw ScenarioError("usage: set Class.field VALUE");
        const std::string cls = a[0].substr(0, dot), name = a[0].substr(dot + 1);
        const ClassInfo* info = ClassRegistry::find(cls);
        if (!info) throw ScenarioError("unknown class " + cls);
        const FieldInfo* f = info->findField(name);
        if (!f) throw ScenarioError(cls + " has no field " + name);
        if (!f->set) throw ScenarioError(cls + "." + name + " cannot be set");
        Object* owner = f->isStatic ? nullptr : &r.component(cls);
        // A setter answers false for text it cannot take, and that ends the script like any other
        // misuse.
        if (!f->set(owner, a[1])) throw ScenarioError("bad value for " + a[0] + ": " + a[1]);
    };

    C["expect pref"] = [](ScenarioRunner& r, const Args& a) {
        need(a, 3, "expect pref KEY OP VALUE");
        if (!isOp(a[1])) throw ScenarioError("unknown comparison " + a[1]);
        const std::string found = readPref(r.world().prefs(), a[0]);
        // The stored value is compared as text that compare may read as a number: with the integer
        // 250 under K, "expect pref K >= 100" passes.
        r.expect(compare(found, a[1], a[2]), a[0] + " " + a[1] + " " + a[2], found);
    };
    C["expect field"] = [](ScenarioRunner& r, const Args& a) {
        need(a, 3, "expect field Class.field OP VALUE");
        if (!isOp(a[1])) throw ScenarioError("unknown comparison " + a[1]);
        const std::string found = r.field(a[0]).toString();
        r.expect(compare(found, a[1], a[2]), a[0] + " " + a[1] + " " + a[2], found);
    };
    C["expect active"] = [](ScenarioRunner& r, const Args& a) {
        need(a, 2, "expect active ADDR true|false");
        const bool want = boolean(a[1]);
        const bool got = r.object(a[0]).activeInHierarchy();
        r.expect(got == want, a[0] + " active in the scene: " + a[1], got ? "true" : "false");
    };
    // Reads the object's own switch, where expect active reads its state within the hierarchy; the
    // two can differ below an inactive parent.
    C["expect self-active"] = [](ScenarioRunner& r, const Args& a) {
        need(a, 2, "expect self-active ADDR true|false");
        const bool want = boolean(a[1]);
        const bool got = r.object(a[0]).activeSelf();
        r.expect(got == want, a[0] + " active itself: " + a[1], got ? "true" : "false");
    };
    C["expect text"] = [](ScenarioRunner& r, const Args& a) {
        need(a, 2, "expect text ADDR \"TEXT\"");
        GameObject& o = r.object(a[0]);
        std::string got;
        // The object's own Text comes first, then its input field, then a Text among its children,
        // so a button can be named directly and its label is what gets read. The match is exact,
        // without the numeric reading of compare: "1" and "1.0" differ.
        if (auto* t = o.getComponent<Text>()) got = t->text;
        else if (auto* f = o.getComponent<InputField>()) got = f->text();
        else if (auto* t2 = o.getComponentInChildren<Text>(true)) got = t2->text;
        else throw ScenarioError(a[0] + " shows no text");
        r.expect(got == a[1], quote(a[1]), quote(got));
    };
    C["expect interactable"] = [](ScenarioRunner& r, const Args& a) {
        need(a, 2, "expect interactable ADDR true|false");
        auto* s = r.object(a[0]).getComponent<Selectable>();
        if (!s) throw ScenarioError(a[0] + " is not a control");
        const bool want = boolean(a[1]);
        r.expect(s->interactable == want, a[0] + " interactable: " + a[1], s->interactable ? "true" : "false");
    };
    C["expect color"] = [](ScenarioRunner& r, const Args& a) {
        need(a, 3, "expect color ADDR ==|!= \"#rrggbb[aa]\"|r,g,b[,a]");
        if (a[1] != "==" && a[1] != "!=") throw ScenarioError("expect color compares by == or != only");
        Color want;
        if (!Color::parse(a[2], want)) throw ScenarioError("not a colour: " + a[2]);
        auto* g = r.object(a[0]).getComponent<Graphic>();
        if (!g) throw ScenarioError(a[0] + " draws nothing");
        // A byte of difference is the same colour written another way.
        const Color& c = g->color;
        // Each channel may be off by half a byte step, 0.5 / 255 or about 0.00196. A channel of
        // 0.25 therefore matches byte 64 (0.25098) but not byte 63 (0.24706).
        const bool same = std::fabs(c.r - want.r) <= 0.5f / 255 && std::fabs(c.g - want.g) <= 0.5f / 255 &&
                          std::fabs(c.b - want.b) <= 0.5f / 255 && std::fabs(c.a - want.a) <= 0.5f / 255;
        // With == the check passes when the colours match, and with != when they do not.
        r.expect(same == (a[1] == "=="), a[0] + " colour " + a[1] + " " + a[2], c.toString());
    };
    C["expect scene"] = [](ScenarioRunner& r, const Args& a) {
        need(a, 1, "expect scene N");
        const int got = r.world().activeSceneIndex();
        // Goes through compare, so a word that is not a number gives a failed check and not a
        // script error.
        r.expect(compare(std::to_string(got), "==", a[0]), "scene " + a[0], std::to_string(got));
    };
    C["expect timescale"] = [](ScenarioRunner& r, const Args& a) {
        need(a, 2, "expect timescale OP X");
        if (!isOp(a[0])) throw ScenarioError("unknown comparison " + a[0]);
        const std::string got = FieldValue{FieldValue::Kind::Float, 0, r.world().time().timeScale, {}}.toString();
        r.expect(compare(got, a[0], a[1]), "time scale " + a[0] + " " + a[1], got);
    };
    C["expect log"] = [](ScenarioRunner& r, const Args& a) {
        need(a, 1, "expect log \"LINE\"");
        const int n = r.world().log().countSinceMark(a[0]);
        r.expect(n > 0, "a log line " + quote(a[0]), "none");
    };
    C["expect no-log"] = [](ScenarioRunner& r, const Args& a) {
        need(a, 1, "expect no-log \"LINE\"");
        const int n = r.world().log().countSinceMark(a[0]);
        r.expect(n == 0, "no log line " + quote(a[0]), std::to_string(n) + " of them");
    };
    C["expect log-count"] = [](ScenarioRunner& r, const Args& a) {
        need(a, 2, "expect log-count \"LINE\" N");
        // The bound fits in a 32-bit int, so the cast keeps the value.
        const int want = static_cast<int>(integer(a[1], 0, 1'000'000'000, "log-count"));
        const int n = r.world().log().countSinceMark(a[0]);
        r.expect(n == want, a[1] + " log lines " + quote(a[0]), std::to_string(n));
    };
    C["expect notice"] = [](ScenarioRunner& r, const Args& a) {
        need(a, 1, "expect notice \"TEXT\"");
        // Searches the history and not just the notice now on screen, so one that has already gone
        // still counts. Part of its text is enough for a match.
        const auto& seen = r.world().notices().history();
        const bool ok = std::any_of(seen.begin(), seen.end(),
                                    [&](const std::string& n) { return n.find(a[0]) != std::string::npos; });
        std::string all;
        for (const auto& n : seen) all += (all.empty() ? "" : ", ") + quote(n);
        r.expect(ok, "a notice with " + quote(a[0]), all.empty() ? "none" : all);
    };
    C["log mark"] = [](ScenarioRunner& r, const Args& a) {
        need(a, 0, "log mark");
        // Moves the starting point for the log checks and for wait-for log, so lines written
        // earlier no longer satisfy them or spoil an expect no-log.
        r.world().log().mark();
    };
    C["print"] = [](ScenarioRunner& r, const Args& a) {
        // Two words beginning with pref ask for a preference; anything else must be a single
        // address.
        if (a.size() == 2 && a[0] == "pref") {
            r.out() << "pref " << a[1] << " = " << readPref(r.world().prefs(), a[1]) << std::endl;
            return;
        }
        need(a, 1, "print ADDR|pref KEY");
        auto describe = [](GameObject& o) {
            std::string v = o.activeInHierarchy() ? "active" : "inactive";
            if (auto* t = o.getComponent<Text>()) v.append(" ").append(quote(t->text));
            return v.append(" at ").append(refl::toValue(o.transform().position()).s);
        };
        std::string value;
        // A path is tried first, then a dotted address is read as a field. A field that refers to
        // an object is thus printed as its value, where object would follow the reference.
        if (GameObject* g = r.world().findPath(a[0])) value = describe(*g);
        else if (a[0].find('.') != std::string::npos) value = r.field(a[0]).toString();
        else value = describe(r.object(a[0]));
        r.out() << a[0] << " = " << value << std::endl;
    };
}

}  // namespace cb
