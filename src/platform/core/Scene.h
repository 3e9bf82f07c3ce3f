#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/RenderSettings.h"

namespace cb {

/// The objects of one loaded scene. A scene is built by its builder, then loaded: only then
/// do its objects become active in the scene and get their first hooks.
class Scene {
public:
    Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}
    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }
    bool loaded() const { return loaded_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    GameObject* findRoot(std::string_view name) const;
    /// The look the scene starts with; copied to the world when the scene is loaded.
    RenderSettings renderSettings;

private:
    friend class World;
    friend class GameObject;
    int buildIndex_;
    std::string name_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

/// Builds a scene's objects in code.
using SceneBuilder = std::function<void(World&, Scene&)>;

/// A scene load that finishes over later frames.
struct AsyncLoadState {
    int buildIndex = -1;
    float progress = 0;
    bool isDone = false;
};
using AsyncLoad = std::shared_ptr<AsyncLoadState>;

}  // namespace cb
