#include "platform/core/Application.h"

namespace cb {

bool Application::openUrl(const std::string& url) {
    auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
    if (!(starts("http://") || starts("https://") || starts("mailto:"))) return false;
    openedUrls.push_back(url);
    if (urlOpener) urlOpener(url);
    return true;
}

}  // namespace cb
