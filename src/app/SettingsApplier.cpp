/*
 * Reads the display settings from the world's preferences before each update and pushes them into
 * whichever of the captions, follow cameras, interface and renderer the world has. Nothing is
 * compared with the frame before, so a changed preference needs no notice.
 */
#include "app/SettingsApplier.h"

#include "app/CaptionOverlay.h"
#include "platform/audio/Captions.h"
#include "platform/core/World.h"
#include "platform/drive/FollowCamera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiSystem.h"

namespace cb {

void SettingsApplier::beforeUpdate(World& world) {
    current_ = DisplaySettings::read(world.prefs());
    // Sounds heard while captions are off are not shown later.
    if (auto* captions = world.module<Captions>()) {
        auto heard = captions->take();
        // Of several sounds heard since the last update only the newest is shown.
        if (current_.captions && !heard.empty()) CaptionOverlay::of(world).show(heard.back().text);
    }
    world.forEachComponentOf<FollowCamera>([this](FollowCamera& cam) { cam.steady = current_.reducedMotion; });
    // Scales are kept as percentages: 125 becomes 1.25.
    if (auto* ui = world.module<UiSystem>()) ui->setInterfaceScale(float(current_.interfaceScale) / 100.0f);
    if (auto* render = world.module<RenderSystem>()) {
        RenderSystem::Graphics g;
        g.resolutionScale = float(current_.resolutionScale) / 100.0f;
        g.shadowMapSize = current_.shadowMapSize();
        g.drawDistance = float(current_.drawDistance) / 100.0f;
        render->setGraphics(g);
    }
}

}  // namespace cb
