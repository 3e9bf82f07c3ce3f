#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cb {

/// The one check every address passes before the game hands it to the system: http, https
/// or mailto only, no control characters, and a mail link that can only say whom to write
/// to, a subject and a body (extra headers such as cc or bcc are left out).
struct SafeUrl {
    /// The address to open, made safe; empty with `why` set when it must not be opened.
    /// `dropped` receives the names of mail headers that were left out.
    static std::optional<std::string> check(std::string_view url, std::string& why,
                                            std::vector<std::string>* dropped = nullptr);
    /// A mail address escaped for a mailto link: characters that would end the address or
    /// start a header ("?", "&", "#", spaces and the like) are percent-encoded.
    static std::string mailAddress(std::string_view address);
};

}  // namespace cb
