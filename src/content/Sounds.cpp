#include "content/Sounds.h"

#include <atomic>
#include <future>
#include <memory>
#include <mutex>

#include "platform/audio/Synth.h"
#include "platform/core/Background.h"

namespace cb::content {

namespace {

std::atomic<bool> musicHeard{true};

// A second of silence under the song's name: what a run that nobody hears plays instead.
AudioClipPtr silence(const char* name) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->samples.assign(44100, 0.0f);
    return clip;
}

Sounds synthesise() {
    Sounds x;
    x.engine = Synth::engine();
    x.horn = Synth::hornLoop();
    x.brakeHiss = Synth::brakeHiss();
    x.indicator = Synth::indicator();
    x.reverseBeep = Synth::reverseBeep();
    x.click = Synth::buttonClick();
    x.coins = Synth::coins();
    x.moneyEarned = Synth::moneyEarned();
    auto timeOut = std::make_shared<AudioClip>(*Synth::timeOutWarning());
    timeOut->caption = "[Beeping: the time is running out]";
    x.timeOut = timeOut;
    auto carHorn = std::make_shared<AudioClip>(*Synth::horn());
    carHorn->caption = "[Horn: a car behind is waiting]";
    x.carHorn = carHorn;
    x.letsGo = Synth::letsGo();
    if (!musicHeard) {
        x.musicDrive1 = silence("musicDrive1");
        x.musicDrive2 = silence("musicDrive2");
        x.musicMenu = silence("musicMenu");
        return x;
    }
    // One song after the other: rendering them at once would hold all their work buffers.
    x.musicDrive1 = Synth::musicDrive1();
    x.musicDrive2 = Synth::musicDrive2();
    x.musicMenu = Synth::musicMenu();
    return x;
}

std::once_flag started;
std::shared_future<Sounds> pending;

}  // namespace

void leaveOutMusic() { musicHeard = false; }

void prepareSounds() {
    std::call_once(started, [] { pending = std::async(backgroundLaunch(), synthesise).share(); });
}

void waitForSounds() {
    if (pending.valid()) pending.wait();
}

const Sounds& sounds() {
    prepareSounds();
    return pending.get();
}

}  // namespace cb::content
