// Ties reward flights to the resource bars. A RewardFlyTarget names the bar a popup wants its icons to land on (for
// some or all resources); a RewardFlyHold records, per resource, the amount just granted and the bar that keeps
// showing the pre-grant number until the first icon of that resource lands. Build the hold in the frame of the
// grant, play the flight with it, and Release it when the popup closes or the flight is abandoned.
#pragma once

#include <map>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/object.h"
#include "items/game_resource_type.h"
#include "items/reward_data.h"

namespace marlow {

class ResourceBar;

class RewardFlyTarget {
public:
    // No types: the bar takes every type.
    explicit RewardFlyTarget(ResourceBar* bar, std::vector<GameResourceType> resourceTypes = {});

    ResourceBar* Bar() const { return bar_.Get(); }
    // The bar, when it exists, is active and enabled, and takes the type.
    ResourceBar* GetBar(GameResourceType type) const;
    // The target's bar, else the home screen's for coins, gems and energy, else the active bar (in any state).
    static ResourceBar* Resolve(const RewardFlyTarget* target, GameResourceType type);

private:
    std::vector<GameResourceType> _resourceTypes;
    engine::Ref<ResourceBar> bar_;
};

class RewardFlyHold {
public:
    // Holds the summed bar amounts of the granted rewards; null when no bar took any.
    static std::shared_ptr<RewardFlyHold> HoldGrantedRewards(std::span<const RewardData> rewards,
                                                             const RewardFlyTarget* target = nullptr);
    // Holds amounts per resource (chests pass before-and-after differences); null when no bar took any.
    static std::shared_ptr<RewardFlyHold> HoldGrantedDeltas(const std::map<GameResourceType, float>* deltas,
                                                            const RewardFlyTarget* target = nullptr);

    ResourceBar* GetBar(GameResourceType type) const;
    // The first icon of the type landed: its bar counts the held amount up over counterDuration seconds. True when
    // the hold had that type (each type counts up once per hold).
    bool Arrive(GameResourceType type, float counterDuration);
    // Lets every amount still held go: the labels snap to the model.
    void Release();

    float HeldAmount(GameResourceType type) const;
    bool Empty() const { return _deltas.empty(); }

private:
    std::map<GameResourceType, float> _deltas;
    std::map<GameResourceType, engine::Ref<ResourceBar>> _bars;
};

} // namespace marlow
