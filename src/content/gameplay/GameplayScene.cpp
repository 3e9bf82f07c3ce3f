/*
 * Assembles everything a level needs in one pass and hands it to GameManager as parallel lists,
 * indexed by bus, mode or level. All buses, modes and levels are built up front and left inactive,
 * so that choosing one is a matter of switching objects on. Small helpers turn the city's and the
 * levels' data into mesh objects, volumes, passengers and sounds. The interface comes late, and
 * the components that show or react to it are connected once its parts exist.
 */
#include "content/gameplay/GameplayScene.h"
#include "content/gameplay/StreetLife.h"

#include <algorithm>
#include <unordered_map>

#include <glm/gtc/quaternion.hpp>

#include "ads/FAilPauseComp.h"
#include "ads/GamePlayLoadingBanner.h"
#include "ads/Pauseadds.h"
#include "ads/RewardedVideoButton.h"
#include "content/Skies.h"
#include "content/Sounds.h"
#include "content/city/CityGenerator.h"
#include "content/city/LevelGenerator.h"
#include "content/gameplay/GameplayUi.h"
#include "content/gameplay/BusLamps.h"
#include "content/gameplay/GameplaySceneSetup.h"
#include "content/gameplay/TrafficHorn.h"
#include "content/gameplay/LaneGuide.h"
#include "content/gameplay/ModeCullDistances.h"
#include "content/gameplay/RouteGuide.h"
#include "content/gameplay/SignLabels.h"
#include "content/gameplay/TargetMarker.h"
#include "content/models/BusBuilder.h"
#include "content/models/BusTunings.h"
#include "content/models/PersonBuilder.h"
#include "content/models/WalkToTarget.h"
#include "level/GameManager.h"
#include "level/TimeManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/drive/FollowCamera.h"
#include "platform/drive/VehicleController.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/os/LinkSettings.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/StaticBoxes.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "shell/loading.h"
#include "vehicle/CameraViews.h"
#include "vehicle/CarCollisionController.h"
#include "vehicle/CharacterCollision.h"
#include "vehicle/carRigidBody.h"
#include "vehicle/differentCameraFar.h"
#include "vehicle/CustomPopulateScript.h"
#include "vehicle/NavmeshManager.h"
#include "vehicle/RoadRecovery.h"
#include "platform/crowd/CrowdSystem.h"
#include "platform/crowd/PopulationGenerator.h"
#include "platform/nav/NavAgent.h"

