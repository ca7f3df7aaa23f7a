// One pool: copies of one template, parked inactive under a holder when returned and handed out again, the last
// returned first, so that short-lived objects are reused instead of built and destroyed.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/node.h"

namespace marlow {

// The rotation that every spawn without one passes: the copy keeps the template's own rotation.
inline constexpr glm::quat NoRotation{0, 0, 0, 0};

class Pool {
public:
    enum class PoolEvent { Spawn = 0, Despawn = 1, Create = 2 };

    Pool(std::string templatePath, int initialPoolsize);

    // The template path: what this pool copies, and its key in the manager.
    const std::string& Prefab() const { return prefab_; }
    // The holder under which parked copies wait.
    engine::Node* Transform() const { return transform_.Get(); }
    void SetTransform(engine::Node* holder) { transform_ = engine::Ref<engine::Node>(holder); }

    // Makes the initial copies, parked; they keep the template's own name.
    void InitPool();
    // Makes parked copies until the pool holds totalCount (destroyed parked copies still count).
    void Prewarm(int totalCount);
    // Hands out a parked copy or a new one. The zero rotation keeps the copy's rotation and the zero scale its
    // scale. Null when the template cannot be built.
    engine::Node* Spawn(glm::vec3 position, glm::quat rotation = NoRotation, glm::vec3 scale = glm::vec3(0),
                        engine::Node* parent = nullptr, bool useLocalPosition = false, bool useLocalRotation = false,
                        bool isActive = true);
    // Parks a copy that this pool handed out; destroys anything else.
    void Kill(engine::Node* obj);
    // Destroys the parked copies beyond the most that were out at once (or asked for by a prewarm) since the last
    // trim, the preloaded ones always kept, and starts that count afresh: a pool holds what its latest use needed,
    // not the most that any use ever needed (a run's rooms, whose kinds and numbers change with every building).
    void Trim();
    bool IsResponsibleForObject(const engine::Node* obj) const;

    // Tells the components of the copy and of its active descendants, in hierarchy order; an inactive copy hears
    // nothing.
    static void RaiseEvent(engine::Node& copy, PoolEvent event);

private:
    engine::Node* MakeCopy(bool named);
    void Park(engine::Node& copy);
    void DropDestroyedActive();

    std::string prefab_;
    int initialPoolsize_;
    std::vector<engine::Ref<engine::Node>> pooledInstances; // a stack: the back is handed out first
    std::vector<engine::Ref<engine::Node>> activeInstances; // in hand-out order
    engine::Ref<engine::Node> transform_;
    int count_ = 0;         // the naming counter of copies made after set-up
    size_t mostNeeded_ = 0; // copies out at once or prewarmed, the most since the last trim
    // The template's own root pose, read from the first copy as it was built.
    bool poseKnown_ = false;
    glm::vec3 templateScale_{1};
    glm::quat templateRotation_{1, 0, 0, 0};
};

} // namespace marlow
