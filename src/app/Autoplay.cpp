/*
 * Plays levels unattended, pressing the on-screen buttons and letting an autopilot drive the bus
 * between trigger volumes. run takes a range of levels through playLevel, which loads the gameplay
 * scene and works through three driving legs joined by button presses. The helpers advance the
 * game through step and report trouble by throwing Failed. playLevel turns that into the reason in
 * its Result, so one failed level does not end the run.
 */
#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "app/DrivingCommands.h"
#include "app/ScreenCapture.h"
#include "common/PrefKeys.h"
#include "level/GameManager.h"
#include "platform/core/World.h"
#include "platform/drive/Autopilot.h"
#include "platform/drive/VehicleController.h"
#include "platform/ui/Button.h"
#include "vehicle/carRigidBody.h"

namespace cb {

namespace {
const std::string kCanvas = "GameplayCanvas/";
const std::string kLoadButton = kCanvas + "LoadUnloadPanel/LoadButton";
const std::string kUnloadButton = kCanvas + "LoadUnloadPanel/UnloadButton";
const std::string kComplete = kCanvas + "LevelCompletePanel";
const std::string kFailed = kCanvas + "LevelFailedPanel";
const std::string kRefuel = kCanvas + "RefuelPanel";
const std::string kWarning = kCanvas + "WarningPanel";

std::string fixed1(double v) {
    char b[32];
    // The buffer size bounds the write, so an overlong number is cut short rather than
    // overrunning.
    std::snprintf(b, sizeof b, "%.1f", v);
    return b;
}
}  // namespace

Autoplay::Autoplay(World& world, std::ostream& out) : world_(world), out_(out) {}
Autoplay::~Autoplay() = default;

void Autoplay::step() {
    // Without a stepper the world is advanced directly. A stepper that returns false ends the
    // whole run: the throw leaves the current level, and stopped_ tells run not to start another.
    if (!stepper) return world_.frame(frameStep);
    if (!stepper(frameStep)) {
        stopped_ = true;
        throw Failed{"stopped"};
    }
}

GameObject& Autoplay::object(const std::string& path) {
    GameObject* o = world_.findPath(path);
    // Throwing here lets callers use the object without a null check; a renamed scene object shows
    // up as a failed level that names the path.
    if (!o) throw Failed{"the scene has no " + path};
    return *o;
}

bool Autoplay::active(const std::string& path) { return object(path).activeInHierarchy(); }

void Autoplay::click(const std::string& path) {
    Button* b = object(path).getComponent<Button>();
    if (!b) throw Failed{path + " is not a button"};
    if (!b->operable()) throw Failed{path + " cannot be pressed"};
    b->click();
    // One frame runs after the press, so the caller goes on from a state in which the game has had
    // a chance to react.
    step();
}

void Autoplay::waitFor(const std::string& path, double seconds, const std::string& what) {
    const double start = world_.time().time;
    while (!active(path)) {
        // The limit is in game time, not wall-clock time, so a slow machine does not cause a
        // timeout.
        if (world_.time().time - start > seconds) throw Failed{what + " did not come within " + fixed1(seconds) + " s"};
        step();
        watchForTrouble();
    }
}

// What can stop a level on the road: a failure, or a refuel stop that needs paying.
void Autoplay::watchForTrouble() {
    if (active(kFailed)) {
        // The game fails a level for an empty tank or for the water.
        const carRigidBody* tank = carRigidBody::Instance.get();
        // The failed panel does not say which cause it was, so the tank decides: at or below zero
        // it ran empty, otherwise the water is taken as the reason.
        const std::string why = tank && tank->currentamount <= 0 ? "the tank ran empty" : "the bus went into the water";
        const glm::vec3 at = VehicleController::current ? VehicleController::current->transform().position() : glm::vec3(0.0f);
        throw Failed{why + " at " + refl::toValue(at).s};
    }
    if (!active(kRefuel)) return;
    // A player pays for the fuel and drives on.
    click(kRefuel + "/Card/RefillButton");
    // The panel gets up to three more frames to close. A warning seen meanwhile means the refill
    // was refused and fails the level; if the panel is merely slow, the next call presses the
    // button again.
    for (int i = 0; i < 3 && active(kRefuel); ++i) {
        if (active(kWarning))
            throw Failed{"the tank ran dry and the refill for " + std::to_string(carRigidBody::CashToPay) +
                         " coins was refused with " + std::to_string(world_.prefs().getInt(keys::TotalCash)) +
                         " coins"};
        step();
    }
}

void Autoplay::driveLeg(const std::string& tag, const std::string& arrivedWhen) {
    VehicleController* vc = VehicleController::current.get();
    if (!vc) throw Failed{"no bus in play"};
    GameObject& bus = vc->gameObject();
    // Several volumes may carry the tag; the one nearest the bus is the goal.
    GameObject* target = nearestTriggerVolume(world_, tag, bus.transform().position());
    if (!target) throw Failed{"no active \"" + tag + "\" volume"};
    // The same bus drives all three legs, so a pilot added on the first is found again on the
    // later ones.
    Autopilot* pilot = bus.getComponent<Autopilot>();
    if (!pilot) pilot = &bus.addComponent<Autopilot>();
    pilot->driveTo(target->transform().position());
    // Read before the bus moves, so it is the length of the whole leg.
    const float metres = pilot->remaining();
    // The time the path's own speeds would take, to tell slow driving from a slow plan.
    float planned = 0;
    const auto& path = pilot->path();
    for (std::size_t i = 1; i < path.size(); ++i) {
        // Uses the mean target speed of the two points, capped at cruise. With targets 4 and 8 and
        // cruise 10, v is 6 and a 12 m piece adds 2 s. The floor of 0.5 avoids dividing by zero
        // where both targets are 0.
        const float v = std::max(0.5f, std::min(pilot->cruise, 0.5f * (path[i - 1].targetSpeed + path[i].targetSpeed)));
        planned += glm::length(path[i].position - path[i - 1].position) / v;
    }
    const double start = world_.time().time;
    struct Note {
        Autoplay& self;
        Autopilot& pilot;
        float metres, planned;
        // Recording in the destructor keeps the leg's figures even when a Failed leaves the
        // function early; unwinding runs this before playLevel's catch block.
        ~Note() {
            if (!self.current_) return;
            const Autopilot::Holds& h = pilot.holds();
            self.current_->legs.push_back({metres, planned, h.total, h.walkers, h.cars, h.reversing});
        }
    } note{*this, *pilot, metres, planned};
    float still = 0;  // seconds at a standstill
    // Arrival is judged by the game's own panel or button becoming active, not by the pilot's
    // distance.
    while (!active(arrivedWhen)) {
        if (world_.time().time - start > legTimeout) {
            const float left = pilot->remaining();
            pilot->active = false;
            throw Failed{"did not reach \"" + tag + "\" in " + fixed1(legTimeout) + " s, " + fixed1(left) + " m short"};
        }
        const bool wasReversing = pilot->reversing();
        step();
        // Any speed below 1 in either direction counts as standing; one faster frame starts the
        // count again.
        still = std::fabs(vc->speed()) < 1.0f ? still + frameStep : 0.0f;
        // Takes a picture when reversing begins or a standstill passes 6 s. The second test picks
        // out the frame of crossing: with a step of 0.1, going from 5.95 to 6.05 matches, while
        // 6.15 no longer does. A picture that fails is reported and the drive goes on.
        if (!shots.empty() && ((pilot->reversing() && !wasReversing) || (still > 6.0f && still - frameStep <= 6.0f))) {
            if (!capture_) capture_ = std::make_unique<ScreenCapture>();
            std::string error;
            const std::string file = shots + "/level-" + std::to_string(current_ ? current_->level : 0) + "-" +
                                     fixed1(world_.time().time - start_) + ".png";
            if (!capture_->capture(world_, file, error)) out_ << "no picture: " << error << std::endl;
        }
        watchForTrouble();
    }
    pilot->active = false;
}

void Autoplay::mark() {
    if (current_) current_->marks.push_back(world_.time().time - start_);
}

Autoplay::Result Autoplay::playLevel(int level) {
    Result r;
    r.level = level;
    // While this is set, mark and driveLeg add their times and legs to this result.
    current_ = &r;
    PreferenceStore& store = world_.prefs();
    store.setInt(keys::LevelToPlay, level);
    // Ten levels share a mode: level 23 belongs to mode 2.
    store.setInt(keys::ModeToPlay, level / 10);
    const int cashBefore = store.getInt(keys::TotalCash);
    world_.log().clearCapture();
    world_.loadSceneNow(2);
    if (world_.activeSceneIndex() != 2) {
        r.reason = "the gameplay scene did not load";
        return r;
    }
    // start_ is the zero point for marks and picture names, so both count from the loaded scene
    // rather than from the start of the run.
    const double start = start_ = world_.time().time;
    try {
        step();
        waitFor(kCanvas + "StartObjectivePanel", 5, "the start objective");
        click(kCanvas + "StartObjectivePanel/Card/OkButton");
        mark();

        driveLeg("First Trigger", kLoadButton);
        mark();
        click(kLoadButton);
        // The cut-scene, the passenger's walk to the door and the door sequence.
        waitFor(kCanvas + "FirstTriggerObjectivePanel", 40, "the pick-up objective");
        click(kCanvas + "FirstTriggerObjectivePanel/Card/OkButton");
        mark();

        driveLeg("Second Trigger", kUnloadButton);
        mark();
        click(kUnloadButton);
        waitFor(kCanvas + "SecondTriggerObjectivePanel", 40, "the drop-off objective");
        click(kCanvas + "SecondTriggerObjectivePanel/Card/OkButton");
        mark();

        driveLeg("Third Trigger", kComplete);
        mark();
        r.completed = true;
        const double took = world_.time().time - start;
        // A limit of zero or less switches the check off. With 150 s allowed, a level that took
        // 162.3 s was finished but still counts as failed.
        if (timeLimit > 0 && took > timeLimit) {
            r.completed = false;
            r.reason = "finished in " + fixed1(took) + " s, over the " + fixed1(timeLimit) + " s allowed";
        }
    } catch (const Failed& f) {
        r.reason = f.reason;
    }
    r.seconds = world_.time().time - start;
    // The net change in coins, so money spent on refuelling lowers it, and a failed level gets a
    // figure too.
    r.coins = store.getInt(keys::TotalCash) - cashBefore;
    current_ = nullptr;
    // The completion panel stands; a level that ends a mode moves on to the splash, which
    // is the next load's business, not this level's.
    world_.log().clearCapture();
    return r;
}

int Autoplay::run(int first, int last) {
    int passed = 0, failed = 0;
    for (int level = first; level <= last; ++level) {
        const Result r = playLevel(level);
        // A stopped level counts neither as passed nor as failed; the summary still covers the
        // levels before it.
        if (stopped_) break;
        if (r.completed) {
            ++passed;
            out_ << "level " << level << " completed in " << fixed1(r.seconds) << " s, " << r.coins << " coins";
            if (verbose) {
                out_ << " (";
                for (std::size_t i = 0; i < r.marks.size(); ++i) out_ << (i ? " " : "") << fixed1(r.marks[i]);
                out_ << ")";
                for (const Result::Leg& l : r.legs)
                    out_ << " [" << fixed1(l.metres) << " m " << fixed1(l.planned) << "/" << fixed1(l.seconds) << " s: walkers " << fixed1(l.walkers)
                         << " cars " << fixed1(l.cars) << " reversing " << fixed1(l.reversing) << "]";
            }
            out_ << std::endl;
        } else {
            ++failed;
            out_ << "level " << level << " failed: " << r.reason << " (after " << fixed1(r.seconds) << " s)"
                 << std::endl;
        }
    }
    out_ << passed << " passed, " << failed << " failed" << std::endl;
    // Serves as an exit status: 0 when no level failed, which includes an empty range where first
    // is above last.
    return failed == 0 ? 0 : 1;
}

}  // namespace cb
