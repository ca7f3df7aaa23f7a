/*
 * Keeps a tree of named nodes, each owning its children and components, and ties hooks and
 * transforms to the shape of that tree. A scene's root is a real node without a parent; Parent()
 * hides it and its pose setters refuse it. Attaching a component, switching activity or moving a
 * node leads to World, which runs the hooks at once or queues them during a build. Pose changes
 * only mark the subtree dirty, and LocalToWorld recomputes matrices when asked. Hooks may alter
 * the tree, so the loops that run them go by index and read the flags again.
 */
#include "engine/scene/node.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/scene/component.h"
#include "engine/scene/scene.h"

namespace engine {

Node::Node(Scene& scene, Node* parent, std::string name) : name_(std::move(name)), scene_(&scene), parent_(parent) {}

Node::~Node() {
    MarkDead();
    // Children and components go first, while this node still exists for their destructors.
    children_.clear();
    components_.clear();
}

World& Node::GetWorld() const { return *scene_->world_; }

// Top-level nodes do have a parent, the scene's root, but callers see null there. Code that must
// include the root, such as ActiveInHierarchy, follows parent_ instead.
Node* Node::Parent() const { return parent_ && !parent_->IsSceneRoot() ? parent_ : nullptr; }

Node& Node::AddChild(std::string name) {
    auto child = std::unique_ptr<Node>(new Node(*scene_, this, std::move(name)));
    Node& added = *child;
    children_.push_back(std::move(child));
    return added;
}

bool Node::IsChildOf(const Node& ancestor) const {
    for (const Node* node = parent_; node; node = node->parent_)
        if (node == &ancestor) return true;
    return false;
}

// Each node stores its own scene pointer, and GetWorld goes through it, so the whole subtree has
// to be switched together.
void Node::MoveTo(Scene& scene) {
    scene_ = &scene;
    for (auto& child : children_)
        child->MoveTo(scene);
}

void Node::SetParent(Node* parent, bool keepWorldPose) {
    RefuseOnSceneRoot();
    Node* target = parent ? parent : &scene_->Root();
    if (target == this || target->IsChildOf(*this)) throw std::logic_error("a node cannot be moved under itself");
    if (target == parent_) return;
    // Both values depend on the old ancestors, so they are taken before the node is unlinked.
    bool wasActive = ActiveInHierarchy();
    glm::mat4 world = LocalToWorld();

    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
    // Ownership is moved out first; erasing the slot while it still held the node would delete it.
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    parent_ = target;
    target->children_.push_back(std::move(self));
    if (target->scene_ != scene_) MoveTo(*target->scene_);

    if (keepWorldPose) {
        // World is parent * local, so the new local pose is inverse(parent) * world: a node at x =
        // 12 put under an unrotated, unscaled parent at x = 10 gets local x = 2.
        glm::mat4 local = target->WorldToLocal() * world;
        glm::vec3 scale, translation, skew;
        glm::vec4 perspective;
        glm::quat rotation;
        // Decomposition fails on a singular matrix, for instance with a zero scale, and the old
        // local pose then stays. Skew has no field to go in and is dropped.
        if (glm::decompose(local, scale, rotation, translation, skew, perspective)) {
            localPosition_ = translation;
            localRotation_ = glm::normalize(rotation);
            localScale_ = scale;
        }
    }
    MarkTransformDirty();
    for (size_t i = 0; i < components_.size(); ++i)
        if (!Removed(*components_[i])) components_[i]->OnParentChanged();
    bool isActive = ActiveInHierarchy();
    if (wasActive != isActive) PropagateActive(isActive);
}

size_t Node::SiblingIndex() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return i;
    return 0;
}

void Node::SetSiblingIndex(size_t index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    size_t from = SiblingIndex();
    // The index is the final position, clamped to the end. With A B C D, moving A to 2 first
    // leaves B C D, then inserts at 2 to give B C A D.
    index = std::min(index, siblings.size() - 1);
    if (from == index) return;
    auto self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

void Node::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->children_.size() - 1);
}

// Matches one name per level among direct children, so a lone name does not search deeper as
// FindDeep does. The first child with a matching name is taken without backtracking: if two are
// called A and only the second has a B, "A/B" gives null. Empty parts are skipped, so "/A//B"
// equals "A/B".
Node* Node::Find(std::string_view path) const {
    const Node* node = this;
    while (!path.empty() && node) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Node* next = nullptr;
        for (const auto& child : node->children_)
            if (child->name_ == part) {
                next = child.get();
                break;
            }
        node = next;
    }
    // An empty path, or one made only of slashes, does not leave this node and counts as not
    // found.
    return const_cast<Node*>(node == this ? nullptr : node);
}

