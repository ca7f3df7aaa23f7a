/*
 * Builds named HUDs from templates, keeps them in a map and drives their show and hide, for a
 * popup manager and a screen manager that share one base. The overloads that take an enum value
 * turn it into its name and end in the string ones, so a show has a single path: look up, load on
 * a miss, raise, PreInit, Show. The base Awake has to run before the first show, since it empties
 * the map and destroys the node's children. Each derived manager claims a static instance in Awake
 * and gives it up in OnDestroy.
 */
#include "ui/hud/base_manager_hud.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/input/event_system.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "foundation/sound/sound_manager.h"
#include "run/game_play_manager.h"
#include "run/view/popup_game_result.h"

namespace marlow {

// ---- BaseManagerHUD

void BaseManagerHUD::Awake() {
    engine::Node& node = GetNode();
    canvas_ = engine::Ref<engine::ui::Canvas>(node.Get<engine::ui::Canvas>());
    canvasGroup_ = engine::Ref<engine::ui::CanvasGroup>(node.Get<engine::ui::CanvasGroup>());
    _dictHUDByString.clear();
    // Whatever the manager's object already holds is a leftover: it goes.
    std::vector<engine::Node*> stale;
    // The children are collected first, so that destroying them can't disturb the indices of the
    // loop that reads them.
    for (size_t i = 0; i < node.ChildCount(); ++i)
        stale.push_back(&node.Child(i));
    for (engine::Node* child : stale)
        child->Destroy();
}

engine::Node& BaseManagerHUD::HudParent() const { return _parentTransform ? *_parentTransform : GetNode(); }

// Called on a lookup miss. A failure stores nothing in the map, so the next show of that name
// tries the template again.
BaseHUD* BaseManagerHUD::Load(const std::string& hudName) {
    const std::string path = std::string(TemplateFolder) + hudName;
    engine::Node* instance = engine::World::HasTemplate(path) ? GetWorld().Instantiate(path, &GetNode()) : nullptr;
    BaseHUD* hud = instance ? instance->Get<BaseHUD>() : nullptr;
    // Covers both failures: no template at the path, and a template whose root has no BaseHUD. In
    // the second case the instance is already in the world and has to be destroyed here.
    if (!hud) {
        engine::Log::Error("Can't load HUD: {}", path);
        if (instance) instance->Destroy();
        return nullptr;
    }
    engine::Node& hudNode = hud->GetNode();
    if (_parentTransform) hudNode.SetParent(_parentTransform.Get(), false);
    // Reset after the change of parent, so that position and scale are relative to the node the
    // HUD ends up under.
    hudNode.SetLocalPosition({0, 0, 0});
    hudNode.SetLocalScale({1, 1, 1});
    _dictHUDByString.try_emplace(hudName, engine::Ref<BaseHUD>(hud));
    return hud;
}

BaseHUD* BaseManagerHUD::ShowHUD(const std::string& hudName, bool /*showLoadingScreen*/, bool showInstantly,
                                 BaseHUD::ShowCompleteCallback showComplete, const HudArgs& args) {
    BaseHUD* hud = GetHUD(hudName);
    if (!hud) hud = Load(hudName);
    if (hud) {
        hud->GetNode().SetAsLastSibling();
        // The arguments go in before Show, so the HUD starts its show with them already received.
        hud->PreInit(hudName, args);
        if (IsPopupManager()) {
            hud->SetIsPopupSound(true);
            if (auto* sound = SoundManager::Instance()) sound->PlaySoundFX(SoundFXID::SOUND_FX_HUD_Show);
        } else {
            hud->SetIsPopupSound(false);
        }
        // The caller's completion runs at most once, however often the HUD completes a show later.
        auto once = std::make_shared<BaseHUD::ShowCompleteCallback>(std::move(showComplete));
        // Copies of this lambda share one callback through the pointer, so emptying it through one
        // copy empties it for all. An empty callback, as the template ShowHUD passes, stops at the
        // first check.
        hud->Show(showInstantly, [once](BaseHUD& shown) {
            if (!*once) return;
            auto callback = std::move(*once);
            *once = nullptr;
            // Runs after the shared slot is cleared, so a completion that fires again from inside
            // the callback finds nothing to run.
            callback(shown);
        });
        // Hiding doesn't reset this: CurrentHUD is the last one shown, whether or not it is still
        // visible.
        currentHUD = engine::Ref<BaseHUD>(hud);
    }
    // Comes last because SetAsLastSibling above has changed the order; a HUD listed in the table
    // goes back to its fixed place even when it was just raised.
    SetSiblingIndex();
    return hud;
}

BaseHUD* BaseManagerHUD::HideHUD(const std::string& hudName, bool hideInstantly,
                                 BaseHUD::HideCompleteCallback hideComplete) {
    BaseHUD* hud = GetHUD(hudName);
    if (hud) hud->Hide(hideInstantly, std::move(hideComplete));
    return hud;
}

BaseHUD* BaseManagerHUD::GetHUD(const std::string& hudName) const {
    auto found = _dictHUDByString.find(hudName);
    return found == _dictHUDByString.end() ? nullptr : found->second.Get();
}

BaseHUD* BaseManagerHUD::ShowHUD(EnumHUD hud, bool showLoadingScreen, bool showInstantly,
                                 BaseHUD::ShowCompleteCallback showComplete, const HudArgs& args) {
    // The value's name is the key: EnumHUD::HUDShop becomes "HUDShop" and loads "HUD/HUDShop",
    // sharing one map entry with a show by string.
    return ShowHUD(std::string(engine::EnumName(hud)), showLoadingScreen, showInstantly, std::move(showComplete), args);
}

BaseHUD* BaseManagerHUD::HideHUD(EnumHUD hud, bool hideInstantly, BaseHUD::HideCompleteCallback hideComplete) {
    return HideHUD(std::string(engine::EnumName(hud)), hideInstantly, std::move(hideComplete));
}

BaseHUD* BaseManagerHUD::GetHUD(EnumHUD hud) const { return GetHUD(std::string(engine::EnumName(hud))); }

bool BaseManagerHUD::IsHUDShowing(EnumHUD hud) const { return IsHUDShowing(std::string(engine::EnumName(hud))); }

bool BaseManagerHUD::IsHUDShowing(const std::string& hudName) const {
    const BaseHUD* hud = GetHUD(hudName);
    return hud && hud->IsShowing();
}

bool BaseManagerHUD::HasAnyShowingHUD() const {
    for (const auto& [name, hud] : _dictHUDByString)
        if (hud && hud->IsShowing()) return true;
    return false;
}

// Entries are applied in table order and each move can shift the siblings placed before it, so the
// order of the table matters. A negative index counts as 0, and HUDs not loaded yet are skipped.
void BaseManagerHUD::SetSiblingIndex() {
    for (const auto& [which, index] : dictSiblingIndex)
        if (BaseHUD* hud = GetHUD(which)) hud->GetNode().SetSiblingIndex(size_t(std::max(index, 0)));
}

// Only the group's alpha changes: no HUD's Hide runs and no completion is called.
void BaseManagerHUD::HideHUDManager() {
    if (canvasGroup_) canvasGroup_->SetAlpha(0);
}

void BaseManagerHUD::ShowHUDManager() {
    if (canvasGroup_) canvasGroup_->SetAlpha(1);
}

// ---- the two managers

void PopupManagerHUD::Awake() {
    // A duplicate returns before the base Awake, so the children of its node are not cleared.
    if (instance_ && instance_.Get() != this) {
        Destroy(); // a second popup manager: the first stays, this object keeps everything but the manager
        return;
    }
    instance_ = engine::Ref<PopupManagerHUD>(this);
    // Only a node without a parent is marked to outlive scene loads; a nested one is left as it
    // is.
    if (!GetNode().Parent()) GetWorld().DontDestroyOnLoad(GetNode());
    BaseManagerHUD::Awake();
}

void PopupManagerHUD::OnDestroy() {
    // The check matters for a duplicate: its own destruction must not clear the reference to the
    // first manager.
    if (instance_.Get() == this) instance_.Reset();
}

void PopupManagerHUD::Update() {
    if (!DebugKeysEnabled) return;
    auto* events = engine::input::EventSystem::Current();
    if (!events) return;
    const auto& input = events->GetInput();
    // Both keys act on release and need a run in progress; without a GamePlayManager instance they
    // do nothing.
    if (input.KeyReleased('b'))
        if (GamePlayManager* run = GamePlayManager::Instance()) run->TriggerWinGamePlayer();
    if (input.KeyReleased('l')) {
        if (GamePlayManager* run = GamePlayManager::Instance())
            StartRoutine(PopupGameResult::CoPresentLoseRunEnd(engine::Ref<GamePlayManager>(*run)));
    }
}

// Follows the same steps as the popup manager but with its own static instance, so one manager of
// each kind can live side by side.
void ScreenManagerHUD::Awake() {
    if (instance_ && instance_.Get() != this) {
        Destroy();
        return;
    }
    instance_ = engine::Ref<ScreenManagerHUD>(this);
    if (!GetNode().Parent()) GetWorld().DontDestroyOnLoad(GetNode());
    BaseManagerHUD::Awake();
}

void ScreenManagerHUD::OnDestroy() {
    if (instance_.Get() == this) instance_.Reset();
}

namespace {

engine::Node& ManagerCanvas(engine::Scene& scene, const char* name, int sortOrder) {
    engine::Node& node = scene.CreateNode(name);
    node.Add<engine::ui::Canvas>().SetSortOrder(sortOrder);
    // Between matching the width and the height, as every screen of the game is laid out, and never cut: a wide
    // window or a tall phone shows the whole layout with room around it.
    auto& nodeScaler = node.Add<engine::ui::CanvasScaler>();
    nodeScaler.MatchWidthOrHeight = 0.5f;
    nodeScaler.KeepReferenceWhole = true;
    nodeScaler.KeepReferenceShape = true;
    // The canvas and this group must be on the node by the time the manager's Awake fetches them;
    // without the group, HideHUDManager and ShowHUDManager do nothing.
    node.Add<engine::ui::CanvasGroup>();
    return node;
}

} // namespace

// Screens draw under popups.
constexpr int ScreenCanvasOrder = 10;
constexpr int PopupCanvasOrder = 20;

// The managers are added after their canvases are complete. If instances exist already, the new
// managers remove themselves but their nodes stay, and the canvas returned is the new node's.
engine::ui::Canvas& AddHudManagers(engine::Scene& scene) {
    engine::Node& screens = ManagerCanvas(scene, "ScreenManagerHUD", ScreenCanvasOrder);
    screens.Add<ScreenManagerHUD>();
    ManagerCanvas(scene, "PopupManagerHUD", PopupCanvasOrder).Add<PopupManagerHUD>();
    return *screens.Get<engine::ui::Canvas>();
}

} // namespace marlow
