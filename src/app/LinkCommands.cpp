/*
 * Registers three script checks that compare the addresses the app has opened, and the texts the
 * bridge has shared, with what a scenario line expects. The two address checks share one helper
 * that skips the entries already present at registration, so addLinkCommands must run before the
 * addresses a script asks about are opened. The lists are read afresh each time a check runs, and
 * a failed check prints what was there instead.
 */
#include "app/LinkCommands.h"

#include <algorithm>
#include <memory>

#include "app/ScenarioRunner.h"
#include "platform/android/DesktopJavaBridge.h"
#include "platform/core/World.h"

namespace cb {

namespace {

std::string listed(const std::vector<std::string>& items) {
    if (items.empty()) return "none";
    std::string out;
    for (const auto& s : items) out += (out.empty() ? "\"" : ", \"") + s + "\"";
    return out;
}

}  // namespace

void addLinkCommands(ScenarioRunner& runner) {
    // Addresses opened before the run began (by the program's own start) are not the run's.
    auto since = std::make_shared<std::size_t>(runner.world().app().openedUrls.size());
    auto opened = [since](ScenarioRunner& r) {
        const auto& all = r.world().app().openedUrls;
        // The min keeps the start offset inside the list: if 3 addresses were counted at
        // registration and only 2 are there now, the offset becomes 2 and the result is empty, not
        // an iterator past the end.
        return std::vector<std::string>(all.begin() + static_cast<long>(std::min(*since, all.size())), all.end());
    };
    runner.addCommand("expect opened", [opened](ScenarioRunner& r, const ScenarioRunner::Args& a) {
        if (a.size() != 1) throw ScenarioError("usage: expect opened \"URL\"");
        const auto urls = opened(r);
        const bool ok = std::find(urls.begin(), urls.end(), a[0]) != urls.end();
        r.expect(ok, "an address opened: \"" + a[0] + "\"", listed(urls));
    });
    runner.addCommand("expect opened-contains", [opened](ScenarioRunner& r, const ScenarioRunner::Args& a) {
        // Empty text is refused because find would match it at position 0 of any address, and the
        // check would then say nothing about which one opened.
        if (a.size() != 1 || a[0].empty()) throw ScenarioError("usage: expect opened-contains \"TEXT\"");
        const auto urls = opened(r);
        const bool ok = std::any_of(urls.begin(), urls.end(),
                                    [&](const std::string& u) { return u.find(a[0]) != std::string::npos; });
        r.expect(ok, "an address opened containing \"" + a[0] + "\"", listed(urls));
    });
    runner.addCommand("expect shared", [](ScenarioRunner& r, const ScenarioRunner::Args& a) {
        if (a.size() != 1) throw ScenarioError("usage: expect shared \"TEXT\"");
        // No bridge yet means nothing was shared.
        auto* bridge = r.world().module<DesktopJavaBridge>();
        const std::vector<std::string> none;
        const auto& texts = bridge ? bridge->sharedTexts : none;
        const bool ok = std::find(texts.begin(), texts.end(), a[0]) != texts.end();
        r.expect(ok, "a share of \"" + a[0] + "\"", listed(texts));
    });
}

}  // namespace cb
