#pragma once

namespace cb {

class World;

/// The share sheet with the game's store link, as the main menu, mode selection and garage
/// share buttons open it: a send intent with the link as its text, through the chooser.
class ShareSheet {
public:
    static void shareGameLink(World& world);
};

}  // namespace cb
