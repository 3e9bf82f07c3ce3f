/*
 * Keeps the tree of scene objects. A parent, or the scene for a root, owns its children through
 * unique_ptr, while parent_ and scene_ are plain pointers back. A change of active flag or parent
 * ends in the world's refreshActivation; components enter through attach.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/core/World.h"

namespace cb {

CB_REFLECT(GameObject) { cls.method("SetActive", &GameObject::SetActive); }

GameObject::GameObject(World& world, std::string name) : world_(world), name_(std::move(name)) {}

// Cleared by hand while the object is whole: left to member order, transform_ would go first, and
// the children would outlive the components.
GameObject::~GameObject() {
    children_.clear();
    components_.clear();
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_.refreshActivation(*this);
}

GameObject& GameObject::child(long long i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= children_.size())
        throw ContentError(path() + " has no child " + std::to_string(i) + " (" +
                           std::to_string(children_.size()) + " children)");
    return *children_[static_cast<std::size_t>(i)];
}

// Follows the first child of each name and does not backtrack: with two children "a", only the
// first is searched for "a/b". An empty path gives this object.
GameObject* GameObject::findChild(std::string_view p) const {
    const GameObject* cur = this;
    while (!p.empty()) {
        const auto slash = p.find('/');
        const std::string_view part = p.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        p = slash == std::string_view::npos ? std::string_view{} : p.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

namespace {
// scene_ is private, so setParent passes in a lambda, which has a member's access, to do the
// assignment.
void setSceneRecursive(GameObject& o, Scene* s, void (*assign)(GameObject&, Scene*)) {
    assign(o, s);
    for (std::size_t i = 0; i < o.childCount(); ++i)
        setSceneRecursive(o.child(static_cast<long long>(i)), s, assign);
}
}  // namespace

void GameObject::setParent(GameObject* newParent, bool keepWorldPose) {
    if (newParent == parent_) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) throw ContentError("cannot parent " + path() + " under its own child");
    // Read before the move, since the new parent changes what the local pose means.
    const glm::vec3 pos = transform_.position();
    const glm::quat rot = transform_.rotation();

    auto& from = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [this](auto& c) { return c.get() == this; });
    // Ownership is taken out before the erase; otherwise erasing the entry would destroy this
    // object.
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);

    parent_ = newParent;
    Scene* target = newParent ? newParent->scene_ : scene_;
    (newParent ? newParent->children_ : target->roots_).push_back(std::move(self));
    setSceneRecursive(*this, target, [](GameObject& o, Scene* s) { o.scene_ = s; });
    if (keepWorldPose) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
    }
    world_.refreshActivation(*this);
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

void GameObject::attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref.owner_ = this;
    components_.push_back(std::move(c));
    ref.classInfo().nameLists(ref);
    world_.registerComponent(ref);
    if (activeInHierarchy_) {
        ref.awoken_ = true;
        world_.guard(&ref, "awake", [&] { ref.awake(); });
        // Checked again because awake may have disabled the component, deactivated the object, or
        // toggled the component off and on, in which case onEnable has already run.
        if (ref.enabled_ && activeInHierarchy_ && !ref.live_) {
            ref.live_ = true;
            world_.guard(&ref, "onEnable", [&] { ref.onEnable(); });
        }
    }
}

}  // namespace cb
