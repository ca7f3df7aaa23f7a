// An object in the scene hierarchy: a name, a transform, ordered children, components and an active flag.
// The scene owns nodes and a node owns its components; keep a Ref<Node> to hold one beyond the current call.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <bit>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Component;
class Scene;
class World;

class Node final : public Object {
public:
    ~Node() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    // The registered template this node was instantiated from ("Prefab/Pool/TextDamage"), set on the template's
    // root before its hooks run; empty for nodes built any other way. Pools use it to copy a template again.
    const std::string& TemplatePath() const { return templatePath_; }

    // ---- hierarchy
    // The parent, or null for a top-level object of its scene.
    Node* Parent() const;
    Scene& GetScene() const { return *scene_; }
    World& GetWorld() const;
    size_t ChildCount() const { return children_.size(); }
    Node& Child(size_t index) const { return *children_.at(index); }
    // A new active child, last among its siblings.
    Node& AddChild(std::string name = "Node");
    // Moves the node under another parent (null: top level of its scene). With keepWorldPose the node stays where
    // it is on screen; without, its local position, rotation and scale are kept.
    void SetParent(Node* parent, bool keepWorldPose = true);
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Node& ancestor) const;
    // A descendant by name, or by a path of names joined with "/". Inactive ones included.
    Node* Find(std::string_view path) const;
    // The first descendant (depth first) with the name.
    Node* FindDeep(std::string_view name) const;
    // "Root/Child/Node" from the top level down.
    std::string Path() const;

    // ---- components
    template <class T, class... Args>
    T& Add(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }
    template <class T>
    T* Get() const {
        T* found = nullptr;
        ForEach<T>([&](T& component) {
            if (!component.Alive()) return true;
            found = &component;
            return false;
        });
        return found;
    }
    template <class T>
    T& GetOrAdd() {
        if (T* found = Get<T>()) return *found;
        return Add<T>();
    }
    template <class T>
    void GetAll(std::vector<T*>& out) const {
        ForEach<T>([&](T& component) {
            out.push_back(&component);
            return true;
        });
    }
    // Calls visit(T&) for each component that is a T, in order, leaving out removed ones, until visit returns
    // false. Only the components attached when the call begins are visited.
    template <class T, class Visit>
    void ForEach(Visit&& visit) const {
        const size_t count = components_.size();
        if (count > MaskedComponents || !Alive()) {
            for (size_t i = 0; i < count; ++i)
                if (auto* found = dynamic_cast<T*>(components_[i].get()); found && !Removed(*components_[i]))
                    if (!visit(*found)) return;
            return;
        }
        for (uint64_t mask = MaskOf<T>(); mask != 0; mask &= mask - 1) {
            Component& component = *components_[size_t(std::countr_zero(mask))];
            if (Removed(component)) continue;
            if (!visit(*Cast<T>(component))) return;
        }
    }
    // This node's first, then its descendants' depth first in child order.
    template <class T>
    T* GetInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* found = Get<T>()) return found;
        for (const auto& child : children_)
            if (T* found = child->GetInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <class T>
    void GetAllInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        GetAll<T>(out);
        for (const auto& child : children_)
            child->GetAllInChildren<T>(out, includeInactive);
    }
    // This node's first, then its ancestors' nearest first.
    template <class T>
    T* GetInParent(bool includeInactive = false) const {
        for (const Node* node = this; node; node = node->Parent())
            if (includeInactive || node->ActiveInHierarchy())
                if (T* found = node->Get<T>()) return found;
        return nullptr;
    }
    size_t ComponentCount() const { return components_.size(); }
    Component& ComponentAt(size_t index) const { return *components_.at(index); }

    // ---- activity
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // ---- destruction: marks now, frees at the end of the frame
    void Destroy();
    bool IsDestroying() const { return destroying_; }

    // ---- transform: left-handed, y up; Euler angles in degrees, applied z, then x, then y
    const glm::vec3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& position);
    const glm::quat& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& rotation);
    glm::vec3 LocalEuler() const;
    void SetLocalEuler(const glm::vec3& degrees);
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& scale);
    void SetLocalPose(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);

    const glm::mat4& LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 WorldPosition() const;
    void SetWorldPosition(const glm::vec3& position);
    glm::quat WorldRotation() const;
    void SetWorldRotation(const glm::quat& rotation);
    glm::vec3 LossyScale() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;
    glm::vec3 Forward() const { return TransformDirection({0, 0, 1}); }
    glm::vec3 Up() const { return TransformDirection({0, 1, 0}); }
    glm::vec3 Right() const { return TransformDirection({1, 0, 0}); }
    // Bumped whenever this node's world matrix may have changed (its own pose or an ancestor's).
    uint64_t TransformVersion() const;

    static glm::quat EulerToQuat(const glm::vec3& degrees);
    static glm::vec3 QuatToEuler(const glm::quat& rotation);

