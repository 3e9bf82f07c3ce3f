/*
 * Opens a link only after SafeUrl::check accepts it, and passes on the address the check returned,
 * not the one given.
 */
#include "platform/core/Application.h"

#include "platform/core/SafeUrl.h"

namespace cb {

namespace {
// A refused address is shown as text, its control characters spelled out.
std::string printable(const std::string& s) {
    std::string out;
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        // A newline, 0x0A, becomes the four characters \x0a, so it cannot split the log entry.
        if (c < 0x20 || c == 0x7F) out += "\\x" + std::string(1, "0123456789abcdef"[c >> 4]) + "0123456789abcdef"[c & 15];
        else out += ch;
    }
    return out;
}
}  // namespace

bool Application::openUrl(const std::string& url) {
    std::string why;
    std::vector<std::string> dropped;
    const auto safe = SafeUrl::check(url, why, &dropped);
    if (!safe) {
        if (log) log("Refused to open \"" + printable(url) + "\": " + why);
        return false;
    }
    if (log)
        for (const auto& d : dropped)
            log("Left \"" + printable(d) + "\" out of a mail link: only a subject and a body are passed on");
    // The address is recorded, and true returned, even when no urlOpener is set.
    openedUrls.push_back(*safe);
    if (urlOpener) urlOpener(*safe);
    return true;
}

}  // namespace cb
