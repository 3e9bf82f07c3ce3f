#pragma once
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace cb {

/// The full-screen ad on show, if any: one at a time, over the game. The renderer draws it
/// from `showing()`; the player (or a test, or the scenario runner) drives it.
class AdScreen {
public:
    struct Showing {
        std::string network;   // "A" or "B"
        std::string kind;      // "interstitial", "rewarded", "default" or a placement name
        std::string creative;  // what the ad shows: one of the game's own buses or modes
        double secondsLeft = 0;
        bool closable = false;  // the close button is up
        bool skippable = false;
    };
    /// What the showing ad does when driven; each is called on the main thread.
    struct Controls {
        std::function<void()> countdownDone;            // the video has played to its end
        std::function<void(bool completed)> dismissed;  // closed or skipped; the screen is free
    };

    /// Puts an ad up; false when another one is showing.
    bool present(Showing ad, Controls controls);
    std::optional<Showing> showing() const;

    /// Plays the video to its end (an interstitial has nothing to play and just closes).
    bool finish();
    /// Skips a skippable video; a skip never completes.
    bool skip();
    /// Presses the close button; before a video's end this abandons it.
    bool close();
    /// The countdown of a playing video.
    void tick(double seconds);

private:
    void dismiss(bool completed);
    void endCountdown();

    mutable std::recursive_mutex mutex_;
    std::optional<Showing> current_;
    Controls controls_;
    bool played_ = false;
};

}  // namespace cb
