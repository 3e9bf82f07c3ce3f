#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cb {

class World;

/// Opens links with the desktop's opener (xdg-open by default). The program is started
/// directly, without a shell, with the address as its single argument, so nothing in an
/// address can be read as a command. Only addresses that pass the application's check are
/// passed on. When no opener can be started, or it reports failure, the player is told and
/// finds the address on the clipboard instead.
class DesktopLinkOpener {
public:
    /// Called from any thread with the opener's exit status once it has ended.
    using Exited = std::function<void(int status)>;
    /// Starts argv[0] (searched on PATH) with the rest as its arguments; true when started.
    using Spawner = std::function<bool(const std::vector<std::string>& argv, Exited exited)>;

    explicit DesktopLinkOpener(std::string program = "xdg-open", Spawner spawner = {});

    /// What the application's check accepts (http, https, mailto; no control characters).
    static bool isOpenable(std::string_view url);
    /// Starts the opener for `url`; false when the address is refused or nothing started.
    bool open(const std::string& url, Exited exited = {}) const;
    /// Makes this opener the world's: every accepted `openUrl` then opens for real, and an
    /// address that cannot be opened is copied to the clipboard with a notice saying so.
    /// Headless runs leave it out and only record the addresses.
    void install(World& world) const;

    /// posix_spawnp with the process's environment; the child is reaped in the background
    /// and `exited` told its status (a negative one when it did not end normally).
    static bool spawnDetached(const std::vector<std::string>& argv, Exited exited = {});

private:
    std::string program_;
    Spawner spawner_;
};

}  // namespace cb
