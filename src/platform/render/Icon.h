#pragma once
#include <cstdint>

namespace cb {

/// Interface icons drawn in code; one colour each, tinted by the caller.
enum class Icon : std::uint8_t {
    Pause,
    Play,
    Settings,
    Home,
    Back,
    ArrowLeft,
    ArrowRight,
    SteeringWheel,
    Accelerator,
    Brake,
    Horn,
    Headlight,
    IndicatorLeft,
    IndicatorRight,
    Music,
    Coin,
    Lock,
    Star,
    FuelPump,
    Camera,
    Close,
    Check,
    Trophy,
    Bus,
    Video,
    Plus,
    Hand,
    Spinner,
    Radio,
    RadioOff,
    Recover,  // back on the road: a turning arrow
    Count
};

}  // namespace cb
