/*
 * Feeds made-up SDL events through SDL's own queue into DesktopInput and checks what comes out:
 * callbacks for window matters, key and pad state in the World, clicks on a UI button and edits in
 * a text field. The fixture prepares a hidden window, a World and a canvas with one button; each
 * test builds its own DesktopInput on them, pushes events and calls pump() to have them handled.
 * The callbacks append to one shared string, so a single comparison shows which of them ran and in
 * what order.
 */
#include "app/DesktopInput.h"

#include <cstring>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiSystem.h"

namespace cb {
namespace {

struct Presses : Component {
    CB_CLASS(Presses, Component)
public:
    int clicks = 0;
    void onClick() { ++clicks; }
};
// The button's onClick is bound by this name in SetUp, so the string here and the one given to
// bind() have to stay the same.
CB_REFLECT(Presses) { cls.method("onClick", &Presses::onClick); }

// Events pushed into SDL's own queue, as the window system would, on SDL's display-less
// video driver: the desktop's keys, window events and presses reach the game.
struct DesktopEvents : ::testing::Test {
    MemoryPreferenceStore prefs;
    World world{prefs};
    UiSystem* ui = nullptr;
    SDL_Window* window = nullptr;
    std::string calls;  // one letter a callback, in the order they came
    Presses* presses = nullptr;

