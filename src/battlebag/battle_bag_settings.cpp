/*
 * Turns stored settings into values ready for use: ease names into enum values, a skill buff into
 * its border colour, and colours into hex text.
 */
#include "battlebag/battle_bag_settings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/format.h"

namespace marlow {
namespace {

engine::tween::Ease EaseOr(const std::string& name, engine::tween::Ease fallback) {
    engine::tween::Ease ease = fallback;
    // When parsing fails the passed fallback is returned rather than ease, whatever the parser
    // left in it.
    return engine::tween::ParseEase(name.c_str(), ease) ? ease : fallback;
}

} // namespace

engine::tween::Ease BattleBagDragFeelSO::DragFollowEase() const {
    return EaseOr(dragFollowEase, engine::tween::Ease::OutQuad);
}

engine::tween::Ease BattleBagDragFeelSO::DragReturnEase() const {
    return EaseOr(dragReturnEase, engine::tween::Ease::InOutQuad);
}

const BattleBagColors& BattleBagColors::Fallback() {
    static const BattleBagColors fallback;
    return fallback;
}

glm::vec4 BattleBagColors::GetSkillCellBorder(SkillCellBuffType buffType) const {
    switch (buffType) {
    case SkillCellBuffType::Gold:
        return skillGoldBorder;
    case SkillCellBuffType::Attack:
        return skillAttackBorder;
    default:
        return {0, 0, 0, 0};
    }
}

std::string BattleBagColors::ToTmpHex(glm::vec4 color) {
    auto channel = [](float value) {
        // Rounded before clamping: 0.6 becomes 153, written 99, while 1.2 becomes 306 and is cut
        // to 255, which keeps each channel at two digits.
        const long rounded = std::lround(double(value) * 255.0);
        return int(std::clamp(rounded, 0L, 255L));
    };
    return engine::Format("#{0:X2}{1:X2}{2:X2}", channel(color.r), channel(color.g), channel(color.b));
}

} // namespace marlow
