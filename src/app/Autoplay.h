#pragma once
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace cb {

class World;
class GameObject;
class ScreenCapture;

/// Plays levels through the game's own flow the way a player would: loads the gameplay
/// scene with the level stored, confirms each objective, lets the autopilot drive each leg,
/// presses Load and Unload, waits out the boarding and the drop-off, and drives to the
/// finish. Only the driving is the autopilot's; everything else is the game's buttons.
class Autoplay {
public:
    struct Result {
        int level = 0;
        bool completed = false;
        double seconds = 0;  // game time from the scene's first frame to the completion panel
        int coins = 0;       // what the level paid into "TotalCash"
        std::string reason;  // why it failed
        std::vector<double> marks;  // game time at each step of the trip, for the report
        // Each leg: its length, the seconds its own speeds ask for and those it took, and
        // the seconds walkers, cars and backing off held the bus.
        struct Leg {
            float metres = 0, planned = 0, seconds = 0, walkers = 0, cars = 0, reversing = 0;
        };
        std::vector<Leg> legs;
    };

    Autoplay(World& world, std::ostream& out);
    ~Autoplay();

    float frameStep = 1.0f / 60.0f;
    double legTimeout = 150.0;  // game seconds a leg may take before the level counts as failed
    double timeLimit = 0;       // game seconds a whole level may take (0: no limit)
    bool verbose = false;       // after each line: the game time at each step, what held each leg
    std::string shots;          // a folder for a picture each time the bus backs off or has stood 6 s
    // Runs one frame of `frameStep` in place of the plain world frame (a window draws it);
    // false stops the run where it is.
    std::function<bool(float)> stepper;

    /// Plays one level (0-39) from a fresh load of the gameplay scene.
    Result playLevel(int level);
    /// Plays first..last, one line each, then the totals; returns 0 only when all completed.
    int run(int first, int last);

private:
    struct Failed {
        std::string reason;
    };
    void step();
    GameObject& object(const std::string& path);
    bool active(const std::string& path);
    void click(const std::string& path);
    void waitFor(const std::string& path, double seconds, const std::string& what);
    void driveLeg(const std::string& tag, const std::string& arrivedWhen);
    void watchForTrouble();

    void mark();

    World& world_;
    std::ostream& out_;
    Result* current_ = nullptr;
    bool stopped_ = false;
    double start_ = 0;
    std::unique_ptr<ScreenCapture> capture_;
};

}  // namespace cb
