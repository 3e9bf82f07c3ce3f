/*
 * Wraps a class name with an empty object id and tells the bridge of its use.
 */
#include "platform/android/AndroidJavaClass.h"

namespace cb {

AndroidJavaClass::AndroidJavaClass(JavaBridge& bridge, const std::string& className)
    : AndroidJavaObject(Existing{}, bridge, className, {}) {
    bridge.useClass(className);
}

}  // namespace cb
