#pragma once
#include <functional>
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

    /// Asks the operating system to open an address. Only http, https and mailto are
    /// accepted; every accepted address is also kept, so headless runs can check it.
    bool openUrl(const std::string& url);
    std::vector<std::string> openedUrls;
    /// The desktop's opener; empty in headless runs, which only record.
    std::function<void(const std::string&)> urlOpener;
};

/// Global listener volume and other process-wide sound settings.
struct AudioSettings {
    float listenerVolume = 1;
};

}  // namespace cb
