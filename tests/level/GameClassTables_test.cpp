/*
 * Looks up game classes, their methods and their fields by name in ClassRegistry and fails for
 * each name that is missing. The table lists each class with the names it must offer, and one loop
 * checks them all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Reflection.h"

using namespace cb;

namespace {

// Scenes bind and scenarios call by these names; a misspelt one would silently bind nothing.
TEST(GameClassTables, HandlersFieldsAndClassWideValuesByTheirNames) {
    // One class with the names it must register. Instance fields and class-wide values share the
    // fields list, because findField is expected to find both.
    struct Case {
        const char* cls;
        std::vector<const char*> methods;
        std::vector<const char*> fields;
    };
    // These strings are the registered names, letter for letter, odd spellings and capitals
    // included; renaming a member in code means keeping its entry here findable.
    const std::vector<Case> cases = {
        {"TimeManager", {"UpdateLevelTimer"}, {"instance", "totalTime", "timer", "istimerstart", "isSoundPlayed", "timeoutAudio", "TimeSlider"}},
        {"carRigidBody", {"reduceDrag", "IncreaseDrag", "CashCalculation", "RefilFuel", "Pannaloff"},
         {"loadingbar", "currentamount", "speed", "warinigpnl", "amount", "amountend", "fuelcash", "FuelPannal", "MaxFuel",
          "Instance", "G90", "checkk", "CurrentFuel", "CashToPay"}},
        {"CarCollisionController", {"FreezPlayer", "pannalof"}, {"loadingbar", "currentamount", "speed", "FuelPannal", "fuelchk", "Instance"}},
        {"Setting", {"onSteeringModeClick", "onArrowsModeClick", "onLeftDriveRadioClick", "onRightDriveRadioClick"},
         {"selectedArrows", "UnselectedArrows", "unSelectedSteering", "selectedSteering", "selectedRightDrivePanel",
          "unselectedRightDrivePanel", "selectedLeftDrivePanel", "unselectedLeftDrivePanel"}},
        {"NavmeshManager", {}, {"navmeshAgent", "target"}},
        {"CustomPopulateScript", {}, {"populationGen"}},
        {"sceneSwitchManager", {"turnOnModule", "turnOnModuleFromMode", "ModeSelectionBackButton", "turnOffAllModules", "playButtonClickSound"},
         {"instance", "allModules", "deleteAllPreferences", "buttonClickSound"}},
        {"loading", {"load_screen"}, {"load"}},
    };
    for (const Case& c : cases) {
        const ClassInfo* info = ClassRegistry::find(c.cls);
        // A missing class ends the test here, since info is dereferenced next. Missing members are
        // reported one by one and the loop carries on.
        ASSERT_NE(info, nullptr) << c.cls;
        for (const char* m : c.methods) EXPECT_NE(info->findMethod(m), nullptr) << c.cls << "." << m;
        for (const char* f : c.fields) EXPECT_NE(info->findField(f), nullptr) << c.cls << "." << f;
    }
}

}  // namespace