namespace cb {

namespace {

constexpr int kBuses = 4;
// Also the length of kDetailDistances and kModeNames and of the cities' dressing lists, which are
// all indexed by mode: a new mode needs an entry in each.
constexpr int kModes = 4;
constexpr int kFacadeDetailLayer = ModeCullDistances::kFacadeDetailLayer;
constexpr int kLitWindowLayer = ModeCullDistances::kLitWindowLayer;
constexpr int kStreetPropLayer = ModeCullDistances::kStreetPropLayer;
const Color kExtraTimeColour = Color::bytes(120, 230, 255);

// How far the driving camera draws window panes, lit windows and lamps in each mode: where
// the fog has begun to swallow them. The night's lit windows and glowing lamp heads are the
// city's look and reach further; its dark panes are faint against dark walls.
struct DetailDistances {
    float facadeDetail, litWindows, streetProps;
};
// One row per mode in the order of kModeNames: Day, Autumn, Snow, Night. Each row gives panes, lit
// windows and street props, so at night lit windows reach 340 and panes 200.
constexpr DetailDistances kDetailDistances[] = {{150, 0, 150}, {160, 0, 160}, {120, 0, 120}, {200, 340, 260}};

// City poses face +z at yaw 0; the engine's objects face -z.
void place(GameObject& o, const city::Pose& p, float lift = 0) {
    o.transform().setPosition(p.position + glm::vec3(0, lift, 0));
    // The half turn reconciles the two facings: a city yaw of 90 becomes 270 here.
    o.transform().setEulerAngles({0, p.yawDegrees + 180.0f, 0});
}

// The city's and the levels' meshes are built once for the process and never change: every
// level shows them as they are instead of a copy of its own (which a level loaded after
// another held twice while it was built).
std::shared_ptr<const MeshData> shared(const MeshData& lasting) {
    // Keyed by the mesh's address, so each mesh has a single view that all its users share. Pass
    // only meshes that last as long as the process: the map keeps the bare address, and a
    // temporary would leave it dangling.
    static std::unordered_map<const MeshData*, std::shared_ptr<const MeshData>> views;
    auto& v = views[&lasting];
    // The deleter does nothing because the city or level data owns the mesh; the last reference
    // going away must not free it.
    if (!v) v = std::shared_ptr<const MeshData>(&lasting, [](const MeshData*) {});
    return v;
}

void meshObject(World& w, GameObject& parent, const char* name, std::shared_ptr<const MeshData> mesh, bool isStatic,
                int layer = 0, bool castsShadow = true) {
    // An empty mesh makes no object at all, so a chunk without water has no "Water" child to find.
    if (mesh->empty()) return;
    GameObject& o = w.createObject(name, &parent);
    o.setLayer(layer);
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = std::move(mesh);
    r.isStatic = isStatic;
    r.castShadows = castsShadow;
}

GameObject& volume(World& w, GameObject* parent, const std::string& name, const city::TriggerVolume& t) {
    GameObject& o = w.createObject(name, parent);
    o.setTag(t.tag);
    o.transform().setPosition(t.centre);
    o.transform().setEulerAngles({0, t.yawDegrees, 0});
    // The trigger data holds half extents while the box takes its full size, hence the doubling.
    // The offset is relative to the object, so it turns with the yaw set above.
    Collider::box(o, t.halfExtents * 2.0f, t.boxOffset, true);
    return o;
}

// A passenger at a stop: a kinematic box so that the bus door's volume sees it.
GameObject& passenger(World& w, GameObject& parent, const std::string& name, glm::vec3 at, std::uint32_t seed) {
    GameObject& p = models::buildWaitingPassenger(w, seed, &parent);
    p.setName(name);
    p.transform().setPosition(at);
    // A box 1.8 tall centred at 0.9 reaches from the feet at 0 up to 1.8, so the position given is
    // the ground point.
    Collider::box(p, {0.6f, 1.8f, 0.6f}, {0, 0.9f, 0});
    p.addComponent<RigidBody>().setKinematic(true);
    p.addComponent<CharacterCollision>();
    return p;
}

// Sets up a source and returns it, so that the caller can store its address or change it further,
// as the traffic horn's pitch is. It does not call for playback itself.
AudioSource& sound(GameObject& o, const AudioClipPtr& clip, float volume, bool loop = false) {
    auto& s = o.addComponent<AudioSource>();
    s.clip = clip;
    s.volume = volume;
    s.loop = loop;
    return s;
}

}  // namespace

// The order of the sections matters. The buses come before the levels because each level's lists
// refer to the passengers seated in them. The modes come before the camera, and the cull distances
// are added only when both exist. The interface is built from the GameManager, and the fuel tank,
// route guide, sign labels and buttons are wired after it because they need its parts.
void buildGameplayScene(World& w, Scene& scene) {
    // The city's traffic, walkers and walking grid come with the first level, not at start.
    addStreetLife(w);
    const city::CityLayout& city = city::layout();
    const auto& levels = city::levels();
    const content::Sounds& snd = content::sounds();
    const content::DriveMusic songs = content::driveMusic();
    // A first sky for the scene; the sky of each mode goes to GameManager in skyList below.
    scene.renderSettings.skybox = content::sky(0);

    // --- the controller and the timer --------------------------------------------------
    GameObject& managers = w.createObject("GameManager");
    auto& gm = managers.addComponent<GameManager>();
    auto& timer = managers.addComponent<TimeManager>();
    auto& setup = managers.addComponent<GameplaySceneSetup>();
    gm.storePageLink = LinkSettings::of(w).storePage;
    // The clock after a continue: the extra time, in a colour of its own.
    gm.colorAfterGivenLife = kExtraTimeColour;

    // --- sun, music ---------------------------------------------------------------------
    GameObject& sun = w.createObject("Directional Light");
    // quatLookAt needs a unit direction and turns the object's -z along it, the way the engine's
    // objects face, so the light shines steeply downwards.
    sun.transform().setRotation(glm::quatLookAt(glm::normalize(glm::vec3(-0.4f, -0.8f, -0.3f)), glm::vec3(0, 1, 0)));
    sun.addComponent<Light>().intensity = 1.0f;
    GameObject& music = w.createObject("Background Music");
    music.setTag("Background Music");
    sound(music, songs.musicDrive1, 0.3f, true);
    // The source starts out with the first song; GameManager holds both clips.
    gm.gamePlayBGMusic = songs.musicDrive1;
    gm.gamePlayBGMusic2 = songs.musicDrive2;
    GameObject& sfx = w.createObject("Sounds");
    // The horn and the indicators loop, as they last as long as they are held or switched on; the
    // sounds after them play through once.
    gm.horn = &sound(w.createObject("Horn", &sfx), snd.horn, 0.8f, true);
    gm.Indicators = &sound(w.createObject("Indicators", &sfx), snd.indicator, 0.6f, true);
    gm.PressureBrakes = &sound(w.createObject("PressureBrakes", &sfx), snd.brakeHiss, 0.5f);
    gm.buttonClickSound = &sound(w.createObject("ButtonClick", &sfx), snd.click, 0.7f);
    gm.letsGoSound = &sound(w.createObject("LetsGo", &sfx), snd.letsGo, 0.8f);
    gm.moneyEarnedSound = &sound(w.createObject("MoneyEarned", &sfx), snd.moneyEarned, 0.9f);
    timer.timeoutAudio = &sound(w.createObject("TimeOut", &sfx), snd.timeOut, 0.8f);
    GameObject& carHorn = w.createObject("TrafficHorn", &sfx);
    AudioSource& honk = sound(carHorn, snd.carHorn, 0.5f);
    honk.pitch = 1.5f;  // a car's horn, higher than the bus's own
    carHorn.addComponent<TrafficHorn>().horn = &honk;

    // --- the city: static meshes by chunk, colliders, water and fuel pumps ---------------
    GameObject& cityRoot = w.createObject("City");
    // A chunk is split into several meshes so that layer and shadow casting can differ between
    // them. Panes and street props get layers of their own, which lets ModeCullDistances end them
    // nearer than the walls.
    for (const auto& c : city.chunks) {
        GameObject& chunk = w.createObject("Chunk " + std::to_string(c.ix) + "," + std::to_string(c.iz), &cityRoot);
        meshObject(w, chunk, "Opaque", shared(c.opaque), true);
        meshObject(w, chunk, "Ground", shared(c.ground), true, 0, false);
        meshObject(w, chunk, "Water", shared(c.water), true);
        meshObject(w, chunk, "Glass", shared(c.glass), true);
        // A pane lies a few centimetres proud of its wall: its shadow would be the wall's.
        meshObject(w, chunk, "Facade Detail", shared(c.detail), true, kFacadeDetailLayer, false);
        meshObject(w, chunk, "Street Props", shared(c.props), true, kStreetPropLayer);
    }
    // One component holds the boxes of the whole city instead of an object for each.
    auto& boxes = w.createObject("Colliders", &cityRoot).addComponent<StaticBoxes>();
    // Street furniture (lamps, shelters, signs, trees, pumps) lets a bus that only brushes
    // it slide past; buildings, walls and the resting buses in the yard stay solid.
    for (const auto& b : city.colliders) {
        // The longer horizontal half extent decides: a prop of 0.3 by 0.3 gives way, while one of
        // 0.2 by 4 stays solid, as does anything that is not a Prop whatever its size.
        const bool furniture = b.kind == city::ColliderKind::Prop && std::max(b.halfExtents.x, b.halfExtents.z) < 2.5f;
        boxes.boxes.push_back({b.centre, b.halfExtents, b.yawDegrees, furniture});
    }
    GameObject& water = w.createObject("Water Volumes", &cityRoot);
    for (std::size_t i = 0; i < city.waterVolumes.size(); ++i) volume(w, &water, "Water " + std::to_string(i), city.waterVolumes[i]);
    GameObject& pumps = w.createObject("Fuel Pumps", &cityRoot);
    for (std::size_t i = 0; i < city.fuelStations.size(); ++i) {
        GameObject& v = volume(w, &pumps, "Fuel Pump " + std::to_string(i), city.fuelStations[i].trigger);
        auto& m = v.addComponent<MinimapMarker>();
        m.icon = "fuel-pump";
        m.color = Color::bytes(52, 152, 219);
    }

    // Per-mode dressing, switched by the set-up.
    static const char* kModeNames[] = {"Day", "Autumn", "Snow", "Night"};
    std::vector<Ref<GameObject>> modes, skies;
    std::vector<SkyMaterialPtr> skyList;
    for (int m = 0; m < kModes; ++m) {
        GameObject& mode = w.createObject(std::string("Mode ") + kModeNames[m]);
        // A mode holds its dressing for every chunk under one object, so that switching that
        // object changes the whole city at once.
        for (const auto& c : city.chunks) {
            const auto i = static_cast<std::size_t>(m);
            meshObject(w, mode, "Dressing", shared(c.dressing[i]), true);
            meshObject(w, mode, "Ground Dressing", shared(c.groundDressing[i]), true, 0, false);
            meshObject(w, mode, "Lit Windows", shared(c.detailDressing[static_cast<std::size_t>(m)]), true, kLitWindowLayer, false);
        }
        // No mode shows until one is switched on through gm.modesToPlay.
        mode.setActive(false);
        modes.push_back(&mode);
        skyList.push_back(content::sky(m));
    }
    gm.modesToPlay = modes;
    gm.skyBoxes = skyList;

    // --- the four buses -----------------------------------------------------------------
    GameObject& busRoot = w.createObject("Buses");
    std::vector<Ref<GameObject>> buses, pickCams, dropCams, endCams, doors, lights, exhausts;
    std::array<Ref<GameObject>, kBuses> seated;
    // Each list below gets one entry per bus on every pass, so index b means the same bus in all
    // of them. Skipping an entry would shift the cameras, doors and lights of the buses after it.
    for (int b = 0; b < kBuses; ++b) {
        GameObject& bus = models::buildBus(w, b, &busRoot);
        auto& rb = bus.addComponent<RigidBody>();
        rb.mass = 12000;
        rb.drag = 0.05f;
        auto& vc = bus.addComponent<VehicleController>();
        vc.tuning = models::busTuning(b);
        // Both finders come from the one city lane guide, so the four buses follow the same lanes.
        vc.laneFinder = LaneGuide::city().finder();
        vc.turnFinder = LaneGuide::city().turnFinder();
        vc.engineSound = &sound(bus, snd.engine, 0.05f, true);
        // The bus's own volume, a little larger than the bus: traffic inside it stops being
        // pushed around.
        Collider::box(bus, {3.4f, 3.2f, 13.2f}, {0, 1.6f, 0}, true);
        bus.addComponent<CarCollisionController>();
        bus.addComponent<BusLamps>().reverseBeep = &sound(w.createObject("Reverse Beep", &bus), snd.reverseBeep, 0.5f, true);
        // The door's volume hangs below the bus: it reaches the waiting passenger only while
        // the bus is held three units up at the stop during the pick-up cut-scene.
        GameObject* doorVol = bus.findChild("Door Volume");
        // A child of the door's volume, so it moves with the bus. The tag is set on this object,
        // not on the bus.
        GameObject& doorTrigger = w.createObject("Car Door", doorVol);
        doorTrigger.setTag("Car Door");
        // The box is 2.6 tall around -2.2, so it spans -3.5 to -0.9 from the door volume's origin.
        // With the bus three units up, that is -0.5 to 2.1 measured from the door's usual height.
        doorTrigger.transform().localPosition = {1.6f, -2.2f, 0};
        Collider::box(doorTrigger, {5.0f, 2.6f, 4.5f}, {}, true);
        buses.push_back(&bus);
        // The parts are found by name, so these strings must match the child names that the bus
        // builder gives.
        pickCams.push_back(bus.findChild("Pick-up Camera"));
        dropCams.push_back(bus.findChild("Drop-off Camera"));
        endCams.push_back(bus.findChild("Level End Camera"));
        doors.push_back(bus.findChild("Door"));
        lights.push_back(bus.findChild("HeadLights"));
        exhausts.push_back(bus.findChild("Exhaust"));
        // Bus b uses seed 77 + b, so no two buses share one.
        GameObject& group = models::buildPassengerGroup(w, 77u + static_cast<std::uint32_t>(b), 6, bus.findChild("Passengers"));
        group.setName("Seated Passengers");
        group.setActive(false);
        // Kept for the level loop, which refers to this same group again for each level.
        seated[static_cast<std::size_t>(b)] = &group;
        bus.setActive(false);
    }
    gm.carToPlay = buses;
    gm.carAnimationCamera = pickCams;
    gm.SecondTriggerAnimCamera = dropCams;
    gm.levelCompleteCameras = endCams;
    gm.carRightDoorOnEachLevel = doors;
    gm.HeadLights = lights;
    gm.Exhausts = exhausts;

    // --- the forty levels ---------------------------------------------------------------
    GameObject& levelRoot = w.createObject("Levels");
    std::vector<Ref<GameObject>> lv, arrows, starts, waiting, setDown, onSecond, first, second, third;
    std::vector<std::string> titles, startTexts, firstTexts, secondTexts;
    std::array<std::vector<Ref<GameObject>>, kBuses> groups;
    // Each level adds one entry to every list, so an entry's position is the level's position in
    // city::levels(). GameplaySceneSetup relies on this when it looks up both the waiting
    // passenger and the level's definition by the same number.
    for (const auto& def : levels) {
        const std::string n = std::to_string(def.number);
        GameObject& level = w.createObject("Level " + n, &levelRoot);
        // Switched off before its children are made. A child marked active, such as the first
        // trigger, therefore shows only once the level itself is switched on.
        level.setActive(false);
        lv.push_back(&level);
        GameObject& start = w.createObject("Start", &level);
        place(start, def.start);
        starts.push_back(&start);
        // The arrows hang from the common root and not from their level, so switching the level on
        // does not reveal them. Both the set and one of its legs must be active before any mark is
        // seen.
        GameObject& marks = w.createObject("Arrows " + n, &levelRoot);
        for (int leg = 0; leg < 3; ++leg) {
            GameObject& legObj = w.createObject("Leg " + std::to_string(leg), &marks);
            meshObject(w, legObj, "Marks", shared(def.arrowMeshes[static_cast<std::size_t>(leg)]), false);
            legObj.setActive(false);
        }
        marks.setActive(false);
        arrows.push_back(&marks);
        // Builds one of the trip's three volumes with its marker on the same object, so the
        // minimap icon comes and goes with the volume. Only the pick-up starts active; the
        // drop-off and the finish start hidden, which keeps a bus that passes them early from
        // setting them off.
        auto trip = [&](const city::TripStop& stop, const char* name, const char* icon, Color c, bool active) {
            GameObject& v = volume(w, &level, name, stop.trigger);
            auto& m = v.addComponent<MinimapMarker>();
            m.icon = icon;
            m.color = c;
            v.setActive(active);
            return &v;
        };
        first.push_back(trip(def.pickup, "First Trigger", "bus", Color::bytes(46, 204, 113), true));
        second.push_back(trip(def.dropoff, "Second Trigger", "bus", Color::bytes(255, 184, 28), false));
        third.push_back(trip(def.finish, "Third Trigger", "trophy", Color::bytes(231, 76, 60), false));
        // The seed is 1000 plus the level's number, a range apart from the 2000 and up of the
        // drop-off walkers.
        GameObject& rider = passenger(w, level, "Waiting Passenger", def.waitingPassenger, 1000u + def.number);
        waiting.push_back(&rider);
        GameObject& down = w.createObject("Set Down", &level);
        // The pose of the bus at the pick-up stop, turned to the engine's facing by place().
        place(down, def.pickup.busPose);
        setDown.push_back(&down);
        GameObject& walkers = w.createObject("Drop-off Walkers", &level);
        for (std::size_t i = 0; i < def.dropoffWalkers.size(); ++i) {
            // Eight seeds are set aside per level: number 3 uses 2024 to 2031 and number 4 begins
            // at 2032. More than eight walkers in a level would repeat the seeds of the next.
            GameObject& p = passenger(w, walkers, "Walker " + std::to_string(i), def.dropoffWalkers[i].position,
                                      2000u + def.number * 8u + static_cast<std::uint32_t>(i));
            // passenger() adds this component to everyone it builds; the walkers have it switched
            // off, so that only the waiting passenger reacts through it.
            p.getComponent<CharacterCollision>()->setEnabled(false);
        }
        walkers.setActive(false);
        onSecond.push_back(&walkers);
        // Indexed first by bus, then by level. The entries of a bus all point at its one seated
        // group, so a change to that group is seen from every level.
        for (int b = 0; b < kBuses; ++b) groups[static_cast<std::size_t>(b)].push_back(seated[static_cast<std::size_t>(b)]);
        titles.push_back(def.title);
        startTexts.push_back(def.startObjective);
        firstTexts.push_back(def.pickupObjective);
        secondTexts.push_back(def.dropoffObjective);
    }
    gm.levels = lv;
    gm.arrowPrintsOnEachLevel = arrows;
    gm.taxiStartPositions = starts;
    gm.characterOnEachLevel = waiting;
    gm.firstTriggerCarPositionOnEachLevel = setDown;
    gm.ObjectsOnSecondTriger = onSecond;
    gm.firstTriggerCube = first;
    gm.secondTriggerCube = second;
    gm.thirdTriggerCube = third;
    gm.levelNumberString = titles;
    gm.startGameObjective = startTexts;
    gm.firstTriggerObjective = firstTexts;
    gm.secondTriggerObjective = secondTexts;
    // The fields count the buses from 1 while the groups count from 0.
    gm.characterToExitFromCar1 = groups[0];
    gm.characterToExitFromCar2 = groups[1];
    gm.characterToExitFromCar3 = groups[2];
    gm.characterToExitFromCar4 = groups[3];

    // --- pedestrians on the pavements, and one walker who knows where she is going --------
    GameObject& people = w.createObject("Pedestrian Areas");
    // May be null when the world has no crowd module; the areas are still built, just not attached
    // to a path.
    auto* crowd = w.module<CrowdSystem>();
    for (std::size_t i = 0; i < city.pedestrianAreas.size(); ++i) {
        const auto& area = city.pedestrianAreas[i];
        GameObject& a = w.createObject("Area " + std::to_string(i), &people);
        a.transform().setPosition(area.centre);
        auto& gen = a.addComponent<PopulationGenerator>();
        // A quarter of the city's figure keeps the streets lively and the frame affordable.
        gen.population = std::max(1, area.population / 4);
        a.addComponent<CustomPopulateScript>().populationGen = &gen;
        // A negative path index means the area has no walking path to attach to.
        if (crowd && area.path >= 0) crowd->attach(gen, area.path);
    }
    // The goal is the point half way through the loop's list, index 4 of 8, so with more than two
    // points it is never the one the walker starts from.
    if (!city.walkPaths.empty() && city.walkPaths[0].size() > 2) {
        const auto& loop = city.walkPaths[0];
        GameObject& walker = models::buildPerson(w, 4242u);
        walker.setName("Navigating Walker");
        walker.transform().setPosition(loop.front());
        walker.addComponent<NavAgent>();
        GameObject& goal = w.createObject("Walker Goal");
        goal.transform().setPosition(loop[loop.size() / 2]);
        auto& nav = w.createObject("NavmeshManager").addComponent<NavmeshManager>();
        nav.navmeshAgent = &walker;
        nav.target = &goal;
    }

    // --- the follow camera --------------------------------------------------------------
    GameObject& camObj = w.createObject("VehicleCamera");
    auto& cam = camObj.addComponent<Camera>();
    // Beyond the longest detail distance, the 340 of the night's lit windows; a far plane nearer
    // than that would cut them off first.
    cam.farClip = 600;
    camObj.addComponent<FollowCamera>();
    camObj.addComponent<differentCameraFar>();
    gm.vehicleCamera = &camObj;
    // Each mode object carries its own distances, so the component is active only while its mode
    // is. This waits until here because it needs the camera.
    for (int m = 0; m < kModes; ++m) {
        auto& d = modes[static_cast<std::size_t>(m)]->addComponent<ModeCullDistances>();
        d.camera = &camObj;
        d.facadeDetail = kDetailDistances[m].facadeDetail;
        d.litWindows = kDetailDistances[m].litWindows;
        d.streetProps = kDetailDistances[m].streetProps;
    }

    // --- the interface and the components it feeds --------------------------------------
    GameplayUiParts ui = buildGameplayUi(w, gm);
    auto& views = camObj.addComponent<CameraViews>();
    views.viewName = ui.viewName;
    // Handlers are bound by name, here and below: renaming the method means changing the string
    // too.
    ui.cameraButton->getComponent<Button>()->onClick.bind(views, "onCameraButtonClick");
    auto& guide = managers.addComponent<RouteGuide>();
    guide.distanceText = ui.distanceText;
    // The component sits on the first plate's parent, so the interface must supply at least one
    // plate.
    auto& names = ui.signPlates.front()->parent()->addComponent<SignLabels>();
    names.camera = &camObj;
    names.plates = ui.signPlates;
    names.keepClear = ui.drivingControls;
    for (const auto& sign : city.streetSigns)
        names.signs.push_back({sign.position, city::rightOf(sign.along), city.streetName(sign.street), SignLabels::Kind::Street});
    for (const auto& stop : city.busStops) names.signs.push_back({stop.signPosition, {}, stop.name, SignLabels::Kind::Stop});
    for (const auto& t : city.terminals) {
        // Lane points are flat: their y is the world's z. The sign then hangs six units up.
        const glm::vec2 board = city.roads.lanePoint(t.lane, 16.75f);
        names.signs.push_back({{board.x, 6.0f, board.y}, city::rightOf(city.roads.laneHeading(t.lane.edge, t.lane.forward)), t.name,
                               SignLabels::Kind::Depot});
    }
    auto& marker = ui.targetPin->parent()->addComponent<TargetMarker>();
    // The same guide that feeds the distance text, so the marker and the distance speak of one
    // target.
    marker.guide = &guide;
    marker.camera = &camObj;
    marker.pin = ui.targetPin;
    marker.edge = ui.targetEdge;
    marker.pointer = ui.targetPointer;
    marker.pinIcon = ui.targetPinIcon;
    marker.edgeIcon = ui.targetEdgeIcon;
    marker.keepClear = ui.drivingControls;
    timer.timer = ui.timerText;
    timer.TimeSlider = ui.timeBar;
    GameObject& fuel = w.createObject("Fuel");
    auto& tank = fuel.addComponent<carRigidBody>();
    tank.loadingbar = ui.fuelGauge;
    tank.currentamount = 100;
    // 100 / 0.35 is about 286 seconds.
    tank.speed = 0.35f;  // a full tank lasts about five minutes on the accelerator
    tank.warinigpnl = ui.lowFuelPanel;
    tank.fuelcash = ui.fuelPrice;
    tank.FuelPannal = ui.refuelPanel;
    // A second pass over the buses, as the gauge and the refuel panel did not exist when they were
    // built. They share both with the tank.
    for (auto& b : buses) {
        auto* cc = b->getComponent<CarCollisionController>();
        cc->loadingbar = ui.fuelGauge;
        cc->currentamount = 0;
        cc->speed = 60;
        cc->FuelPannal = ui.refuelPanel;
    }
    // Press and release on each accelerator go to the one tank, so it is told whichever button is
    // used.
    for (auto& acc : ui.accelerators) {
        auto* btn = acc->getComponent<Button>();
        btn->onPress.bind(tank, "reduceDrag");
        btn->onRelease.bind(tank, "IncreaseDrag");
    }
    ui.refuelClose->getComponent<Button>()->onClick.bind(tank, "Pannaloff");
    auto& recovery = managers.addComponent<RoadRecovery>();
    recovery.button = ui.recoveryButton;
    recovery.stuckPrompt = ui.stuckPrompt;
    recovery.stuckText = ui.stuckText;
    ui.recoveryButton->getComponent<Button>()->onClick.bind(recovery, "backOnTheRoad");

    GameObject& loadingObj = w.createObject("Loading");
    auto& load = loadingObj.addComponent<loading>();
    load.load = ui.loadingPanel;
    // Leaving the level goes through the loading screen: the menu (1) or this scene again (2).
    auto toScene = [&](Ref<GameObject>& button, int index) {
        button->getComponent<Button>()->onClick.bind(load, "load_screen", index);
    };
    // The next-level and garage buttons also lead to the menu; only the two restart buttons load
    // this scene again.
    toScene(ui.nextLevelButton, 1);
    toScene(ui.menuButton, 1);
    toScene(ui.garageButton, 1);
    toScene(ui.failedMenuButton, 1);
    toScene(ui.pauseMenuButton, 1);
    toScene(ui.failedRestartButton, 2);
    toScene(ui.pauseRestartButton, 2);
    // GameplaySceneSetup::start() shows one of these two and hides the other, so both must be set
    // before it runs.
    setup.nextButton = ui.nextLevelButton;
    setup.finishModeButton = ui.finishModeButton;

    // --- ads: the reward buttons, and the banners of the panels that carry them --------
    auto& rewarded = ui.canvas->addComponent<RewardedVideoButton>();
    rewarded.WaitForAdpanel = ui.waitForAdPanel;
    std::vector<Ref<Button>> waitingForVideo;
    // Each button plays the click and then asks for a video with its own code, which tells the
    // rewards apart. A button with code 3 joins the waiting list; one with code 4 does not.
    for (auto& [button, code] : ui.rewardButtons) {
        auto* btn = button->getComponent<Button>();
        btn->onClick.bind(gm, "playButtonClickSound");
        btn->onClick.bind(rewarded, "showRewarded", code);
        // The multipliers stay out: each may be used once, and the component would make
        // the one used interactable again as soon as the next video is ready.
        if (code < 4) waitingForVideo.push_back(btn);
    }
    rewarded.rewardedButton = waitingForVideo;
    // These three sit on the panels themselves, so each is active only while its panel is shown.
    ui.pausePanel->addComponent<Pauseadds>();
    ui.levelFailedPanel->addComponent<FAilPauseComp>();
    ui.loadingPanel->addComponent<GamePlayLoadingBanner>();
}

}  // namespace cb
