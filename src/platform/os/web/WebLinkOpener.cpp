#include "platform/os/web/WebLinkOpener.h"

#include <emscripten.h>

#include <memory>
#include <string>

#include "platform/core/World.h"
#include "platform/os/Clipboard.h"

namespace cb {

void WebLinkOpener::install(World& world) {
    auto clipboard = std::make_shared<Clipboard>();
    world.app().urlOpener = [clipboard, &world](const std::string& url) {
        // The new tab gets no handle back on the game's page. ("noopener" would do that too,
        // but then the browser answers null whether or not the tab opened.)
        const bool opened = EM_ASM_INT({
            const tab = window.open(UTF8ToString($0), "_blank");
            if (!tab) return 0;
            tab.opener = null;
            return 1;
        }, url.c_str()) != 0;
        if (opened) {
            world.log().info("Opened " + url + " in a new tab");
            return;
        }
        clipboard->setText(url);
        world.log().info("Could not open the link " + url + " (the browser blocked the new tab); copied it to the clipboard");
        world.notices().post("Could not open the link: its address is on the clipboard");
    };
}

}  // namespace cb
