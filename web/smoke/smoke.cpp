// A small page that proves the web libraries link and work in a browser: SDL2 with a WebGL 2
// context, Bullet, SQLite over the browser's persistent storage, Web Audio and input events,
// and the C++20 the game is written in (coroutines resumed frame by frame, caught exceptions).
// Each result is one console line; web/smoke/run_smoke.py reads them.
#include <SDL.h>
#include <GLES3/gl3.h>
#include <btBulletDynamicsCommon.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <sqlite3.h>

#include <cmath>
#include <coroutine>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Runs the physics and exception checks once at start, then leaves the rest to a function called
// on each display frame. main also creates the coroutine and opens the window, GL context and
// audio device. From then on frame resumes the coroutine, prints input and audio changes, draws,
// and runs the database check once the stored folder has loaded. Two globals tie this together:
// app holds the handles and progress flags, and failures collects the names passed to check. When
// the pixel check, the save and the coroutine have finished, frame prints a single verdict from
// that list.
std::vector<std::string> failures;

// Records the name and carries on, so one failed check doesn't stop the later ones from running.
void check(bool ok, const char* what) {
    if (!ok) failures.push_back(what);
}

// A sphere dropped onto a plane comes to rest on it, in fixed 1/50 s steps as the game runs.
void bulletCheck() {
    // The world keeps pointers to these objects and owns none of them, so they are declared before
    // it and outlive it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));

    btStaticPlaneShape planeShape(btVector3(0, 1, 0), 0);
    btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &planeShape));
    world.addRigidBody(&ground);

    btSphereShape sphereShape(0.5f);
    btVector3 inertia;
    sphereShape.calculateLocalInertia(1.0f, inertia);
    btDefaultMotionState motion(btTransform(btQuaternion::getIdentity(), btVector3(0, 5, 0)));
    btRigidBody sphere(btRigidBody::btRigidBodyConstructionInfo(1.0f, &motion, &sphereShape, inertia));
    world.addRigidBody(&sphere);

    // Zero substeps makes Bullet advance by exactly the time passed in, without splitting or
    // interpolating. The 150 steps are 3 s; falling 4.5 m from y=5 takes about 0.96 s, which
    // leaves some 2 s to settle with the centre one radius, 0.5, above the plane.
    for (int i = 0; i < 150; ++i) world.stepSimulation(1.0f / 50.0f, 0, 1.0f / 50.0f);
    float y = sphere.getCenterOfMassPosition().y();
    std::printf("bullet: sphere y=%.3f after 150 steps\n", y);
    check(std::fabs(y - 0.5f) < 0.05f, "bullet");

    // The bodies are destroyed before the world, since they were declared after it, so they have
    // to leave it first.
    world.removeRigidBody(&sphere);
    world.removeRigidBody(&ground);
}

// The shape of the game's timed sequences: a coroutine that waits a frame between its steps.
struct Steps {
    struct promise_type {
        Steps get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        // Calling the coroutine runs none of its body; the first resume does.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Stopping at the end keeps the coroutine's state alive, which frame relies on when it
        // calls done() after the last step.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // Rethrows, so an exception in the body comes out of the resume() call in frame.
        void unhandled_exception() { throw; }
    };
    std::coroutine_handle<promise_type> handle;
};

int stepsTaken = 0;

Steps threeSteps() {
    for (int i = 0; i < 3; ++i) {
        ++stepsTaken;
        co_await std::suspend_always{};
    }
}

void exceptionCheck() {
    std::string caught = "nothing";
    try {
        throw std::out_of_range("list index 7");
    } catch (const std::exception& e) {
        caught = e.what();
    }
    std::printf("c++: caught '%s'\n", caught.c_str());
    check(caught == "list index 7", "exceptions");
}

// Runs SQL that needs no result rows. SQLite allocates the error message, so it is freed here once
// printed.
bool exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::printf("sqlite: '%s' failed: %s\n", sql, err ? err : "?");
        sqlite3_free(err);
        return false;
    }
    return true;
}

