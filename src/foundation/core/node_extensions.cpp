/*
 * Works on a scene node together with its subtree or its ancestors. The child operations pass
 * straight to TransformExtensions, while layers, particle duration and paths are worked out here.
 * Path gathers names upwards and writes them downwards, and PathFull builds on it.
 */
#include "foundation/core/node_extensions.h"

#include <vector>

#include "engine/render/particle_system.h"
#include "foundation/core/transform_extensions.h"

namespace marlow {

void DestroyChildren(engine::Node& object) { TransformExtensions::DestroyChildren(object); }
void DestroyChildrenImmediate(engine::Node& object) { TransformExtensions::DestroyChildrenImmediate(object); }
void EnableChildren(engine::Node& object) { TransformExtensions::EnableChildren(object); }
void DisableChildren(engine::Node& object) { TransformExtensions::DisableChildren(object); }
void ResetTransformation(engine::Node& object) { TransformExtensions::Reset(object); }
engine::Node* FindChildByTag(engine::Node& object, std::string_view tag) {
    return TransformExtensions::FindChildByTag(object, tag);
}

void SetLayersRecursively(engine::Node& object, int layer) {
    object.SetLayer(layer);
    TransformExtensions::ForEveryChild(object, [layer](engine::Node& child) { SetLayersRecursively(child, layer); });
}

float GetParticleDuration(const engine::Node& object) {
    const engine::ParticleSystem* particles = object.GetInChildren<engine::ParticleSystem>();
    return particles ? particles->Settings().Duration : 0;
}

std::string Path(const engine::Node& object) {
    std::vector<const engine::Node*> chain;
    // The chain runs from the node up to its root; an inactive node is skipped, but the climb goes
    // on past it.
    for (const engine::Node* node = &object; node; node = node->Parent())
        if (node->ActiveSelf()) chain.push_back(node);
    std::string path = "/";
    // Read backwards, the chain C, B, A gives "/A/B/C"; an empty chain leaves just "/".
    for (size_t i = chain.size(); i-- > 0;) {
        path += chain[i]->Name();
        if (i > 0) path += "/";
    }
    return path;
}

std::string PathFull(const engine::Node& object) { return Path(object) + "/" + object.Name(); }

} // namespace marlow
