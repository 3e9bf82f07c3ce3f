/*
 * Checks how DisplaySettings turns stored preferences into usable values and back. The first test
 * feeds single keys through an in-memory store and looks at what read() makes of absent or odd
 * numbers. The second writes a full set of choices to an SQLite file and compares the object read
 * back through a second store.
 */
#include "shell/DisplaySettings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "common/PrefKeys.h"
#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/SqlitePreferenceStore.h"

using cb::DisplaySettings;
namespace keys = cb::keys;

TEST(DisplaySettings, MissingOrUnknownValuesReadAsTheGameAsItWas) {
    cb::MemoryPreferenceStore fresh;
    EXPECT_EQ(DisplaySettings::read(fresh), DisplaySettings{});
    EXPECT_EQ(DisplaySettings{}.shadowMapSize(), 1024) << "the renderer's size before the setting existed";

    struct Case {
        std::string_view key;
        int stored;
        int DisplaySettings::*field;
        int reads;
    };
    // Values out of range fall back to a fixed value and are not clamped to the nearest limit:
    // interface scale keeps 80 and 150, but both 79 and 151 read as 100.
    const Case cases[] = {
        {keys::FrameRateCap, 45, &DisplaySettings::frameRateCap, 0},
        {keys::FrameRateCap, -1, &DisplaySettings::frameRateCap, -1},
        {keys::ResolutionScale, 10, &DisplaySettings::resolutionScale, 100},
        {keys::ResolutionScale, 75, &DisplaySettings::resolutionScale, 75},
        {keys::DrawDistance, 200, &DisplaySettings::drawDistance, 100},
        {keys::InterfaceScale, 79, &DisplaySettings::interfaceScale, 100},
        {keys::InterfaceScale, 151, &DisplaySettings::interfaceScale, 100},
        {keys::InterfaceScale, 150, &DisplaySettings::interfaceScale, 150},
        {keys::InterfaceScale, 80, &DisplaySettings::interfaceScale, 80},
    };
    for (const Case& c : cases) {
        cb::MemoryPreferenceStore prefs;
        prefs.setInt(c.key, c.stored);
        EXPECT_EQ(DisplaySettings::read(prefs).*c.field, c.reads) << c.key << " = " << c.stored;
    }
    // An unknown shadow level reads as Medium, and a switch stored as 2 reads as off, although 2
    // would convert to true.
    cb::MemoryPreferenceStore odd;
    odd.setInt(keys::ShadowQuality, 9);
    odd.setInt(keys::ColourBlindPalette, 2);
    EXPECT_EQ(DisplaySettings::read(odd).shadows, DisplaySettings::Shadows::Medium);
    EXPECT_FALSE(DisplaySettings::read(odd).colourBlind);
}

// Every setting written, the store closed and opened again: all come back as they were.
TEST(DisplaySettings, EverySettingSurvivesARestart) {
    namespace fs = std::filesystem;
    std::string tmpl = (fs::temp_directory_path() / "citybus-display-XXXXXX").string();
    // mkdtemp replaces the X's inside tmpl itself, so the file path must be built after this call.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const fs::path file = fs::path(tmpl) / "settings.db";
    DisplaySettings chosen;
    chosen.frameRateCap = 30;
    chosen.resolutionScale = 50;
    chosen.shadows = DisplaySettings::Shadows::Off;
    chosen.drawDistance = 60;
    chosen.interfaceScale = 130;
    chosen.colourBlind = true;
    chosen.reducedMotion = true;
    chosen.captions = true;
    {
        // The store is destroyed at the end of this block, so the values read below come from the
        // file.
        cb::SqlitePreferenceStore store(file, [](const std::string&) {});
        chosen.write(store);
    }
    cb::SqlitePreferenceStore again(file, [](const std::string&) {});
    EXPECT_EQ(DisplaySettings::read(again), chosen);
    EXPECT_EQ(DisplaySettings::read(again).shadowMapSize(), 0);
    fs::remove_all(tmpl);
}
