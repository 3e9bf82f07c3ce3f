#pragma once
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Reflection.h"

namespace cb {

class World;
class GameObject;
class Component;
class ScreenCapture;

/// A line that cannot run at all (unknown command or address, bad value): the run stops.
class ScenarioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Runs scenario scripts against a world: one command a line, `#` comments, strings in
/// double quotes with \r \n \" \\ escapes. Expectations that fail are reported and counted;
/// the run ends with "N passed, N failed".
class ScenarioRunner {
public:
    using Args = std::vector<std::string>;
    using Command = std::function<void(ScenarioRunner&, const Args&)>;

    ScenarioRunner(World& world, std::ostream& out, std::ostream& err);

    /// Adds a command (or, for names like "expect ad-showing", an expectation).
    void addCommand(const std::string& name, Command fn);

    /// Runs a whole script; returns the exit code: 0 all passed, 1 an expectation failed,
    /// 2 a line could not run.
    int runStream(std::istream& in, const std::string& sourceName);
    int runFile(const std::string& path);

    /// The same run a frame at a time, for a frame loop that must not block (the page's):
    /// `begin`, then `step` once a frame until it returns false; then `exitCode`. Each step
    /// runs the lines up to the next that waits for frames, or one frame of that wait.
    void begin(std::istream& in, const std::string& sourceName);
    /// False (with the code 2 set and said) when the file cannot be opened.
    bool beginFile(const std::string& path);
    bool step();
    int exitCode() const { return code_; }
    /// One frame of the world for the waiting line: the world's own frame, or, when set,
    /// this (a window that draws it); its false ends the run, as a closed window.
    std::function<bool(float)> stepper;

    /// Splits a line into words; quoted strings become one word with escapes resolved.
    static Args tokenize(const std::string& line);

    // --- for commands -------------------------------------------------------------------
    World& world() { return world_; }
    float frameStep = 1.0f / 60.0f;
    /// Bounds on what one line may ask for: past them a line is an error, not a run that
    /// never ends.
    struct Limits {
        double maxRunSeconds = 3600;
        long long maxFrames = 1'000'000;
    } limits;
    /// Frames for the current line: they run after its command returns, so a command ends
    /// with them (or hands on in `then`).
    void runFrames(long long n, std::function<void()> then = {});
    /// Frames until `done` (asked before each frame with the frames run so far) says so;
    /// then `then`, which may wait again. One wait at a time.
    void waitFor(std::function<bool(long long frames)> done, std::function<void()> then = {});
    /// An object by path from a root, unique name, or `Class.field[i]` holding an object.
    GameObject& object(const std::string& address);
    /// The first living component of the class (inactive objects included).
    Component& component(const std::string& className);
    /// A field's value: `Class.field` or `Class.field[i]`, static values included.
    FieldValue field(const std::string& address);
    /// Records an expectation's outcome.
    void expect(bool ok, const std::string& expected, const std::string& found);
    /// Compares by OP (== != < <= > >=); numbers as numbers, otherwise as text.
    static bool compare(const std::string& found, const std::string& op, const std::string& wanted);
    /// A finite number; anything else stops the run.
    static double number(const std::string& text);
    /// A finite number within float's range.
    static float floatNumber(const std::string& text);
    /// A whole number from `lo` to `hi`; anything else stops the run, naming `what`.
    static long long integer(const std::string& text, long long lo, long long hi, const char* what);
    static bool boolean(const std::string& text);
    std::ostream& out() { return out_; }
    int passed() const { return passed_; }
    int failed() const { return failed_; }
    /// Pictures for `screenshot FILE`; made on first use.
    ScreenCapture& screenCapture();

private:
    void registerBuiltins();
    void runLine(const Args& words);
    void stop(int code);
    struct Wait {
        std::function<bool(long long)> done;
        std::function<void()> then;
        long long frames = 0;
    };
    std::unique_ptr<Wait> wait_;
    std::istream* in_ = nullptr;
    std::unique_ptr<std::istream> file_;
    int code_ = 0;
    World& world_;
    std::ostream& out_;
    std::ostream& err_;
    std::map<std::string, Command> commands_;
    std::string currentLine_;
    std::string source_;
    int lineNumber_ = 0;
    int passed_ = 0;
    int failed_ = 0;
    std::shared_ptr<ScreenCapture> capture_;
};

}  // namespace cb
