#include "foundation/startup/popup_app_update.h"

#include "engine/core/log.h"
#include "engine/input/event_system.h"
#include "engine/render/camera_component.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/startup/app_version_checker.h"
#include "platform/links.h"
#include "ui/kit/kit.h"

namespace marlow {
namespace {

// Owns an event system for a world that has none (the app makes its own), so that the popup's button takes taps.
class EventSystemHost : public engine::Component {
protected:
    void Awake() override {
        events_ = std::make_unique<engine::input::EventSystem>();
        events_->AddRaycaster([](glm::vec2 screen, std::vector<engine::input::RaycastHit>& hits) {
            engine::ui::UiSystem::Raycast(screen, hits);
        });
        events_->Attach(GetWorld());
    }
    void OnDestroy() override { events_.reset(); }

private:
    std::unique_ptr<engine::input::EventSystem> events_;
};

void EnsureEventSystem() {
    if (engine::input::EventSystem::Current()) return;
    // It outlives the scene, as the popup's own scene may be replaced under it.
    engine::World::Require().PersistentScene().CreateNode("EventSystem").Add<EventSystemHost>();
}

} // namespace

PopupAppUpdate* PopupAppUpdate::Show(std::string_view templatePath) {
    if (templatePath.empty()) {
        engine::Log::Error("PopupAppUpdate | prefab is not assigned on StartGameBehaviour");
        return nullptr;
    }
    // The loader scene comes before the game manager loads the texts; the popup needs them already.
    if (LocalizationManager::Instance().Languages().empty())
        LocalizationManager::Instance().Load("Localization/Localization", "Localization/LocalizationSettings");
    EnsureEventSystem();
    engine::Node* node = engine::World::Require().Instantiate(std::string(templatePath));
    return node ? node->Get<PopupAppUpdate>() : nullptr;
}

void PopupAppUpdate::Awake() {
    if (engine::Camera::All().empty()) {
        // Something must clear the screen behind the popup.
        engine::Node& holder = GetNode().AddChild("PopupAppUpdateCamera");
        auto& camera = holder.Add<engine::Camera>();
        camera.SetClearFlags(engine::CameraClear::Color);
        camera.SetBackgroundColor({0, 0, 0, 1});
        camera.SetCullingMask(0);
        camera.SetDepth(-100);
    }
    if (_btnUpdate) _btnUpdate->OnClick.Add(*this, &PopupAppUpdate::OnClickUpdate);
}

void PopupAppUpdate::OnClickUpdate() {
    const std::string url = AppVersionChecker::GetStoreUrl();
    if (url.empty()) {
        engine::Log::Warning("PopupAppUpdate | store_url is empty, set it in app_update_config on Remote Config");
        return;
    }
    platform::Links::Open(url);
}

void RegisterPopupAppUpdate() {
    if (engine::World::HasTemplate(PopupAppUpdate::TemplatePath)) return;
    engine::World::RegisterTemplate(PopupAppUpdate::TemplatePath, [](engine::Node& root) {
        root.SetName("PopupAppUpdate");
        auto& popup = root.Add<PopupAppUpdate>();
        // A screen overlay of its own, above everything else of the loader scene.
        root.Add<engine::ui::Canvas>().SetSortOrder(PopupAppUpdate::CanvasSortingOrder);
        auto& rootScaler = root.Add<engine::ui::CanvasScaler>();
        rootScaler.MatchWidthOrHeight = 0.5f;
        rootScaler.KeepReferenceWhole = true;
        rootScaler.KeepReferenceShape = true;
        // Nothing closes it: the player can only go to the store.
        engine::Node& dialog = kit::Dialog(root, {.title = "update_title", .size = {860, 620}, .closable = false});
        kit::Body(dialog, {.at = kit::Top(150), .width = 740, .height = 220, .key = "update_message"});
        auto button = kit::Button(dialog, "update_button", kit::Yellow, {.at = kit::Bottom(70), .size = {420, 128}});
        button.Get().GetNode().SetName("BtnUpdate");
        popup._btnUpdate = engine::Ref<engine::ui::Button>(button.Get());
    });
}

} // namespace marlow
