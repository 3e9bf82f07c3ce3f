/*
 * Builds an Android send intent through the Java bridge and hands it, wrapped in a chooser, to the
 * player's current activity, which starts it.
 */
#include "menus/ShareSheet.h"

#include "platform/android/AndroidJavaClass.h"
#include "platform/core/World.h"
#include "platform/os/LinkSettings.h"

namespace cb {

void ShareSheet::shareGameLink(World& world) {
    JavaBridge& bridge = JavaBridge::of(world);
    AndroidJavaClass intentClass(bridge, "android.content.Intent");
    AndroidJavaClass playerClass(bridge, JavaBridge::playerClass);
    AndroidJavaObject intentObject(bridge, "android.content.Intent");
    // The action and extra names are read from Intent's own constants, so no copy of their values
    // is kept here.
    intentObject.Call("setAction", intentClass.GetStatic<std::string>("ACTION_SEND"));
    intentObject.Call<AndroidJavaObject>("putExtra",
                                         intentClass.GetStatic<std::string>("EXTRA_TEXT"),
                                         LinkSettings::of(world).storePage);
    // Android matches this type against the apps that accept plain text.
    intentObject.Call<AndroidJavaObject>("setType", "text/plain");
    AndroidJavaObject currentActivity = playerClass.GetStatic<AndroidJavaObject>("currentActivity");
    AndroidJavaObject chooser =
        intentClass.CallStatic<AndroidJavaObject>("createChooser", intentObject, "Share");
    currentActivity.Call("startActivity", chooser);
}

}  // namespace cb