// Returns the first column of the first row, or an empty string on an error, no row or NULL. The
// text belongs to the statement, so it is copied into out before the finalize; finalizing a null
// statement does nothing.
std::string queryText(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        if (t) out = reinterpret_cast<const char*>(t);
    }
    sqlite3_finalize(st);
    return out;
}

// A counter in a database file on the persistent folder: one more each time the page loads.
void sqliteCheck() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2("/persist/smoke.db", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        std::printf("sqlite: open failed: %s\n", db ? sqlite3_errmsg(db) : "?");
        // SQLite usually hands back a connection even when opening fails, and it has to be closed
        // as well.
        sqlite3_close(db);
        check(false, "sqlite");
        return;
    }
    std::string journal = queryText(db, "PRAGMA journal_mode=WAL");
    // The insert only takes effect on the first load, as later ones hit the existing key and are
    // ignored. The count therefore goes 0 to 1 on the first load, then 1 to 2 on the next. A
    // failed statement skips those after it.
    bool ok = exec(db, "CREATE TABLE IF NOT EXISTS kv(k TEXT PRIMARY KEY, v INTEGER)") &&
              exec(db, "INSERT OR IGNORE INTO kv VALUES('loads', 0)") &&
              exec(db, "UPDATE kv SET v = v + 1 WHERE k = 'loads'");
    std::string loads = queryText(db, "SELECT v FROM kv WHERE k = 'loads'");
    std::printf("sqlite: %s journal=%s loads=%s\n", sqlite3_libversion(), journal.c_str(), loads.c_str());
    check(ok && !loads.empty(), "sqlite");
    sqlite3_close(db);
}

// The #version directive has to be the very first line of the source, so the text starts right
// after the opening parenthesis.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 pos;
void main() { gl_Position = vec4(pos, 0.0, 1.0); }
)";
const char* kFragment = R"(#version 300 es
precision mediump float;
out vec4 colour;
void main() { colour = vec4(1.0, 0.5, 0.0, 1.0); }
)";

// A shader that fails to compile is still returned after its log is printed; the triangle is then
// missing and the pixel check in draw catches it.
GLuint compile(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        std::printf("gl: shader failed: %s\n", log);
    }
    return s;
}

// State shared by the setup functions, frame and the audio callback. The four flags only ever go
// from false to true, so each stage they guard happens once.
struct App {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    GLuint program = 0, vao = 0, vbo = 0;
    SDL_AudioDeviceID audio = 0;
    std::string audioState;
    bool storeLoaded = false, storeDone = false, glChecked = false, reported = false;
    Steps steps{};
    int frames = 0;
    int drawW = 0, drawH = 0;
    double phase = 0;
};
App app;

// Quiet sine: enough to keep the audio graph busy, too soft to annoy anyone.
void audioCallback(void*, Uint8* stream, int len) {
    // Samples are interleaved stereo floats, as initAudio asks: 1024 sample frames are 8192 bytes,
    // so n is 2048 and the loop writes 1024 left and right pairs. The phase lives in app so the
    // wave continues smoothly from one buffer to the next.
    float* out = reinterpret_cast<float*>(stream);
    int n = len / int(sizeof(float));
    for (int i = 0; i < n; i += 2) {
        float v = 0.02f * float(std::sin(app.phase));
        out[i] = out[i + 1] = v;
        app.phase += 2.0 * M_PI * 440.0 / 48000.0;
    }
}

