/*
 * Connects the world's link hook to a child process and brings failures back to the player. The
 * hook checks the address and starts the opener, and a detached thread waits for it to end and
 * calls back with its status. That callback is off the main thread, so it only posts the clipboard
 * copy and the notice there. The shared `Back` tells it whether the world can still be reached.
 */
#include "platform/os/desktop/DesktopLinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <memory>
#include <mutex>
#include <thread>

#include "platform/core/SafeUrl.h"
#include "platform/core/World.h"
#include "platform/os/Clipboard.h"

extern char** environ;

namespace cb {

DesktopLinkOpener::DesktopLinkOpener(std::string program, Spawner spawner)
    : program_(std::move(program)),
      spawner_(spawner ? std::move(spawner) : Spawner(&spawnDetached)) {}

bool DesktopLinkOpener::isOpenable(std::string_view url) {
    std::string why;
    return SafeUrl::check(url, why).has_value();
}

bool DesktopLinkOpener::open(const std::string& url, Exited exited) const {
    if (!isOpenable(url)) return false;
    return spawner_({program_, url}, std::move(exited));
}

namespace {

// The link's way back to the world from the thread that waits for the opener: cut when the
// world (which owns the installed opener) goes first.
struct Back {
    // Held both to clear `world` and to read it and post through it, so the pointer cannot be
    // cleared between the test and the post.
    std::mutex mutex;
    World* world = nullptr;
};
// Clears the way back when its last owner goes. Copying is forbidden because the destruction of a
// temporary copy would cut the link early.
struct Cut {
    explicit Cut(std::shared_ptr<Back> b) : back(std::move(b)) {}
    Cut(const Cut&) = delete;
    Cut& operator=(const Cut&) = delete;
    std::shared_ptr<Back> back;
    ~Cut() {
        std::lock_guard lock(back->mutex);
        back->world = nullptr;
    }
};

void couldNotOpen(World& world, Clipboard& clipboard, const std::string& url, const std::string& why) {
    clipboard.setText(url);
    world.log().info("Could not open the link " + url + " (" + why + "); copied it to the clipboard");
    world.notices().post("Could not open the link: its address is on the clipboard");
}

}  // namespace

void DesktopLinkOpener::install(World& world) const {
    auto back = std::make_shared<Back>();
    back->world = &world;
    auto cut = std::make_shared<Cut>(back);
    auto clipboard = std::make_shared<Clipboard>();
    DesktopLinkOpener self = *this;
    // The hook owns `cut`, while the exit callback below holds only `back`. If the callback held
    // `cut` too, an opener still running would keep the link to the world alive.
    world.app().urlOpener = [self, cut, back, clipboard, &world](const std::string& url) {
        const std::string program = self.program_;
        auto exited = [back, clipboard, url, program](int status) {
            if (status == 0) return;
            std::lock_guard lock(back->mutex);
            if (!back->world) return;
            World* w = back->world;
            w->mainThread().post([w, clipboard, url, program, status] {
                couldNotOpen(*w, *clipboard, url, program + " ended with status " + std::to_string(status));
            });
        };
        // Nothing was started here, so `exited` will not run and the failure is reported directly.
        if (!self.open(url, exited)) couldNotOpen(world, *clipboard, url, "no program " + program + " to open it");
    };
}

bool DesktopLinkOpener::spawnDetached(const std::vector<std::string>& argv, Exited exited) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    // The opener hands the address over and exits; wait for it so it leaves no zombie.
    std::thread([pid, exited = std::move(exited)] {
        int status = 0;
        const pid_t got = waitpid(pid, &status, 0);
        // Tested after the wait, so the child is reaped even when nobody wants its status.
        if (!exited) return;
        // The exit code is meaningful only after a normal exit. A child killed by a signal gives
        // -1, which the hook treats as a failure like any other non-zero status.
        exited(got == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }).detach();
    return true;
}

}  // namespace cb
