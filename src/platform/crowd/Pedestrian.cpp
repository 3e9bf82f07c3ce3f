/*
 * Lets reflection read a walker's state and loop through its getters.
 */
#include "platform/crowd/Pedestrian.h"

namespace cb {

CB_REFLECT(Pedestrian) {
    cls.property("waiting", &Pedestrian::waiting);
    cls.property("crossing", &Pedestrian::crossing);
    cls.property("path", &Pedestrian::path);
}

}  // namespace cb
