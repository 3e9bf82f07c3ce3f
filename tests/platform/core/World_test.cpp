/*
 * Exercises World and its objects, components, events, sequences and scenes by running frames by
 * hand and checking what was recorded. The test components note their hooks and handler calls,
 * either in themselves or in a journal owned by the fixture, and register members through
 * CB_REFLECT so that bindings can find them by name. Apart from the random-number test, the tests
 * share Fixture, which builds a fresh World each time and advances it in steps of a sixtieth of a
 * second. Destruction, scene switches and posted jobs are deferred, so tests look both before and
 * after a call to frames().
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/core/Event.h"
#include "platform/core/List.h"
#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"

using namespace cb;

namespace {

// Records its hooks into a shared journal.
class Probe : public Component {
    CB_CLASS(Probe, Component)
public:
    explicit Probe(std::vector<std::string>* j = nullptr) : journal(j) {}
    std::vector<std::string>* journal;
    int updates = 0;
    void note(const char* h) {
        // Without a journal the hook leaves no trace, but the Probe still counts updates and
        // records handler calls.
        if (journal) journal->push_back(gameObject().name() + "." + h);
    }
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override { ++updates; }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

    // Handlers for bindings.
    std::vector<std::string> calls;
    void ping() { calls.push_back("ping"); }
    void withInt(int v) { calls.push_back("int " + std::to_string(v)); }
    void withFloat(float v) { calls.push_back("float " + std::to_string(v)); }

    // Belongs to the class and not to a world, so a fresh Fixture does not bring it back to 0.
    static int counter;  // a class-wide value
    static void resetStatics() { counter = 0; }
};
int Probe::counter = 0;

CB_REFLECT(Probe) {
    // The strings are the names that bind() and bindDynamic() are given in the tests; renaming one
    // here breaks those bindings at run time, not at compile time.
    cls.method("ping", &Probe::ping);
    cls.method("withInt", &Probe::withInt);
    cls.method("withFloat", &Probe::withFloat);
    cls.field("updates", &Probe::updates);
    cls.staticField("counter", &Probe::counter);
    cls.resetStatics(&Probe::resetStatics);
}

class Reader : public Component {
    CB_CLASS(Reader, Component)
public:
    List<int> values{1, 2, 3};
    int index = 0;
    int reads = 0;
    void update() override {
        // Counted before the list is read, so a frame whose index is out of range still adds to
        // reads.
        ++reads;
        (void)values[index];
    }
};
CB_REFLECT(Reader) {
    cls.field("values", &Reader::values);
    cls.field("index", &Reader::index);
}

class Sequencer : public Component {
    CB_CLASS(Sequencer, Component)
public:
    std::vector<std::string> steps;
    // The coroutine keeps its own copy of seconds, but steps is reached through the component,
    // which therefore has to outlive the sequence.
    Sequence twoSteps(double seconds) {
        steps.push_back("first");
        co_await wait(seconds);
        steps.push_back("second");
    }
    Sequence frames() {
        steps.push_back("a");
        co_await nextFrame();
        steps.push_back("b");
    }
    // Waits a frame first, so the error is raised when the world resumes the sequence and not
    // inside startSequence(). The bad read leaves the coroutine before the last push, so steps
    // stays empty.
    Sequence failing() {
        co_await nextFrame();
        List<int> empty;
        // This name is what the logged message prints in front of the index.
        empty.setName("Sequencer.empty");
        (void)empty[4];
        steps.push_back("never");
    }
};
CB_REFLECT(Sequencer) {}

// A class that adds nothing to the frame, and one that inherits its update from a parent
// class: only the engine's empty hooks may be skipped.
class Quiet : public Component {
    CB_CLASS(Quiet, Component)
};
CB_REFLECT(Quiet) {}
class InheritsUpdate : public Reader {
    CB_CLASS(InheritsUpdate, Reader)
};
CB_REFLECT(InheritsUpdate) {}
class LateOnly : public Component {
    CB_CLASS(LateOnly, Component)
public:
    int late = 0;
    void lateUpdate() override { ++late; }
};
CB_REFLECT(LateOnly) {}

// Look-ups by class: a subclass without a table of its own, and an interface beside Component.
class PlainReader : public Reader {};
struct Pingable {
    virtual ~Pingable() = default;
};
class PingQuiet : public Quiet, public Pingable {
    CB_CLASS(PingQuiet, Quiet)
};
CB_REFLECT(PingQuiet) {}

constexpr float kStep = 1.0f / 60.0f;

struct Fixture : ::testing::Test {
    std::vector<std::string> journal;  // outlives the world, whose teardown still writes to it
    MemoryPreferenceStore prefs;
    // Built from prefs and so declared after it; members are destroyed in reverse order, which
    // takes the world down first.
    World world{prefs};
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(kStep);
    }
    // Adding 0.5 before the cast rounds to the nearest whole frame, so a quotient just under a
    // whole number does not lose one: 1.95 seconds give 117 frames and 2.0 give 120.
    void seconds(double s) { frames(static_cast<int>(s / kStep + 0.5)); }
};

}  // namespace

TEST_F(Fixture, HooksFollowActivityInTheScene) {
    GameObject& parent = world.createObject("P");
    GameObject& child = world.createObject("C", &parent);
    GameObject& hidden = world.createObject("H", &parent);
    // Switched off before its Probe is added, so that Probe gets neither awake nor onEnable and H
    // appears in none of the journals below.
    hidden.setActive(false);
    parent.addComponent<Probe>(&journal);
    child.addComponent<Probe>(&journal);
    hidden.addComponent<Probe>(&journal);
    EXPECT_EQ(journal, (std::vector<std::string>{"P.awake", "P.onEnable", "C.awake", "C.onEnable"}));

    journal.clear();
    // Only the parent's own flag changes. The child keeps its flag, which is why it comes back
    // together with the parent further down.
    parent.setActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"P.onDisable", "C.onDisable"}));
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());

    journal.clear();
    parent.setActive(true);
    frames(1);
    // Awake only once; start before the first update, for enabled components only.
    EXPECT_EQ(journal, (std::vector<std::string>{"P.onEnable", "C.onEnable", "P.start", "C.start"}));
    EXPECT_EQ(hidden.getComponent<Probe>()->updates, 0);
    EXPECT_EQ(child.getComponent<Probe>()->updates, 1);
}

TEST_F(Fixture, FrameHooksRunForEveryClassThatHasThemInherited) {
    EXPECT_FALSE(Quiet::staticClassInfo().ticks);
    // InheritsUpdate declares no update() itself, so the flag has to take the parent class's
    // override into account; otherwise its reads would stay at 0.
    EXPECT_TRUE(InheritsUpdate::staticClassInfo().ticks);
    EXPECT_TRUE(LateOnly::staticClassInfo().ticks);
    GameObject& o = world.createObject("O");
    o.addComponent<Quiet>();
    auto& inherits = o.addComponent<InheritsUpdate>();
    auto& late = o.addComponent<LateOnly>();
    frames(3);
    EXPECT_EQ(inherits.reads, 3);
    EXPECT_EQ(late.late, 3);
    // A component destroyed between frames leaves the others' hooks running.
    world.destroy(*o.getComponent<Quiet>());
    // Joins after three frames, so two more bring it to 2 while the older component reaches 5.
    auto& second = world.createObject("Second").addComponent<InheritsUpdate>();
    frames(2);
    EXPECT_EQ(inherits.reads, 5);
    EXPECT_EQ(second.reads, 2);
    // The reference is not read again after this, since the next frame ends the component's life.
    // The others must not miss a turn: late ends at 3 + 2 + 1 = 6.
    world.destroy(inherits);
    frames(1);
    EXPECT_EQ(second.reads, 3);
    EXPECT_EQ(late.late, 6);
}

TEST_F(Fixture, DestroyIsDeferredAndKillsRefsSequencesAndBindings) {
    GameObject& target = world.createObject("T");
    auto& probe = target.addComponent<Probe>(&journal);
    auto& seq = target.addComponent<Sequencer>();
    seq.startSequence(seq.twoSteps(1.0));
    GameObject& buttonObj = world.createObject("B");
    auto& caller = buttonObj.addComponent<Probe>();
    Event<> click;
    click.bind(probe, "ping");
    click.bind(caller, "ping");

    Ref<Probe> ref(probe);
    Ref<GameObject> objRef(target);
    world.destroy(target);
    EXPECT_TRUE(ref.alive());  // still there until the end of the frame
    frames(1);
    EXPECT_FALSE(ref.alive());
    EXPECT_FALSE(objRef.alive());
    EXPECT_THROW((void)ref->updates, ContentError);
    // The wait was for a second and only one frame has passed, so the count is 0 because the
    // sequence went with its component, not because it finished.
    EXPECT_EQ(world.runningSequences(), 0u);
    EXPECT_EQ(journal.back(), "T.onDestroy");

    click.invoke(world);  // the dead target is skipped, the living one runs
    EXPECT_EQ(caller.calls, std::vector<std::string>{"ping"});
}

TEST_F(Fixture, WaitsCountGameTime) {
    struct Case {
        float scale;
        double realSeconds;
        bool done;
    };
    // The wait is two game seconds. At scale 0.5, 3.9 real seconds make 1.95 and 4.0 make 2.0, so
    // the cases sit just either side of the limit; at scale 0 game time stands still and even a
    // minute is not enough.
    for (Case c : {Case{1.0f, 1.95, false}, Case{1.0f, 2.0, true}, Case{0.5f, 3.9, false},
                   Case{0.5f, 4.0, true}, Case{0.0f, 60.0, false}}) {
        GameObject& o = world.createObject("S");
        auto& s = o.addComponent<Sequencer>();
        world.time().timeScale = c.scale;
        s.startSequence(s.twoSteps(2.0));
        EXPECT_EQ(s.steps, std::vector<std::string>{"first"});  // runs at once up to its wait
        seconds(c.realSeconds);
        EXPECT_EQ(s.steps.size() == 2, c.done) << "scale " << c.scale << " after " << c.realSeconds;
        // Takes an unfinished sequence away with its object, so no case leaves one waiting into
        // the next.
        world.destroy(o);
        frames(1);
    }
}

TEST_F(Fixture, SeveralSequencesOnOneComponent) {
    auto& s = world.createObject("S").addComponent<Sequencer>();
    s.startSequence(s.twoSteps(0.5));
    s.startSequence(s.frames());
    EXPECT_EQ(s.steps, (std::vector<std::string>{"first", "a"}));
    frames(1);
    EXPECT_EQ(s.steps, (std::vector<std::string>{"first", "a", "b"}));
    // Thirty frames on top of the one above make 31, one more than the half second needs.
    seconds(0.5);
    EXPECT_EQ(s.steps.back(), "second");
}

TEST_F(Fixture, ContentErrorsAreLoggedAndPlayGoesOn) {
    auto& bad = world.createObject("Bad").addComponent<Reader>();
    auto& good = world.createObject("Good").addComponent<Probe>();
    auto& s = world.createObject("S").addComponent<Sequencer>();
    // The list has three entries, so update() fails in each frame.
    bad.index = 7;
    s.startSequence(s.failing());
    frames(2);
    EXPECT_EQ(good.updates, 2);
    EXPECT_EQ(bad.reads, 2);
    // Two failed updates and one failed sequence make at least three messages. The assert stops
    // the test here if they are missing, because the next line reads the first entry.
    ASSERT_GE(world.log().captured().size(), 3u);
    EXPECT_EQ(world.log().captured()[0],
              "content error: Reader.values[7] is out of range (3 entries) (update of Reader on Bad)");
    // Searched for in the whole log, so its place among the update errors does not matter.
    EXPECT_NE(std::find(world.log().captured().begin(), world.log().captured().end(),
                        "content error: Sequencer.empty[4] is out of range (0 entries) (sequence of "
                        "Sequencer on S)"),
              world.log().captured().end());
    EXPECT_EQ(s.steps.size(), 0u);
}

TEST_F(Fixture, ScenesLoadAtFrameEndAndSurvivorsStay) {
    world.registerScene(0, "A", [](World& w, Scene&) {
        w.createObject("InA").setTag("Marker");
        GameObject& keep = w.createObject("Keeper");
        keep.addComponent<Probe>();
    });
    world.registerScene(1, "B", [](World& w, Scene&) { w.createObject("InB"); });
    world.loadSceneNow(0);
    EXPECT_EQ(world.activeSceneIndex(), 0);
    ASSERT_NE(world.findWithTag("Marker"), nullptr);
    // Has to come before the switch: InA, which is not marked, is gone afterwards.
    world.dontDestroyOnLoad(*world.find("Keeper"));
    Probe::counter = 5;

    world.loadScene(1);
    EXPECT_EQ(world.activeSceneIndex(), 0);  // not before the frame ends
    frames(1);
    EXPECT_EQ(world.activeSceneIndex(), 1);
    EXPECT_EQ(world.find("InA"), nullptr);
    EXPECT_NE(world.find("InB"), nullptr);
    EXPECT_NE(world.find("Keeper"), nullptr);
    EXPECT_EQ(Probe::counter, 5);  // class-wide values outlive scenes
    ClassRegistry::resetAllStatics();
    EXPECT_EQ(Probe::counter, 0);

    // Needs two frames where loadScene() needed one; isDone and the active index change together
    // in the second.
    AsyncLoad op = world.loadSceneAsync(0);
    frames(1);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(world.activeSceneIndex(), 1);  // built, not yet switched
    frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(world.activeSceneIndex(), 0);
}

TEST_F(Fixture, BindingsRunInOrderWithTheirArguments) {
    auto& p = world.createObject("P").addComponent<Probe>();
    Event<float> changed;
    // The 3 is fixed at binding time and replaces the event's value, while the dynamic binding
    // below receives the 0.25 passed to invoke().
    changed.bind(p, "withInt", 3);
    changed.bindDynamic(p, "withFloat");
    // An unknown name costs a logged message and does not hold up the bindings after it: SetActive
    // still runs, as the inactive object shows.
    changed.bind(p, "nosuch");
    changed.bind(world.find("P")->getComponent<Probe>()->gameObject(), "SetActive", false);
    changed.invoke(world, 0.25f);
    EXPECT_EQ(p.calls, (std::vector<std::string>{"int 3", "float 0.250000"}));
    EXPECT_FALSE(p.gameObject().activeSelf());
    EXPECT_EQ(world.log().captured().back(),
              "content error: binding to unknown handler Probe.nosuch (nosuch of Probe on P)");
}

TEST_F(Fixture, WorkPostedFromOtherThreadsRunsOnTheFrame) {
    int ran = 0;
    std::thread t([&] {
        // The jobs refer to ran in the test body and to nothing owned by the thread, so they stay
        // valid after it has ended.
        for (int i = 0; i < 100; ++i) world.mainThread().post([&] { ++ran; });
    });
    // With the thread finished, all hundred jobs are posted, so a 0 on the next line shows that
    // post() only queues them.
    t.join();
    EXPECT_EQ(ran, 0);
    frames(1);
    EXPECT_EQ(ran, 100);
}

TEST(Random, RangeIsHalfOpenAndSeeded) {
    // Equal seeds must give equal sequences, compared draw by draw below.
    Random a(7), b(7);
    bool sawMin = false, sawMaxMinus1 = false;
    // About 33 draws for each of the 60 values make it very unlikely that either end is missed,
    // and the fixed seed gives the same result on each run.
    for (int i = 0; i < 2000; ++i) {
        int v = a.range(180, 240);
        ASSERT_EQ(v, b.range(180, 240));
        ASSERT_GE(v, 180);
        ASSERT_LT(v, 240);
        sawMin |= v == 180;
        sawMaxMinus1 |= v == 239;
    }
    EXPECT_TRUE(sawMin && sawMaxMinus1);
    // An empty range gives back its lower bound.
    EXPECT_EQ(a.range(3, 3), 3);
}

// Found by class table where there is one, by the language's cast where there is not: a base
// finds its subclasses, a subclass never its base, and an untabled subclass only itself.
TEST_F(Fixture, ComponentLookUpsFindSubclassesButNotBases) {
    GameObject& o = world.createObject("O");
    Reader& reader = o.addComponent<Reader>();
    Quiet& quiet = o.addComponent<Quiet>();
    InheritsUpdate& inherits = o.addComponent<InheritsUpdate>();
    PlainReader& plain = o.addComponent<PlainReader>();
    PingQuiet& ping = o.addComponent<PingQuiet>();
    EXPECT_EQ(o.getComponent<Reader>(), &reader);
    EXPECT_EQ(o.getComponent<InheritsUpdate>(), &inherits);
    // PlainReader has only the table inherited from Reader, so a match by table alone would stop
    // at reader, which was added earlier and is not a PlainReader.
    EXPECT_EQ(o.getComponent<PlainReader>(), &plain);
    EXPECT_EQ(o.getComponent<Quiet>(), &quiet);
    EXPECT_EQ(o.getComponent<PingQuiet>(), &ping);
    // Pingable is a second base, so its part of the object may lie at another address than the
    // component; the cast gives the adjusted pointer to compare with.
    EXPECT_EQ(o.getComponent<Pingable>(), static_cast<Pingable*>(&ping));
    EXPECT_EQ(o.getComponent<LateOnly>(), nullptr);
    // The results come in the order in which the components were added.
    EXPECT_EQ(o.getComponents<Reader>(), (std::vector<Reader*>{&reader, &inherits, &plain}));
    EXPECT_EQ(o.getComponents<Quiet>(), (std::vector<Quiet*>{&quiet, &ping}));

    GameObject& p = world.createObject("P");
    p.addComponent<Quiet>();
    PlainReader& plainOnly = p.addComponent<PlainReader>();
    // Only a base or a sibling of the wanted class is present here. A match would hand out a
    // pointer to a type the object does not have.
    EXPECT_EQ(p.getComponent<InheritsUpdate>(), nullptr);
    EXPECT_EQ(p.getComponent<PingQuiet>(), nullptr);
    EXPECT_EQ(p.getComponent<Reader>(), &plainOnly);
    GameObject& q = world.createObject("Q");
    InheritsUpdate& inheritsOnly = q.addComponent<InheritsUpdate>();
    EXPECT_EQ(q.getComponent<PlainReader>(), nullptr);
    EXPECT_EQ(q.getComponent<Reader>(), &inheritsOnly);
    EXPECT_EQ(world.findComponent<PingQuiet>(), &ping);
    // Q holds an InheritsUpdate too; the one expected is on O, which was created first.
    EXPECT_EQ(world.findComponent<InheritsUpdate>(), &inherits);
}