Node* Node::FindDeep(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->name_ == name) return child.get();
        if (Node* found = child->FindDeep(name)) return found;
    }
    return nullptr;
}

std::string Node::Path() const {
    if (IsSceneRoot()) return "";
    std::string parent = parent_ && !parent_->IsSceneRoot() ? parent_->Path() + "/" : "";
    return parent + name_;
}

void Node::Attach(std::unique_ptr<Component> component) {
    Component& added = *component;
    added.node_ = this;
    components_.push_back(std::move(component));
    typeMasks_.clear();
    hotMasksKnown_ = 0;
    World& world = GetWorld();
    // During a build the hooks wait until the whole tree is wired. On an inactive node nothing
    // runs now; PropagateActive awakens the component when the node becomes active.
    if (world.Building())
        world.QueueHooks(added);
    else if (ActiveInHierarchy() && !destroying_) {
        world.Awaken(added);
        // Awake may have disabled or destroyed the component, so its state is read after it.
        if (added.enabled_ && added.Alive() && !added.destroying_) world.Enable(added);
    }
}

void Node::RemoveComponent(const Component& component) {
    const auto at = std::find_if(components_.begin(), components_.end(),
                                 [&](const auto& owned) { return owned.get() == &component; });
    if (at == components_.end()) return;
    std::unique_ptr<Component> removed = std::move(*at);
    components_.erase(at);
    // The masks go by position, and erasing shifts the later components down: the one at 3 is now
    // at 2.
    typeMasks_.clear();
    hotMasksKnown_ = 0;
}

uint64_t Node::TypeMask(const std::type_info& type, bool (*isA)(const Component&)) const {
    for (const TypeMaskEntry& entry : typeMasks_)
        if (entry.Type == &type) return entry.Mask;
    const uint64_t mask = ComputeMask(isA);
    typeMasks_.push_back({&type, mask});
    return mask;
}

// Bit i stands for components_[i]: matches at positions 0 and 2 give binary 101, or 5. The shift
// needs i below 64, which holds because ForEach tests longer lists without masks.
uint64_t Node::ComputeMask(bool (*isA)(const Component&)) const {
    uint64_t mask = 0;
    for (size_t i = 0; i < components_.size(); ++i)
        if (isA(*components_[i])) mask |= uint64_t(1) << i;
    return mask;
}

bool Node::ActiveInHierarchy() const {
    for (const Node* node = this; node; node = node->parent_)
        if (!node->activeSelf_) return false;
    return true;
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Under an inactive parent only the flag changes; the hooks run later, when the parent's own
    // activation reaches this node.
    bool parentActive = !parent_ || parent_->ActiveInHierarchy();
    activeSelf_ = active;
    if (parentActive) PropagateActive(active);
}

// Runs the hooks of everything below that just changed activity: awake and enable going on, disable going off.
void Node::PropagateActive(bool becameActive) {
    World& world = GetWorld();
    if (becameActive) {
        if (world.Building()) {
            for (auto& component : components_)
                world.QueueHooks(*component);
        } else {
            for (size_t i = 0; i < components_.size(); ++i) {
                Component& component = *components_[i];
                // A hook of an earlier component may have turned this node off, which ends the
                // awakening of the rest.
                if (component.destroyed_ || !activeSelf_) continue;
                world.Awaken(component);
                if (component.enabled_ && ActiveInHierarchy() && !component.destroying_) world.Enable(component);
            }
        }
        for (size_t i = 0; i < children_.size(); ++i)
            if (children_[i]->activeSelf_ && ActiveInHierarchy()) children_[i]->PropagateActive(true);
    } else {
        for (size_t i = 0; i < components_.size(); ++i) {
            Component& component = *components_[i];
            // Routines are stopped even for a disabled component, for which Disable does nothing.
            world.routines_.StopAll(component);
            world.Disable(component);
        }
        for (size_t i = 0; i < children_.size(); ++i)
            if (children_[i]->activeSelf_) children_[i]->PropagateActive(false);
    }
}

void Node::Destroy() {
    if (destroying_ || IsSceneRoot()) return;
    MarkDestroying();
    GetWorld().QueueDestroy(*this);
}

