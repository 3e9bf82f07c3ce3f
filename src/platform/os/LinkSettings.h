#pragma once
#include <functional>
#include <string>

#include "platform/core/AppIdentity.h"
#include "platform/core/Module.h"

namespace cb {

class World;

/// The addresses the game links to. Defaults are pages on the program's own site
/// (AppIdentity::site); a JSON file named by the variable LINKS_FILE (an object with these
/// field names) and then the variables STORE_PAGE, DEVELOPER_PAGE, PRIVACY_POLICY, LIKE_PAGE,
/// FOLLOW_PAGE, SHARE_PAGE, SUBSCRIBE_PAGE and CONTACT_EMAIL override them, each under the
/// program's prefix (GAME_LINKS_FILE under the neutral one). Kept by the world, so a test or a run
/// can set its own.
struct LinkSettings : Module {
    std::string storePage = "https://" + appIdentity().site + "/store";
    std::string developerPage = "https://" + appIdentity().site + "/apps";
    std::string privacyPolicy = "https://" + appIdentity().site + "/privacy";
    // The four social pages, in the order of the menu's social buttons.
    std::string likePage = "https://" + appIdentity().site + "/social/like";
    std::string followPage = "https://" + appIdentity().site + "/social/follow";
    std::string sharePage = "https://" + appIdentity().site + "/social/share";
    std::string subscribePage = "https://" + appIdentity().site + "/social/videos";
    std::string contactEmail = "contact@" + appIdentity().site;

    /// Reads an environment variable; null when unset.
    using Lookup = std::function<const char*(const char*)>;
    /// Defaults, then the file, then the variables, as `lookup` reports them. A file that is
    /// not a regular file of at most kMaxFileBytes is ignored, and `log` told why.
    static LinkSettings load(const Lookup& lookup, const std::function<void(const std::string&)>& log = {});
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;
    /// Applies the fields a JSON object names; false (nothing changed) when it is not one.
    bool applyJson(const std::string& text);
    /// The world's settings, loaded from the process environment on first use.
    static LinkSettings& of(World& world);
};

}  // namespace cb
