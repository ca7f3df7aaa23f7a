// The profile editor: a name field, the chosen avatar large, and a grid of every avatar to pick from. Nothing is
// kept until Save, which takes the name first and the avatar only when the name was accepted.
#pragma once

#include <functional>
#include <vector>

#include <string>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "foundation/core/observable.h"
#include "ui/hud/base_hud.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Image;
class Label;
class TextInput;
} // namespace engine::ui

namespace marlow {

// One avatar to pick.
class UI_UserProfileAvatarCell : public engine::Component {
public:
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::ui::Image> avatarImage;
    engine::Ref<engine::ui::Image> selectedFrame;

    void Setup(int avatarIndex, const std::string& avatar, bool selected, std::function<void(int)> onSelected);
    void SetSelected(bool selected);
    int AvatarIndex() const { return _avatarIndex; }

    static void Build(engine::Node& root);

protected:
    void Awake() override;

private:
    void OnClicked();
    int _avatarIndex = 0;
    std::function<void(int)> _onSelected;
};

class PopupEditUserProfile : public BaseHUD {
public:
    static constexpr const char* HudName = "PopupEditUserProfile";
    // Shown under the name when it is refused; written the same in every language.
    static constexpr const char* InvalidNameMessage = "Name must be 3-16 letters, numbers, or underscore.";

    engine::Ref<engine::ui::TextInput> nameInput;
    engine::Ref<engine::ui::Label> errorText;
    engine::Ref<engine::ui::Image> previewAvatar;
    engine::Ref<engine::Node> avatarGrid;
    // Builds one avatar cell under the grid.
    void (*avatarCellTemplate)(engine::Node&) = nullptr;
    engine::Ref<engine::ui::Button> saveButton;
    engine::Ref<engine::ui::Button> cancelButton;
    // Further buttons that cancel (the dialog's corner close).
    std::vector<engine::Ref<engine::ui::Button>> cancelButtons;

    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    void SetOnSaved(std::function<void()> onSaved) { _onSaved = std::move(onSaved); }

    void OnAvatarSelected(int avatarIndex);
    void OnSaveClicked();
    int SelectedAvatarIndex() const { return _selectedAvatarIndex; }
    const std::vector<engine::Ref<UI_UserProfileAvatarCell>>& AvatarCells() const { return _avatarCells; }

protected:
    void Awake() override;

private:
    void RefreshPreview();
    void RebuildGrid();

    std::vector<engine::Ref<UI_UserProfileAvatarCell>> _avatarCells;
    int _selectedAvatarIndex = 0;
    std::function<void()> _onSaved;
};

// The home screen's profile bar: the player's avatar and name, and a button that opens the editor.
class UI_UserProfileBar : public engine::Component, public IObserver {
public:
    engine::Ref<engine::ui::Image> avatarImage;
    engine::Ref<engine::ui::Label> nameText;
    engine::Ref<engine::ui::Button> editButton;

    void Refresh();
    void OnObjectChanged(Observable& observable) override;

    static void Build(engine::Node& root);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

// Registers the editor's template.
void RegisterUserProfileViews();

} // namespace marlow
