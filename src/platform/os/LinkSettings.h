#pragma once
#include <functional>
#include <string>

#include "platform/core/Module.h"

namespace cb {

class World;

/// The addresses the game links to. Defaults are the game's own pages; a JSON file named by
/// CITYBUS_LINKS_FILE (an object with these field names) and then environment variables
/// (CITYBUS_STORE_PAGE, CITYBUS_DEVELOPER_PAGE, CITYBUS_PRIVACY_POLICY, CITYBUS_LIKE_PAGE,
/// CITYBUS_FOLLOW_PAGE, CITYBUS_SHARE_PAGE, CITYBUS_SUBSCRIBE_PAGE, CITYBUS_CONTACT_EMAIL)
/// override them. Kept by the world, so a test or a run can set its own.
struct LinkSettings : Module {
    std::string storePage = "https://citybus.example/store";
    std::string developerPage = "https://citybus.example/apps";
    std::string privacyPolicy = "https://citybus.example/privacy";
    // The four social pages, in the order of the menu's social buttons.
    std::string likePage = "https://citybus.example/social/like";
    std::string followPage = "https://citybus.example/social/follow";
    std::string sharePage = "https://citybus.example/social/share";
    std::string subscribePage = "https://citybus.example/social/videos";
    std::string contactEmail = "contact@citybus.example";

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
