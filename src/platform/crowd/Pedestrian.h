#pragma once
#include "platform/core/Component.h"

namespace cb {

/// A walker of the crowd system; shows what it is doing. The system moves it.
class Pedestrian : public Component {
    CB_CLASS(Pedestrian, Component)
public:
    enum class Activity { Walking, Waiting, Crossing };
    Activity activity() const { return activity_; }
    bool waiting() const { return activity_ == Activity::Waiting; }
    bool crossing() const { return activity_ == Activity::Crossing; }
    /// The pavement loop it walks (or is heading for while crossing).
    int path() const { return path_; }

    // The crowd system's side.
    void report(Activity a, int path) { activity_ = a, path_ = path; }

private:
    Activity activity_ = Activity::Walking;
    int path_ = -1;
};

}  // namespace cb