    // The driver hint has to be set before the video subsystem starts, because SDL chooses its
    // driver at that point. A machine where SDL cannot start skips the tests instead of failing
    // them.
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) GTEST_SKIP() << SDL_GetError();
        window = SDL_CreateWindow("test", 0, 0, 640, 360, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        ui = &world.addModule(std::make_unique<UiSystem>(world));
        ui->setViewport(640, 360);  // half the reference size: a canvas unit is half a pixel
        GameObject& canvas = world.createObject("Canvas");
        canvas.addComponent<Canvas>();
        presses = &world.createObject("Presses").addComponent<Presses>();
        GameObject& play = world.createObject("Play", &canvas);
        // At half a pixel a unit, 300 becomes 150, the width 100 becomes 50 and the height 60
        // becomes 30. The point (175, 165) that the press tests use is therefore the middle of the
        // button.
        play.addComponent<RectTransform>().place({0, 0}, {300, 300}, {100, 60});  // pixels 150-200, 150-180
        play.addComponent<Image>();
        play.addComponent<Button>().onClick.bind(*presses, "onClick");
        // Making the window may queue events of its own. They are dropped here so that the first
        // pump() sees only what a test pushed.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // GoogleTest runs this even when SetUp skipped or failed, so the window may still be null.
    void TearDown() override {
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    DesktopInput::Callbacks callbacks() {
        DesktopInput::Callbacks cb;
        cb.quit = [this] { calls += 'q'; };
        cb.focusLost = [this] { calls += 'p'; };
        cb.toggleFullscreen = [this] { calls += 'f'; };
        cb.screenshot = [this] { calls += 's'; };
        // The size is written out with the letter, so a 640 by 360 window gives "r640x360".
        cb.resized = [this](int w, int h) { calls += "r" + std::to_string(w) + "x" + std::to_string(h); };
        return cb;
    }
    // Only the key symbol and the repeat flag are filled in; the scancode and modifiers stay zero,
    // so the mapping is tested by symbol alone.
    static SDL_Event key(SDL_Keycode k, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    // The event's size fields stay zero, so the 640x360 that the size case expects cannot have
    // come from the event.
    SDL_Event windowEvent(Uint8 what) const {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = SDL_GetWindowID(window);
        return e;
    }
    // A real mouse has the default device 0 here; SDL_TOUCH_MOUSEID marks the mouse events SDL
    // derives from a finger.
    static SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // SDL gives finger positions as fractions of the window, so callers divide pixels by 640 and
    // 360. The fixed finger id makes a down and an up belong to the same finger.
    static SDL_Event finger(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = 7;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // A failed assertion here leaves only this helper; the test that called it carries on.
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
};

TEST_F(DesktopEvents, KeysAndWindowEventsReachTheirCallbacks) {
    DesktopInput input(world, *ui, window, callbacks());
    struct Case {
        const char* what;
        SDL_Event event;
        std::string expected;
    };
    const Case cases[] = {
        {"F11 toggles fullscreen", key(SDLK_F11, true), "f"},
        {"F11 released does nothing", key(SDLK_F11, false), ""},
        {"F12 takes a screenshot", key(SDLK_F12, true), "s"},
        {"a held F12 repeats nothing", key(SDLK_F12, true, true), ""},
        {"Esc is the game's key, not the window's", key(SDLK_ESCAPE, true), ""},
        {"focus lost pauses", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), "p"},
        {"minimised pauses", windowEvent(SDL_WINDOWEVENT_MINIMIZED), "p"},
        {"focus gained does not", windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), ""},
        {"a new size", windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), "r640x360"},
    };
    for (const Case& c : cases) {
        // Without this a case would also see the letters of the cases before it.
        calls.clear();
        push(c.event);
        input.pump();
        EXPECT_EQ(calls, c.expected) << c.what;
    }
    calls.clear();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    input.pump();
    EXPECT_EQ(calls, "q");

    // Driving keys are held for the game while down.
    push(key(SDLK_w, true));
    input.pump();
    EXPECT_TRUE(world.input().getKey(Key::W));
    push(key(SDLK_w, false));
    input.pump();
    EXPECT_FALSE(world.input().getKey(Key::W));

    // Any key a player may bind arrives under its own name, and pad buttons as themselves.
    for (auto [sdl, k] : {std::pair{SDLK_g, Key::G}, {SDLK_KP_5, Key::Kp5}, {SDLK_RCTRL, Key::RightCtrl},
                          {SDLK_F3, Key::F3}, {SDLK_7, Key::Num7}, {SDLK_LEFTBRACKET, Key::LeftBracket}}) {
        push(key(sdl, true));
        input.pump();
        EXPECT_TRUE(world.input().getKey(k)) << keyName(k);
    }
    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_X;
    push(pad);
    input.pump();
    // The press is read through the action, so this line also depends on X being bound to Horn by
    // default. The release below is read from the raw pad button.
    EXPECT_TRUE(world.input().action(Action::Horn));
    pad.type = SDL_CONTROLLERBUTTONUP;
    push(pad);
    input.pump();
    EXPECT_FALSE(world.input().getPad(PadButton::X));
}

TEST_F(DesktopEvents, AMouseClickOrATapPressesTheButtonUnderIt) {
    DesktopInput input(world, *ui, window, callbacks());
    push(mouse(SDL_MOUSEBUTTONDOWN, 175, 165));
    push(mouse(SDL_MOUSEBUTTONUP, 175, 165));
    // The down and the up wait in the queue together, so a click has to count even when both
    // arrive in one pump().
    input.pump();
    EXPECT_EQ(presses->clicks, 1);

    push(mouse(SDL_MOUSEBUTTONDOWN, 400, 300));  // beside it
    push(mouse(SDL_MOUSEBUTTONUP, 400, 300));
    input.pump();
    EXPECT_EQ(presses->clicks, 1);

    // A finger is read once: the mouse events SDL makes up from it are left alone.
    push(finger(SDL_FINGERDOWN, 175.0f / 640, 165.0f / 360));
    push(mouse(SDL_MOUSEBUTTONDOWN, 175, 165, SDL_TOUCH_MOUSEID));
    push(finger(SDL_FINGERUP, 175.0f / 640, 165.0f / 360));
    push(mouse(SDL_MOUSEBUTTONUP, 175, 165, SDL_TOUCH_MOUSEID));
    input.pump();
    // One tap adds exactly one click, from 1 to 2. Counting the derived mouse pair as well would
    // make it 3.
    EXPECT_EQ(presses->clicks, 2);
}

// A slow frame gathers several key presses: every Backspace, its repeats while held
// included, deletes a character, in its place among the letters typed around it.
TEST_F(DesktopEvents, EveryBackspaceOfAFrameDeletesInTheOrderTyped) {
    DesktopInput input(world, *ui, window, callbacks());
    GameObject& name = world.createObject("Name", world.find("Canvas"));
    name.addComponent<RectTransform>().place({0, 0}, {600, 500}, {200, 60});  // pixels 300-400, 250-280
    name.addComponent<Image>();
    auto& field = name.addComponent<InputField>();
    field.setText("Anna");
    // The field must be the one being edited before any keys arrive, so it is tapped directly
    // through the UI at its middle.
    ui->pointerDown(0, {350, 265});
    ui->pointerUp(0, {350, 265});
    ASSERT_EQ(ui->editing(), &field);

    auto text = [](const char* t) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event starts zeroed and at most size - 1 bytes are copied, so the text stays
        // terminated.
        std::strncpy(e.text.text, t, sizeof e.text.text - 1);
        return e;
    };
    push(key(SDLK_BACKSPACE, true));
    push(key(SDLK_BACKSPACE, true, true));  // held: the system repeats it
    push(key(SDLK_BACKSPACE, true, true));
    push(key(SDLK_BACKSPACE, false));
    push(text("li"));
    push(key(SDLK_BACKSPACE, true));
    push(key(SDLK_BACKSPACE, false));
    input.pump();
    world.frame(1 / 60.f);
    // Three deletions turn "Anna" into "A", "li" makes it "Ali" and the last deletion leaves "Al".
    // Adding the letters first and deleting four afterwards would leave "An".
    EXPECT_EQ(field.text(), "Al");
}

}  // namespace
}  // namespace cb
