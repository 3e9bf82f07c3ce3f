#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace cb {

class Scene;

/// A scene object: name, tag, layer (0-31), its own active flag, parent and children, a
/// transform and components. It is active in the scene when its own flag is on and every
/// parent is active (and its scene is loaded).
class GameObject : public Object {
    CB_CLASS(GameObject, void)
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l < 0 ? 0 : (l > 31 ? 31 : l); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    GameObject* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    /// The child at `i`; a ContentError when there is none.
    GameObject& child(long long i) const;
    /// A descendant by relative path "a/b/c"; null when absent.
    GameObject* findChild(std::string_view path) const;
    /// Moves this object under `parent` (null: a root of its scene), keeping its world pose.
    void setParent(GameObject* parent, bool keepWorldPose = true);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    template <class T, class... A>
    T& addComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = refl::as<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = refl::as<T>(c.get())) out.push_back(t);
        return out;
    }
    /// This object's or the first descendant's component of type T.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (T* t = getComponent<T>()) return t;
        for (auto& ch : children_)
            if (includeInactive || ch->activeSelf())
                if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    World& world() const { return world_; }
    Scene* scene() const { return scene_; }
    bool destroyRequested() const { return destroyRequested_; }

    /// "Root/Child/Leaf".
    std::string path() const;
    std::string describe() const override { return path(); }

    /// Binding-friendly name of setActive.
    void SetActive(bool active) { setActive(active); }

private:
    friend class World;
    friend class Scene;
    void attach(std::unique_ptr<Component> c);

    World& world_;
    Scene* scene_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyRequested_ = false;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_{*this};
};

template <class T>
T* Component::getComponent() const {
    return owner_->getComponent<T>();
}

}  // namespace cb
