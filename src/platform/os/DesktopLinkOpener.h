#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cb {

struct Application;

/// Opens links with the desktop's opener (xdg-open by default). The program is started
/// directly, without a shell, with the address as its single argument, so nothing in an
/// address can be read as a command. Only http, https and mailto addresses are passed on.
class DesktopLinkOpener {
public:
    /// Starts argv[0] (searched on PATH) with the rest as its arguments; true when started.
    using Spawner = std::function<bool(const std::vector<std::string>& argv)>;

    explicit DesktopLinkOpener(std::string program = "xdg-open", Spawner spawner = {});

    /// http://, https:// or mailto:, and no control characters (a raw line break in an
    /// address is never what a link meant).
    static bool isOpenable(std::string_view url);
    /// Starts the opener for `url`; false when the address is refused or nothing started.
    bool open(const std::string& url) const;
    /// Makes this opener the application's: every accepted `openUrl` then opens for real.
    /// Headless runs leave it out and only record the addresses.
    void install(Application& app) const;

    /// posix_spawnp with the process's environment; the child is reaped in the background.
    static bool spawnDetached(const std::vector<std::string>& argv);

private:
    std::string program_;
    Spawner spawner_;
};

}  // namespace cb
