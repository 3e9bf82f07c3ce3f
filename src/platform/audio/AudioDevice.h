#pragma once
#include <functional>
#include <string>

namespace cb {

class Mixer;

/// Where a Mixer's output goes. The frame loop calls update() once a frame with the frame's
/// real time; a device that pulls on its own thread ignores it.
class AudioDevice {
public:
    using Log = std::function<void(const std::string&)>;

    virtual ~AudioDevice() = default;
    /// Starts feeding from `mixer`, which must outlive the device or its close().
    virtual bool open(Mixer& mixer) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual void update(double /*realSeconds*/) {}
};

}  // namespace cb
