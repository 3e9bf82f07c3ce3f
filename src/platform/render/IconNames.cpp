/*
 * Resolves a free-form sprite name to an icon by folding it to lower-case letters and digits and
 * comparing the result with a fixed table. Several keys may share one icon, so synonyms are simply
 * extra rows. The table is built on the first call and is the only thing kept between calls.
 */
#include "platform/render/IconNames.h"

#include <cctype>
#include <string>
#include <utility>

namespace cb {

std::optional<Icon> IconNames::find(std::string_view name) {
    std::string key;
    // Folds the name: "Fuel-Pump" becomes "fuelpump". The casts to unsigned char matter because
    // the cctype functions are undefined for negative values, which a non-ASCII char can have.
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)))
            key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Keys must be written already folded; a row spelled "arrow-left" could never match, since the
    // dash is gone from the key by now.
    static const std::pair<const char*, Icon> table[] = {
        {"pause", Icon::Pause},
        {"play", Icon::Play},
        {"resume", Icon::Play},
        {"settings", Icon::Settings},
        {"gear", Icon::Settings},
        {"home", Icon::Home},
        {"menu", Icon::Home},
        {"back", Icon::Back},
        {"arrowleft", Icon::ArrowLeft},
        {"left", Icon::ArrowLeft},
        {"arrowright", Icon::ArrowRight},
        {"right", Icon::ArrowRight},
        {"next", Icon::ArrowRight},
        {"steeringwheel", Icon::SteeringWheel},
        {"steering", Icon::SteeringWheel},
        {"wheel", Icon::SteeringWheel},
        {"accelerator", Icon::Accelerator},
        {"gas", Icon::Accelerator},
        {"brake", Icon::Brake},
        {"horn", Icon::Horn},
        {"headlight", Icon::Headlight},
        {"headlights", Icon::Headlight},
        {"light", Icon::Headlight},
        {"indicatorleft", Icon::IndicatorLeft},
        {"indicatorright", Icon::IndicatorRight},
        {"music", Icon::Music},
        {"sound", Icon::Music},
        {"radio", Icon::Radio},
        {"radiooff", Icon::RadioOff},
        {"coin", Icon::Coin},
        {"coins", Icon::Coin},
        {"lock", Icon::Lock},
        {"locked", Icon::Lock},
        {"star", Icon::Star},
        {"fuelpump", Icon::FuelPump},
        {"fuel", Icon::FuelPump},
        {"camera", Icon::Camera},
        {"close", Icon::Close},
        {"x", Icon::Close},
        {"check", Icon::Check},
        {"ok", Icon::Check},
        {"trophy", Icon::Trophy},
        {"bus", Icon::Bus},
        {"video", Icon::Video},
        {"plus", Icon::Plus},
        {"hand", Icon::Hand},
        {"pointer", Icon::Hand},
        {"spinner", Icon::Spinner},
        {"recover", Icon::Recover},
        {"backontheroad", Icon::Recover},
        {"loading", Icon::Spinner},
    };
    // The whole key has to match, so "pauses" finds nothing, and neither does a name that folded
    // to an empty key.
    for (const auto& [n, icon] : table)
        if (key == n) return icon;
    return std::nullopt;
}

}  // namespace cb