bool initVideo() {
    // The attributes must be set before the window and context are created. An ES 3.0 context is
    // what becomes WebGL 2 in the browser.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    app.window = SDL_CreateWindow("smoke", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 640, 360,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!app.window) {
        std::printf("gl: window failed: %s\n", SDL_GetError());
        return false;
    }
    app.gl = SDL_GL_CreateContext(app.window);
    if (!app.gl) {
        std::printf("gl: context failed: %s\n", SDL_GetError());
        return false;
    }
    std::printf("gl: %s | %s | %s\n", glGetString(GL_VERSION), glGetString(GL_SHADING_LANGUAGE_VERSION),
                glGetString(GL_RENDERER));
    app.program = glCreateProgram();
    glAttachShader(app.program, compile(GL_VERTEX_SHADER, kVertex));
    glAttachShader(app.program, compile(GL_FRAGMENT_SHADER, kFragment));
    glLinkProgram(app.program);
    const float tri[] = {-0.6f, -0.6f, 0.6f, -0.6f, 0.0f, 0.7f};
    glGenVertexArrays(1, &app.vao);
    glBindVertexArray(app.vao);
    glGenBuffers(1, &app.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, app.vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof tri, tri, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // The vertex array remembers this layout and the buffer bound now, so draw only has to bind
    // the array.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    return true;
}

void reportCanvas() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(app.window, &w, &h);
    // Prints only when the size changes. The stored size also sets the viewport, which is why
    // frame calls this before draw.
    if (w == app.drawW && h == app.drawH) return;
    app.drawW = w;
    app.drawH = h;
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    std::printf("canvas: css=%dx%d dpr=%g drawable=%dx%d\n", int(cssW), int(cssH),
                emscripten_get_device_pixel_ratio(), w, h);
}

void initAudio() {
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = audioCallback;
    // The final 0 allows no changes to the requested format, so SDL converts if the hardware
    // differs and the callback can count on 48000 Hz stereo floats.
    app.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!app.audio) {
        std::printf("audio: open failed: %s\n", SDL_GetError());
        check(false, "audio");
        return;
    }
    std::printf("audio: opened %d Hz, %d channels\n", have.freq, int(have.channels));
    // SDL opens devices paused; this starts the callback.
    SDL_PauseAudioDevice(app.audio, 0);
}

// Browsers commonly hold an audio context suspended until the user interacts with the page, so the
// state is polled each frame and printed when it changes. The script's codes 0 to 3 index names,
// and the two must stay in step.
void pollAudioState() {
    static const char* const names[] = {"none", "suspended", "running", "closed"};
    int code = EM_ASM_INT({
        var ctx = Module['SDL2'] && Module['SDL2'].audioContext;
        if (!ctx) return 0;
        return ctx.state === 'suspended' ? 1 : ctx.state === 'running' ? 2 : 3;
    });
    if (app.audioState != names[code]) {
        app.audioState = names[code];
        std::printf("audio: %s\n", names[code]);
    }
}

const char* buttonName(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return "left";
        case SDL_BUTTON_MIDDLE: return "middle";
        case SDL_BUTTON_RIGHT: return "right";
        default: return "other";
    }
}

void pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
                std::printf("event: finger-%s id=%lld x=%.3f y=%.3f\n", e.type == SDL_FINGERDOWN ? "down" : "up",
                            static_cast<long long>(e.tfinger.fingerId), e.tfinger.x, e.tfinger.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches also arrive as synthesised mouse events; only real ones are of interest.
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                std::printf("event: mouse-%s %s x=%d y=%d\n", e.type == SDL_MOUSEBUTTONDOWN ? "down" : "up",
                            buttonName(e.button.button), e.button.x, e.button.y);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // A held key sends repeated key-down events; only the first press is printed.
                if (e.key.repeat) break;
                std::printf("event: key-%s %s\n", e.type == SDL_KEYDOWN ? "down" : "up",
                            SDL_GetScancodeName(e.key.keysym.scancode));
                break;
            default: break;
        }
    }
}

