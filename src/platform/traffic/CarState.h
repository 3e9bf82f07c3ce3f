#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace cb {

/// What the planner knows of one car between steps.
struct CarState {
    int id = -1;
    int lane = -1;
    float s = 0.0f;  // metres along `lane`
    float speed = 0.0f;
    glm::vec2 position{0.0f};
    glm::vec2 heading{0.0f, 1.0f};
    std::vector<int> route;   // lanes chosen to follow `lane`, nearest first
    bool frozen = false;      // held by the game (kinematic): it neither moves nor plans
    float stillTime = 0.0f;   // seconds spent at a standstill
    double requestTime = -1;  // when it asked to enter the junction ahead; -1 when not asking
    int holding = -1;         // the connector it may drive through
};

}  // namespace cb
