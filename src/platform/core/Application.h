#pragma once
#include <string>
#include <vector>

namespace cb {

/// What the game asks of the device: keep the screen awake, quit.
struct Application {
    /// Screen sleep time-out in seconds; -1 never sleeps.
    int sleepTimeout = 0;
    bool quitRequested = false;
    void setNeverSleep() { sleepTimeout = -1; }
    void quit() { quitRequested = true; }
};

/// Global listener volume and other process-wide sound settings.
struct AudioSettings {
    float listenerVolume = 1;
};

}  // namespace cb
