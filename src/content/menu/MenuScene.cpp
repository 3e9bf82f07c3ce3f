#include "content/menu/MenuScene.h"

#include <glm/gtc/quaternion.hpp>

#include "ads/loadingpanelBanners.h"
#include "content/Skies.h"
#include "content/Sounds.h"
#include "content/menu/MenuScreens.h"
#include "content/models/BusBuilder.h"
#include "content/models/DisplayStand.h"
#include "menus/BusSelection.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/ui/Spinner.h"
#include "shell/dontDestryOnLoad.h"
#include "shell/loading.h"
#include "shell/loadingIconRotator.h"
#include "shell/sceneSwitchManager.h"

namespace cb {

using ui::Anchor;
using ui::Style;
using ui::UiBuilder;

namespace {

void lookAt(GameObject& o, glm::vec3 from, glm::vec3 target) {
    o.transform().setPosition(from);
    o.transform().setRotation(glm::quatLookAt(glm::normalize(target - from), glm::vec3(0, 1, 0)));
}

struct Showroom {
    std::vector<Ref<GameObject>> buses, poses;
};

// The garage's display: the four buses on a turning stand, lit by the sun, seen by the
// menu's camera (the other screens cover it with their backdrops).
Showroom buildShowroom(World& w) {
    Showroom s;
    GameObject& root = w.createObject("Showroom");
    GameObject& stand = models::buildDisplayStand(w, &root);
    for (int b = 0; b < 4; ++b) {
        GameObject& bus = models::buildBus(w, b, &stand);
        bus.transform().localPosition = {0, models::displayStandTop, 0};
        bus.transform().setEulerAngles({0, 30, 0});
        bus.setActive(false);
        s.buses.push_back(&bus);
        GameObject& pose = w.createObject("Pose " + std::to_string(b), &stand);
        pose.transform().localPosition = {0, models::displayStandTop, 0};
        pose.transform().setEulerAngles({0, 30, 0});
        s.poses.push_back(&pose);
    }
    GameObject& cam = w.createObject("MenuCamera");
    cam.addComponent<Camera>().farClip = 300;
    lookAt(cam, {0, 4.5f, 16.5f}, {0, 1.0f, 0});
    GameObject& sun = w.createObject("Directional Light");
    sun.transform().setRotation(glm::quatLookAt(glm::normalize(glm::vec3(-0.5f, -0.8f, -0.4f)), glm::vec3(0, 1, 0)));
    sun.addComponent<Light>().intensity = 1.0f;
    return s;
}

}  // namespace

void buildMenuScene(World& w, Scene& scene) {
    const content::Sounds& snd = content::sounds();
    content::forgetDriveMusic();  // back from a level: its songs are made again for the next
    scene.renderSettings.skybox = content::sky(0);

    // The music comes first: the main menu finds it by its tag as soon as it wakes.
    GameObject& music = w.createObject("Background Music");
    music.setTag("Background Music");
    auto& musicSource = music.addComponent<AudioSource>();
    musicSource.clip = snd.musicMenu;
    musicSource.loop = true;
    musicSource.volume = 0.5f;
    // The splash brings the flag carrier; this copy serves a menu entered on its own (tools,
    // tests) and removes itself when the splash's carrier is there.
    w.createObject("Flags").addComponent<dontDestryOnLoad>();

    Showroom showroom = buildShowroom(w);

    GameObject& managers = w.createObject("MenuManager");
    auto& switcher = managers.addComponent<sceneSwitchManager>();
    GameObject& click = w.createObject("ButtonClick", &managers);
    auto& clickSource = click.addComponent<AudioSource>();
    clickSource.clip = snd.click;
    clickSource.volume = 0.7f;
    switcher.buttonClickSound = &clickSource;
    GameObject& loader = w.createObject("Loading");
    auto& load = loader.addComponent<loading>();

    UiBuilder b(w);
    GameObject& canvas = b.canvas("MenuCanvas", 0);
    // Panels shared by every screen sit on a canvas drawn above the screens.
    GameObject& overlay = b.canvas("MenuOverlayCanvas", 10);
    GameObject& wait = b.modal(overlay, "WaitForAdPanel", Color{0, 0, 0, 0.6f});
    b.text(wait, "Text", "Loading video…", Anchor::Center, {0, 0}, {600, 60}, 34, Style::textLight());
    wait.setActive(false);

    menu::MenuContext c{w, b, canvas, switcher, load, wait, LinkSettings::of(w), snd.musicMenu};
    GameObject& mainMenu = menu::buildMainMenuScreen(c);
    GameObject& garage = menu::buildGarageScreen(c, showroom.buses, showroom.poses);
    GameObject& modes = menu::buildModeScreen(c);
    GameObject& levels = menu::buildLevelScreen(c, *garage.getComponent<BusSelection>());
    menu::linkMainMenu(mainMenu, levels);
    switcher.allModules = List<Ref<GameObject>>{&mainMenu, &garage, &modes, &levels};

    // The loading screen towards the gameplay scene.
    GameObject& panel = b.modal(overlay, "LoadingPanel", Color::bytes(20, 30, 52));
    panel.addComponent<loadingpanelBanners>();
    b.image(panel, "Bus", Anchor::Center, {0, -60}, {160, 160}, Style::accent(), "bus");
    Image& spinner = b.image(panel, "LoadingIcon", Anchor::Center, {0, 80}, {64, 64}, Style::accent(), "spinner");
    spinner.gameObject().addComponent<Spinner>();
    spinner.gameObject().addComponent<loadingIconRotator>();
    b.text(panel, "Text", "Loading…", Anchor::Center, {0, 150}, {600, 60}, 36, Style::textLight());
    panel.setActive(false);
    load.load = &panel;
}

}  // namespace cb