void Node::MarkDestroying() {
    destroying_ = true;
    for (auto& child : children_)
        child->MarkDestroying();
}

// ---- transform

void Node::RefuseOnSceneRoot() const {
    if (IsSceneRoot()) throw std::logic_error("a scene root cannot be moved");
}

// Does not stop at nodes that are already dirty, because their version must still grow for anyone
// comparing TransformVersion.
void Node::MarkTransformDirty() {
    worldDirty_ = true;
    ++transformVersion_;
    for (auto& child : children_)
        child->MarkTransformDirty();
}

void Node::SetLocalPosition(const glm::vec3& position) {
    RefuseOnSceneRoot();
    localPosition_ = position;
    MarkTransformDirty();
}

void Node::SetLocalRotation(const glm::quat& rotation) {
    RefuseOnSceneRoot();
    localRotation_ = rotation;
    MarkTransformDirty();
}

void Node::SetLocalScale(const glm::vec3& scale) {
    RefuseOnSceneRoot();
    localScale_ = scale;
    MarkTransformDirty();
}

void Node::SetLocalPose(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    RefuseOnSceneRoot();
    localPosition_ = position;
    localRotation_ = rotation;
    localScale_ = scale;
    MarkTransformDirty();
}

glm::vec3 Node::LocalEuler() const { return QuatToEuler(localRotation_); }
void Node::SetLocalEuler(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

glm::quat Node::EulerToQuat(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // z first, then x, then y.
    return qy * qx * qz;
}

// Reads x from m[2][1], which is -sin x (glm indexes the column first), then y and z from entries
// that share the factor cos x. Angles outside the range of asin come back in another form: (120,
// 0, 0) returns as about (60, 180, 180).
glm::vec3 Node::QuatToEuler(const glm::quat& q) {
    // Inverse of EulerToQuat: R = Ry * Rx * Rz.
    glm::mat3 m = glm::mat3_cast(q);
    float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Beyond about 89.2 degrees of x, cos x is near zero and y and z turn about nearly the same
    // axis, so z is fixed at 0 and y carries the whole turn.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    glm::vec3 degrees = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i)
        if (degrees[i] < 0) degrees[i] += 360.0f;
    return degrees;
}

// A clean node returns its cache without looking at its ancestors. That works because
// MarkTransformDirty reaches all descendants, so a changed node has no clean ones below it. A
// dirty node brings its ancestors up to date by recursion.
const glm::mat4& Node::LocalToWorld() const {
    if (worldDirty_) {
        // Translate * rotate * scale, written straight into the columns rather than multiplied out.
        const glm::mat3 rotation = glm::mat3_cast(localRotation_);
        const glm::mat4 local(glm::vec4(rotation[0] * localScale_.x, 0), glm::vec4(rotation[1] * localScale_.y, 0),
                              glm::vec4(rotation[2] * localScale_.z, 0), glm::vec4(localPosition_, 1));
        // The scene's root stays at the origin (it cannot be moved), so top-level objects skip a multiplication.
        localToWorld_ = parent_ && !parent_->IsSceneRoot() ? parent_->LocalToWorld() * local : local;
        worldDirty_ = false;
    }
    return localToWorld_;
}

glm::mat4 Node::WorldToLocal() const { return glm::inverse(LocalToWorld()); }
glm::vec3 Node::WorldPosition() const { return glm::vec3(LocalToWorld()[3]); }

void Node::SetWorldPosition(const glm::vec3& position) {
    SetLocalPosition(parent_ ? glm::vec3(parent_->WorldToLocal() * glm::vec4(position, 1)) : position);
}

glm::quat Node::WorldRotation() const { return parent_ ? parent_->WorldRotation() * localRotation_ : localRotation_; }

void Node::SetWorldRotation(const glm::quat& rotation) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->WorldRotation()) * rotation : rotation);
}

// Multiplies per axis and ignores rotations in between: below a parent scaled (2, 1, 1), an
// unscaled node turned 90 degrees about z still reports (2, 1, 1).
glm::vec3 Node::LossyScale() const { return parent_ ? parent_->LossyScale() * localScale_ : localScale_; }
glm::vec3 Node::TransformPoint(const glm::vec3& local) const { return glm::vec3(LocalToWorld() * glm::vec4(local, 1)); }
glm::vec3 Node::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1));
}
glm::vec3 Node::TransformDirection(const glm::vec3& local) const { return WorldRotation() * local; }
uint64_t Node::TransformVersion() const { return transformVersion_; }

} // namespace engine
