#include "content/Sounds.h"

#include <atomic>
#include <chrono>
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
    x.musicMenu = musicHeard ? Synth::musicMenu() : silence("musicMenu");
    return x;
}

DriveMusic synthesiseDriveMusic() {
    if (!musicHeard) return {silence("musicDrive1"), silence("musicDrive2")};
    // One song after the other: rendering them at once would hold all their work buffers.
    DriveMusic x;
    x.musicDrive1 = Synth::musicDrive1();
    x.musicDrive2 = Synth::musicDrive2();
    return x;
}

std::once_flag started;
std::shared_future<Sounds> pending;
// The level's songs come and go with the levels, so their future is guarded, not made once.
std::mutex driveMutex;
std::shared_future<DriveMusic> drivePending;

std::shared_future<DriveMusic> driveFuture() {
    std::lock_guard<std::mutex> lock(driveMutex);
    return drivePending;
}

// A synthesis left deferred (no threads) is not run just to be waited for.
void waitUnlessDeferred(const std::shared_future<DriveMusic>& f) {
    if (f.valid() && f.wait_for(std::chrono::seconds(0)) != std::future_status::deferred) f.wait();
}

}  // namespace

void leaveOutMusic() { musicHeard = false; }

void prepareSounds() {
    std::call_once(started, [] { pending = std::async(backgroundLaunch(), synthesise).share(); });
}

void waitForSounds() {
    if (pending.valid()) pending.wait();
    waitUnlessDeferred(driveFuture());
}

const Sounds& sounds() {
    prepareSounds();
    return pending.get();
}

void prepareDriveMusic() {
    std::lock_guard<std::mutex> lock(driveMutex);
    if (!drivePending.valid()) drivePending = std::async(backgroundLaunch(), synthesiseDriveMusic).share();
}

bool driveMusicStarted() { return driveFuture().valid(); }

DriveMusic driveMusic() {
    prepareDriveMusic();
    return driveFuture().get();
}

void forgetDriveMusic() {
    std::shared_future<DriveMusic> f;
    {
        std::lock_guard<std::mutex> lock(driveMutex);
        f = std::move(drivePending);
        drivePending = {};
    }
    waitUnlessDeferred(f);
}

}  // namespace cb::content
