/*
 * Turns an accepted address into a child process. The application's `urlOpener` hook calls `open`,
 * which checks the scheme and characters and hands the program and address to the spawner. The
 * default spawner returns once the child has started, so true does not mean that the page opened.
 */
#include "platform/os/DesktopLinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "platform/core/Application.h"

extern char** environ;

namespace cb {

DesktopLinkOpener::DesktopLinkOpener(std::string program, Spawner spawner)
    : program_(std::move(program)),
      spawner_(spawner ? std::move(spawner) : Spawner(&spawnDetached)) {}

bool DesktopLinkOpener::isOpenable(std::string_view url) {
    auto starts = [&](std::string_view p) { return url.substr(0, p.size()) == p; };
    if (!(starts("http://") || starts("https://") || starts("mailto:"))) return false;
    for (char ch : url) {
        // Where `char` is signed, a UTF-8 byte would be negative and fail the `< 0x20` test, so
        // compare it unsigned.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

bool DesktopLinkOpener::open(const std::string& url) const {
    if (!isOpenable(url)) return false;
    return spawner_({program_, url});
}

void DesktopLinkOpener::install(Application& app) const {
    // The hook holds its own copy, so it outlives this object.
    DesktopLinkOpener self = *this;
    app.urlOpener = [self](const std::string& url) { self.open(url); };
}

bool DesktopLinkOpener::spawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    // The opener hands the address over and exits; wait for it so it leaves no zombie.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace cb
