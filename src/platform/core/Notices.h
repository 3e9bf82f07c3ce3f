#pragma once
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace cb {

/// Short messages to the player about things outside the game's own screens: saving that
/// fails, a link that cannot be opened, a second running copy. Notices are shown one after
/// the other for a few seconds each; a status line stays up until it is cleared.
class Notices {
public:
    struct Notice {
        std::string text;
        double seconds = 0;
        double shownAt = -1;  // real time it first went up; -1 while waiting
    };

    /// Queues `text` to be shown for `seconds` once the notices before it have gone.
    void post(std::string text, double seconds = kDefaultSeconds);
    /// Shows `text` under `topic` until it is cleared or replaced.
    void setStatus(const std::string& topic, std::string text);
    void clearStatus(const std::string& topic);

    /// The notice to show at real time `now` (it starts its time then), or null.
    const Notice* current(double now);
    /// The status lines in force, by topic.
    const std::map<std::string, std::string>& status() const { return status_; }
    /// Every text posted or set, in order: for tests and the scenario runner.
    const std::vector<std::string>& history() const { return history_; }

    static constexpr double kDefaultSeconds = 5;

private:
    std::deque<Notice> queue_;
    std::map<std::string, std::string> status_;
    std::vector<std::string> history_;
};

}  // namespace cb
