#include "platform/adnet/LocalAdContext.h"

namespace cb {

std::string LocalAdContext::nextCreative() {
    static const char* const creatives[] = {"City Bus",        "Coach",     "Double Decker",
                                            "Airport Shuttle", "Day mode",  "Autumn mode",
                                            "Snow mode",       "Night mode"};
    std::lock_guard lock(mutex_);
    return creatives[creative_++ % (sizeof creatives / sizeof *creatives)];
}

}  // namespace cb
