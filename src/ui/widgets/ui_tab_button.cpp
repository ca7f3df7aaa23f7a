/*
 * Drives one tab's look from two flags, _isSelected and _isUnLock. Awake records the icon's
 * picture and resting position, so SetLocked must come after it: an earlier unlock would put the
 * still empty _iconSprite on the icon. OnSelected and OnDeselected set their flag, choose the
 * icon's picture, start the tweens and swap the frame, and the end of the scale tween chooses the
 * picture once more. The label's text follows LanguageChanged while the tab is enabled.
 */
#include "ui/widgets/ui_tab_button.h"

#include <algorithm>
#include <cctype>

#include "engine/anim/tween.h"
#include "engine/json/record.h"
#include "engine/render/atlas.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/localization/localization_manager.h"
#include "ui/widgets/noti_icon_view.h"

namespace marlow {
namespace {

std::string LowerCase(std::string text) {
    // A plain char can be negative, which tolower does not accept apart from EOF, hence the step
    // through unsigned char.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A rect's size as a tween, bound to the rect so that it stops when the rect goes.
engine::tween::Tween SizeTo(engine::ui::RectTransform& rect, glm::vec2 size, float seconds) {
    // The lambdas hold a Ref and test it, so a call after the rect has gone touches nothing.
    engine::Ref<engine::ui::RectTransform> target(rect);
    return engine::tween::To([target] { return target ? target->SizeDelta() : glm::vec2(0); },
                             [target](glm::vec2 value) {
                                 if (target) target->SetSizeDelta(value);
                             },
                             size, seconds)
        .SetLink(rect);
}

} // namespace

engine::ui::Button* UITabButton::Button() const { return button.Get(); }

void UITabButton::Awake() {
    if (!button) {
        if (auto* own = GetNode().Get<engine::ui::Button>()) button = engine::Ref<engine::ui::Button>(*own);
    }
    if (!rectTransform)
        rectTransform = engine::Ref<engine::ui::RectTransform>(engine::ui::RectTransform::Of(GetNode()));
    if (auto* image = icon.Get()) {
        _defaultIconPos = engine::ui::RectTransform::Of(image->GetNode()).AnchoredPosition();
        _selectedIconPos = _defaultIconPos + glm::vec2(0, selectedIconYOffset);
        _iconSprite = image->Sprite;
    }
    _labelKey = "main_tab_" + LowerCase(engine::EnumName(tabType));
}

void UITabButton::OnEnable() {
    LocalizationManager::Instance().LanguageChanged.Add(*this, &UITabButton::OnLanguageChanged);
    ApplyLabel();
}

void UITabButton::OnDisable() {
    LocalizationManager::Instance().LanguageChanged.Remove(*this, &UITabButton::OnLanguageChanged);
}

void UITabButton::OnLanguageChanged(std::string) { ApplyLabel(); }

void UITabButton::ApplyLabel() {
    std::string text;
    // A key without a translation leaves the label's present text.
    if (label && LocalizationManager::Instance().TryGet(_labelKey, text)) label->SetText(std::move(text));
}

void UITabButton::SetLocked(bool isUnLock) {
    _isUnLock = isUnLock;
    // Must come before ShowIconPicture, which redraws whichever picture the image holds.
    if (auto* image = icon.Get()) image->Sprite = isUnLock ? _iconSprite : lockedSprite;
    ShowIconPicture();
    // Unlocking does not bring the badge back, and a request made while locked is not stored:
    // SetNotiIcon has to be called again.
    if (!isUnLock) NotiIconView::SetVisible(notiIcon.Get(), false);
    RefreshBackgroundSprite();
}

void UITabButton::SetNotiIcon(bool isShow) { NotiIconView::SetVisible(notiIcon.Get(), isShow && _isUnLock); }

void UITabButton::RefreshBackgroundSprite() {
    auto* image = background.Get();
    if (!image) return;
    // A locked tab without a locked frame keeps the frame it has.
    if (_isUnLock)
        image->Sprite = _isSelected ? selectedSprite : unSelectedSprite;
    else if (lockedFrameSprite)
        image->Sprite = lockedFrameSprite;
}

void UITabButton::ShowIconPicture(bool tweening) {
    auto* image = icon.Get();
    // A picture that the store did not place keeps the size it has.
    if (!image || !image->Sprite.Key) return;
    float size = _isSelected ? selectedIconSize * _iconScaleSelected : normalIconSize;
    if (tweening) {
        const engine::Node& node = image->GetNode();
        const glm::vec2 shown = engine::ui::RectTransform::Of(image->GetNode()).Size() *
                                glm::vec2(node.LocalScale().x, node.LocalScale().y);
        // Deselecting at the default sizes: the icon still shows at 180 * 1.15 = 207, above its
        // target of 130, so the picture is drawn at 207 until the tween's end asks for 130.
        size = std::max(size, std::max(shown.x, shown.y));
    }
    image->Sprite = engine::render::PictureStore::Main().Get(image->Sprite.Key->Path, glm::vec2(size));
}

void UITabButton::OnSelected() {
    // Set first, because ShowIconPicture and RefreshBackgroundSprite both read it.
    _isSelected = true;
    ShowIconPicture(true);
    AnimateTo(selectedIconSize, _selectedIconPos, _iconScaleSelected, {selectedWidth, selectedHeight});
    if (label) label->GetNode().SetActive(true);
    RefreshBackgroundSprite();
}

void UITabButton::OnDeselected() {
    _isSelected = false;
    ShowIconPicture(true);
    AnimateTo(normalIconSize, _defaultIconPos, 1, {normalWidth, normalHeight});
    if (label) label->GetNode().SetActive(false);
    RefreshBackgroundSprite();
}

void UITabButton::AnimateTo(float iconSize, glm::vec2 iconPosition, float iconScale, glm::vec2 tabSize) {
    if (auto* image = icon.Get()) {
        auto& iconRect = engine::ui::RectTransform::Of(image->GetNode());
        SizeTo(iconRect, glm::vec2(iconSize), SelectSeconds);
        engine::tween::MoveAnchored(iconRect, iconPosition, SelectSeconds);
        // The tween may complete after the tab has gone, so the callback holds a Ref. It reads
        // _isSelected at that moment, not as it was when the tween began.
        engine::Ref<UITabButton> self(*this);
        engine::tween::Scale(image->GetNode(), iconScale, SelectSeconds).OnComplete([self] {
            if (self) self->ShowIconPicture(false);
        });
    }
    if (auto* rect = rectTransform.Get()) SizeTo(*rect, tabSize, SelectSeconds);
}

} // namespace marlow