void draw() {
    glViewport(0, 0, app.drawW, app.drawH);
    glClearColor(0.1f, 0.2f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(app.program);
    glBindVertexArray(app.vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    if (!app.glChecked) {
        // Read back before the browser takes the frame: triangle in the middle, clear colour in
        // the corner.
        unsigned char mid[4] = {}, corner[4] = {};
        glReadPixels(app.drawW / 2, app.drawH / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, mid);
        glReadPixels(2, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
        // The orange triangle should read about 255,128,0 and the blue clear colour about
        // 26,51,153. The margins allow for rounding. The corner pixel lies outside the triangle,
        // which reaches only 0.6 of the way to each side.
        bool ok = mid[0] > 230 && mid[1] > 100 && mid[1] < 155 && mid[2] < 20 && corner[2] > 130 && corner[0] < 50;
        std::printf("gl: pixels middle=%d,%d,%d corner=%d,%d,%d glerror=%d\n", mid[0], mid[1], mid[2], corner[0],
                    corner[1], corner[2], int(glGetError()));
        // Milliseconds since the page's navigation began: the start figure a page is held to.
        std::printf("gl: first frame at %.0f ms\n", emscripten_get_now());
        check(ok, "gl-pixels");
        app.glChecked = true;
    }
}

void frame() {
    ++app.frames;
    // Frames 1 to 3 each take one step and suspend; the resume in frame 4 leaves the loop and
    // finishes, hence 3 steps over 4 frames.
    if (app.steps.handle && !app.steps.handle.done()) {
        app.steps.handle.resume();
        if (app.steps.handle.done()) {
            std::printf("c++: sequence took %d steps over %d frames\n", stepsTaken, app.frames);
            check(stepsTaken == 3 && app.frames == 4, "coroutine");
        }
    }
    pollEvents();
    reportCanvas();
    pollAudioState();
    if (app.window && app.gl) draw();

    // Loading the stored folder is asynchronous, so the database waits for the flag set by the
    // callback in main; opened earlier, it could miss the saved count.
    if (!app.storeLoaded && EM_ASM_INT({ return Module.smokeStoreLoaded ? 1 : 0; })) {
        app.storeLoaded = true;
        sqliteCheck();
        // Files under /persist live in memory until this copies them to the browser's storage. It
        // runs after sqliteCheck has closed the database. The done flag is set after an error too,
        // and a later frame picks it up.
        EM_ASM({
            FS.syncfs(false, function(err) {
                if (err) console.error('store: save failed', err);
                else console.log('store: saved');
                Module.smokeStoreDone = true;
            });
        });
    }
    if (app.storeLoaded && !app.storeDone && EM_ASM_INT({ return Module.smokeStoreDone ? 1 : 0; })) {
        app.storeDone = true;
    }
    // The steps handle is used here without a null test, so main has to create the coroutine
    // before the loop starts.
    if (!app.reported && app.glChecked && app.storeDone && app.steps.handle.done()) {
        app.reported = true;
        if (failures.empty()) {
            std::printf("smoke: ok\n");
        } else {
            std::string list;
            for (auto& f : failures) list += " " + f;
            std::printf("smoke: FAILED%s\n", list.c_str());
        }
    }
}

}  // namespace

int main() {
    // Line buffering sends each result to the console as soon as its line ends.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // The persistent folder is read from the browser's storage before anything opens it.
    EM_ASM({
        FS.mkdir('/persist');
        FS.mount(IDBFS, {}, '/persist');
        FS.syncfs(true, function(err) {
            if (err) console.error('store: load failed', err);
            Module.smokeStoreLoaded = true;
        });
    });
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        std::printf("sdl: init failed: %s\n", SDL_GetError());
        check(false, "sdl-init");
    }
    std::printf("sdl: %d.%d.%d video=%s audio=%s\n", SDL_MAJOR_VERSION, SDL_MINOR_VERSION, SDL_PATCHLEVEL,
                SDL_GetCurrentVideoDriver(), SDL_GetCurrentAudioDriver());
    bulletCheck();
    exceptionCheck();
    app.steps = threeSteps();
    check(initVideo(), "gl-context");
    initAudio();
    // The browser calls frame() once per display frame; main returns and the page lives on.
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
