#pragma once
#include "platform/android/AndroidJavaObject.h"

namespace cb {

/// A Java class through the bridge: its static fields and methods, no instance.
class AndroidJavaClass : public AndroidJavaObject {
public:
    AndroidJavaClass(JavaBridge& bridge, const std::string& className);
};

}  // namespace cb