private:
    friend class Scene;
    friend class World;
    friend class Component;

    Node(Scene& scene, Node* parent, std::string name);
    void Attach(std::unique_ptr<Component> component);
    // Takes a component out of the list and only then destroys it, so that its destructor no longer finds it.
    void RemoveComponent(const Component& component);

    // Which components are of a type, one bit for each of the first MaskedComponents: a dynamic_cast compares
    // type names under this ABI, so each type is tested once and the answer kept until the list changes.
    static constexpr size_t MaskedComponents = 64;
    struct TypeMaskEntry {
        const std::type_info* Type;
        uint64_t Mask;
    };
    uint64_t TypeMask(const std::type_info& type, bool (*isA)(const Component&)) const;
    uint64_t ComputeMask(bool (*isA)(const Component&)) const;
    // The few types that every frame asks every node about (the UI's walk) keep their masks in fixed slots rather
    // than among the others: such a type says `using HotMaskType = <itself>; static constexpr int HotMaskSlot = N;`,
    // one type a slot (RectTransform 0, Graphic 1, Canvas 2, CanvasGroup 3, RectMask 4). A type that only inherits
    // those names is not one of them.
    static constexpr int HotMaskSlots = 5;
    template <class T>
    uint64_t MaskOf() const {
        if constexpr (requires { requires std::is_same_v<typename T::HotMaskType, T>; }) {
            constexpr int slot = T::HotMaskSlot;
            static_assert(slot >= 0 && slot < HotMaskSlots, "a hot mask slot out of range");
            if (!(hotMasksKnown_ & (1u << slot))) {
                hotMasks_[size_t(slot)] = ComputeMask(IsA<T>);
                hotMasksKnown_ = uint8_t(hotMasksKnown_ | (1u << slot));
            }
            return hotMasks_[size_t(slot)];
        } else {
            return TypeMask(typeid(T), IsA<T>);
        }
    }
    // Inline, as the walks over every node call it for each component they visit.
    template <class C>
    static bool Removed(const C& component) {
        return component.destroyed_;
    }
    template <class T>
    static bool IsA(const Component& component) {
        return dynamic_cast<const T*>(&component) != nullptr;
    }
    template <class T>
    static T* Cast(Component& component) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(&component); // the mask says it is one
        else
            return dynamic_cast<T*>(&component); // an interface beside Component
    }
    void MarkTransformDirty();
    void RefuseOnSceneRoot() const;
    void PropagateActive(bool becameActive);
    void MarkDestroying();
    bool IsSceneRoot() const { return parent_ == nullptr; }
    void MoveTo(Scene& scene);

    std::string name_;
    std::string tag_;
    std::string templatePath_;
    int layer_ = 0;
    Scene* scene_;
    Node* parent_;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::vector<TypeMaskEntry> typeMasks_; // cleared whenever components_ changes
    mutable std::array<uint64_t, HotMaskSlots> hotMasks_{};
    mutable uint8_t hotMasksKnown_ = 0; // a bit for each slot; cleared with typeMasks_
    bool activeSelf_ = true;
    bool destroying_ = false;

    glm::vec3 localPosition_{0};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1};
    mutable glm::mat4 localToWorld_{1};
    mutable bool worldDirty_ = true;
    mutable uint64_t transformVersion_ = 1;
};

} // namespace engine
