#pragma once
#include <string>

#include "platform/core/ContentError.h"
#include "platform/core/GameObject.h"

namespace cb {

/// The component of type T on `o`; a scene that lacks it is a content error naming the
/// object, never a null dereference.
template <class T>
T& required(GameObject& o, const char* what) {
    T* c = o.getComponent<T>();
    if (!c) throw ContentError(o.path() + " has no " + what);
    return *c;
}

}  // namespace cb
