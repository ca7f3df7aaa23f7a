/*
 * Builds a row of counters and hands their labels and icons to the ResourceBar component on that
 * row. Each enabled option adds one pill, in the order energy, coins, gems, shards, and fills the
 * bar's matching references; a disabled option leaves them untouched. Every pill starts at "0",
 * and no real amount is written here.
 */
#include "ui/effects/view/resource_bar_view.h"

#include "engine/scene/node.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "ui/effects/resource_bar.h"
#include "ui/kit/kit.h"

namespace marlow {

namespace {

constexpr float CountdownHeight = 34;

// Carries raw pointers from a pill's construction to the wiring below, where they become engine
// references. Amount has to be set, since it is dereferenced without a test; Icon may be null.
struct Counter {
    engine::ui::Label* Amount = nullptr;
    engine::ui::RectTransform* Icon = nullptr;
};

constexpr float ShardIconSize = 96;
constexpr std::string_view ShardPicture = "items/Shard.svg";

Counter AddCounter(engine::Node& row, std::string_view icon, float width) {
    kit::PillHandle pill = kit::Pill(row, {.width = width, .icon = icon, .text = "0"});
    // The icon's node is looked up by the same name that was given to the pill as its icon. When
    // no such child exists, the counter still works with its label and the bar gets no icon
    // rectangle.
    engine::Node* iconNode = pill.Root->Find(icon);
    return {pill.Amount, iconNode ? &engine::ui::RectTransform::Of(*iconNode) : nullptr};
}

// Shards have no kit icon: their item picture stands where the pill's icon goes.
Counter AddShardCounter(engine::Node& row, float width) {
    kit::PillHandle pill = kit::Pill(row, {.width = width, .icon = "", .text = "0"});
    engine::Node& iconNode = pill.Root->AddChild("shard");
    kit::Left(0).Apply(engine::ui::RectTransform::Of(iconNode), glm::vec2(ShardIconSize));
    auto& image = iconNode.Add<engine::ui::Image>();
    // The picture is requested at the same size as its rectangle, 96 by 96, so both follow
    // ShardIconSize when it changes.
    image.Sprite = kit::Picture(ShardPicture, glm::vec2(ShardIconSize));
    image.PreserveAspect = true;
    image.RaycastTarget = false;
    return {pill.Amount, &engine::ui::RectTransform::Of(iconNode)};
}

} // namespace

ResourceBar& BuildResourceBar(engine::Node& parent, const ResourceBarOptions& options) {
    engine::Node& row = kit::Row(parent, {.at = options.at, .gap = options.gap});
    row.SetName("ResourceBar");
    auto& bar = row.Add<ResourceBar>();
    bar.bindOnEnable = options.bindOnEnable;
    if (options.energy) {
        Counter energy = AddCounter(row, "energy", options.pillWidth);
        bar.energyText = engine::Ref<engine::ui::Label>(*energy.Amount);
        if (energy.Icon) bar.energyIconRect = engine::Ref<engine::ui::RectTransform>(*energy.Icon);
        // The refill countdown hangs under the energy pill, clear of the row's other pills.
        engine::Node& pill = *energy.Amount->GetNode().Parent();
        // A child of the pill and not of the row, so it moves with the pill and takes no slot
        // among the counters. Its offset is minus its own height, so a change to CountdownHeight
        // shifts the label along with its size. It starts empty.
        auto& countdown = kit::Label(pill, "",
                                     {.at = kit::Bottom(-CountdownHeight, 24),
                                      .width = options.pillWidth,
                                      .height = CountdownHeight,
                                      .size = kit::MinTextSize,
                                      .color = kit::Muted,
                                      .heavy = true});
        countdown.GetNode().SetName("Countdown");
        bar.textRecoveryEnergy = engine::Ref<engine::ui::Label>(countdown);
    }
    if (options.coins) {
        Counter coins = AddCounter(row, "coin", options.pillWidth);
        bar.coinText = engine::Ref<engine::ui::Label>(*coins.Amount);
        if (coins.Icon) bar.coinIconRect = engine::Ref<engine::ui::RectTransform>(*coins.Icon);
    }
    if (options.gems) {
        Counter gems = AddCounter(row, "gem", options.pillWidth);
        bar.gemText = engine::Ref<engine::ui::Label>(*gems.Amount);
        if (gems.Icon) bar.gemIconRect = engine::Ref<engine::ui::RectTransform>(*gems.Icon);
    }
    if (options.shards) {
        Counter shards = AddShardCounter(row, options.pillWidth);
        bar.shardText = engine::Ref<engine::ui::Label>(*shards.Amount);
        if (shards.Icon) bar.shardIconRect = engine::Ref<engine::ui::RectTransform>(*shards.Icon);
    }
    // The reference points at the component on the new row, so it is good only for as long as that
    // row exists.
    return bar;
}

} // namespace marlow
