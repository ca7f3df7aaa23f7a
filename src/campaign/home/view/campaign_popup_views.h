// Templates of the campaign's announcement popups: a new weapon at run start, a completed chapter, a newly opened
// chapter, and the panel they share with the feature unlock popup.
#pragma once

#include <string_view>

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Label;
} // namespace engine::ui

namespace marlow {

void RegisterCampaignPopupViews();

namespace campaign_popup_views {
// A dialog whose frame scales in, over a dim; in it a stack of a header and a well of cells, and a close button.
struct UnlockPanel {
    engine::Node* Frame = nullptr;
    engine::Node* Stack = nullptr;
    engine::Node* Header = nullptr;
    engine::Node* Container = nullptr;
    engine::Node* Holder = nullptr;
    engine::ui::Label* Caption = nullptr;
    engine::ui::Button* Close = nullptr;
    engine::ui::Label* CloseLabel = nullptr;
};
UnlockPanel BuildUnlockPanel(engine::Node& root, std::string_view titleKey, std::string_view captionKey,
                             std::string_view closeKey, float headerHeight);
} // namespace campaign_popup_views

} // namespace marlow
