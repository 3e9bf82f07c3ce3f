/*
 * Builds the link addresses in layers, each overwriting the last: the defaults in the member
 * initialisers, then the JSON file, then the environment variables. Two tables drive the file and
 * variable layers. `of` stores the result as a module of the world, so later calls return that
 * same object without reading the environment again.
 */
#include "platform/os/LinkSettings.h"

#include <cstdlib>
#include <iterator>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/World.h"
#include "platform/os/SettingsFile.h"

namespace cb {

namespace {
using Field = std::string LinkSettings::*;
const std::pair<const char*, Field> kFields[] = {
    {"storePage", &LinkSettings::storePage},
    {"developerPage", &LinkSettings::developerPage},
    {"privacyPolicy", &LinkSettings::privacyPolicy},
    {"likePage", &LinkSettings::likePage},
    {"followPage", &LinkSettings::followPage},
    {"sharePage", &LinkSettings::sharePage},
    {"subscribePage", &LinkSettings::subscribePage},
    {"contactEmail", &LinkSettings::contactEmail},
};
// Paired with `kFields` by index, so both lists must keep the same order; the assertion below
// compares only their lengths.
const char* const kVariables[] = {
    "STORE_PAGE", "DEVELOPER_PAGE", "PRIVACY_POLICY", "LIKE_PAGE",
    "FOLLOW_PAGE", "SHARE_PAGE", "SUBSCRIBE_PAGE", "CONTACT_EMAIL",
};
static_assert(std::size(kFields) == std::size(kVariables));
}  // namespace

bool LinkSettings::applyJson(const std::string& text) {
    // With exceptions turned off, malformed text yields a discarded value, which the object test
    // then rejects.
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return false;
    for (const auto& [name, field] : kFields) {
        auto it = j.find(name);
        // Missing keys and non-string values leave the field as it was.
        if (it != j.end() && it->is_string()) this->*field = it->get<std::string>();
    }
    return true;
}

LinkSettings LinkSettings::load(const Lookup& lookup, const std::function<void(const std::string&)>& log) {
    LinkSettings s;
    if (const char* file = lookup(appVariable("LINKS_FILE").c_str()); file && *file) {
        std::string text, why;
        if (!readSettingsFile(file, kMaxFileBytes, text, why)) {
            if (log) log(std::string("Ignored the links file ") + file + ": " + why);
        } else if (!s.applyJson(text) && log) {
            log(std::string("Ignored the links file ") + file + ": it is not a JSON object");
        }
    }
    // Runs last so that a variable beats the file. One set to an empty string counts as unset.
    for (std::size_t i = 0; i < std::size(kFields); ++i)
        if (const char* v = lookup(appVariable(kVariables[i]).c_str()); v && *v) s.*(kFields[i].second) = v;
    return s;
}

LinkSettings& LinkSettings::of(World& world) {
    if (auto* s = world.module<LinkSettings>()) return *s;
    return world.addModule(
        std::make_unique<LinkSettings>(load([](const char* n) { return std::getenv(n); },
                                            [&world](const std::string& l) { world.log().info(l); })));
}

}  // namespace cb
