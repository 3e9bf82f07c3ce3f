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
    /// False when no frame is ever drawn or looked at (a headless autoplay): work that only
    /// feeds the picture (poses, labels, the interface's layout) may then be left out.
    bool presented = true;
    void setNeverSleep() { sleepTimeout = -1; }
    void quit() { quitRequested = true; }

    /// Asks the operating system to open an address, after the one check every address
    /// passes (http, https or mailto only, nothing that could add to a mail's headers).
    /// Every accepted address is kept in the form it was opened, so headless runs can
    /// check it. False when the address was refused.
    bool openUrl(const std::string& url);
    std::vector<std::string> openedUrls;
    /// The desktop's opener; empty in headless runs, which only record. It tells the
    /// player itself when an address it was given cannot be opened.
    std::function<void(const std::string&)> urlOpener;
    /// Where refusals are told (the engine log).
    std::function<void(const std::string&)> log;
};

/// Global listener volume and other process-wide sound settings.
struct AudioSettings {
    float listenerVolume = 1;
};

}  // namespace cb
