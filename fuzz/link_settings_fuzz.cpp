// The links file from arbitrary bytes, and the addresses the game then builds from it: a
// link that is opened is always one of the allowed kinds, with nothing a mail client
// could read as a further header.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/core/Application.h"
#include "platform/core/SafeUrl.h"
#include "platform/os/LinkSettings.h"

namespace {
// Accepts a mail address whose query, if it has one, holds only subject and body fields. A field
// such as "cc=x" after an ampersand makes it fail.
bool safeMail(const std::string& url) {
    const auto q = url.find('?');
    if (q == std::string::npos) return true;
    std::string query = url.substr(q + 1);
    std::size_t at = 0;
    // The bound includes the end of the string, so the empty field after a trailing ampersand is
    // examined too and refused.
    while (at <= query.size()) {
        const auto amp = query.find('&', at);
        const std::string field = query.substr(at, amp == std::string::npos ? std::string::npos : amp - at);
        if (field.rfind("subject=", 0) != 0 && field.rfind("body=", 0) != 0) return false;
        if (amp == std::string::npos) break;
        at = amp + 1;
    }
    return url.find('#') == std::string::npos;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The process id keeps fuzzers running side by side off each other's file. Being static, the
    // string also keeps the pointer handed out by the lookup below valid.
    static const std::string file =
        (std::filesystem::temp_directory_path() / ("citybus-links-fuzz-" + std::to_string(::getpid()) + ".json")).string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // load() reads the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const cb::LinkSettings s = cb::LinkSettings::load(
        [](const char* n) { return std::string(n) == "CITYBUS_LINKS_FILE" ? file.c_str() : nullptr; },
        [](const std::string&) {});
    cb::Application app;
    for (const std::string* url : {&s.storePage, &s.developerPage, &s.privacyPolicy, &s.likePage, &s.followPage,
                                   &s.sharePage, &s.subscribePage})
        app.openUrl(*url);
    app.openUrl("mailto:" + cb::SafeUrl::mailAddress(s.contactEmail) + "?subject=Hi%20there&body=%0D%0ANew");
    for (const std::string& opened : app.openedUrls) {
        // The cast matters where char is signed: a byte from 0x80 up would be negative there and
        // count as a control character.
        for (char c : opened)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) __builtin_trap();
        const bool web = opened.rfind("http://", 0) == 0 || opened.rfind("https://", 0) == 0;
        const bool mail = opened.rfind("mailto:", 0) == 0;
        if (!web && !(mail && safeMail(opened))) __builtin_trap();
    }
    return 0;
}
