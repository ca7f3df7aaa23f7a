// The two owners of every HUD: the screen manager (full screens) and the popup manager (popups and tooltips). On the
// first request for a name a manager builds the template "HUD/" + name once and keeps it by name for the app's
// life; later requests reuse it. Showing and hiding never create or destroy anything.
//
//     auto* toast = PopupManagerHUD::Instance()->ShowHUD<PopupMessage>();
//     if (toast) toast->SetData(Loc::Get("ads_not_ready"), -1);
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "ui/hud/base_hud.h"
#include "ui/hud/enum_hud.h"
#include "ui/hud/hud_args.h"

namespace engine {
class Node;
class Scene;
} // namespace engine
namespace engine::ui {
class Canvas;
class CanvasGroup;
} // namespace engine::ui

namespace marlow {

// The name a HUD class is addressed by: its class name without namespace. Each HUD class states it as
// `static constexpr const char* HudName`.
template <class T>
concept NamedHud = std::derived_from<T, BaseHUD> && requires { T::HudName; };

// What every HUD manager offers by screen value.
class IManagerHUD {
public:
    virtual ~IManagerHUD() = default;
    virtual void Initialize() = 0;
    // `hideLoading` has no effect.
    virtual BaseHUD* ShowHUD(EnumHUD hud, bool hideLoading, bool showInstantly,
                             BaseHUD::ShowCompleteCallback ShowComplete, const HudArgs& args) = 0;
    virtual BaseHUD* HideHUD(EnumHUD hud, bool hideInstantly, BaseHUD::HideCompleteCallback HideComplete) = 0;
};

class BaseManagerHUD : public engine::Component, public IManagerHUD {
public:
    // The folder of the HUD templates.
    static constexpr std::string_view TemplateFolder = "HUD/";

    // Set in the scene: where loaded HUDs go (the manager's own node when unset), and fixed sibling positions.
    engine::Ref<engine::Node> _parentTransform;
    DictSiblingIndex dictSiblingIndex;

    void Initialize() override {}

    // Loads the HUD on first use, puts it on top, runs PreInit, plays the popup show sound (popup manager only)
    // and shows it. Null (logged) when the template is missing. `showLoadingScreen` has no effect.
    virtual BaseHUD* ShowHUD(const std::string& hudName, bool showLoadingScreen, bool showInstantly,
                             BaseHUD::ShowCompleteCallback showComplete, const HudArgs& args);
    // Hides a HUD that was loaded; null and nothing called for a name never shown.
    virtual BaseHUD* HideHUD(const std::string& hudName, bool hideInstantly,
                             BaseHUD::HideCompleteCallback hideComplete = {});
    // The loaded HUD, or null; never loads.
    virtual BaseHUD* GetHUD(const std::string& hudName) const;

    BaseHUD* ShowHUD(EnumHUD hud, bool showLoadingScreen, bool showInstantly,
                     BaseHUD::ShowCompleteCallback showComplete, const HudArgs& args) override;
    BaseHUD* HideHUD(EnumHUD hud, bool hideInstantly, BaseHUD::HideCompleteCallback hideComplete = {}) override;
    BaseHUD* GetHUD(EnumHUD hud) const;
    bool IsHUDShowing(EnumHUD hud) const;

    // An instant show without arguments; null when missing or not a T.
    template <NamedHud T>
    T* ShowHUD() {
        return dynamic_cast<T*>(ShowHUD(T::HudName, false, true, {}, {}));
    }
    // A faded hide.
    template <NamedHud T>
    T* HideHUD() {
        return dynamic_cast<T*>(HideHUD(T::HudName, false, {}));
    }
    template <NamedHud T>
    T* HideHUD(bool hideInstantly, BaseHUD::HideCompleteCallback hideComplete) {
        return dynamic_cast<T*>(HideHUD(T::HudName, hideInstantly, std::move(hideComplete)));
    }
    template <NamedHud T>
    T* GetHUD() const {
        return dynamic_cast<T*>(GetHUD(T::HudName));
    }

    bool IsHUDShowing(const std::string& hudName) const;
    bool HasAnyShowingHUD() const;
    // Puts the HUDs of the sibling table at their fixed positions; unlisted ones stay on top.
    virtual void SetSiblingIndex();
    // The manager's own canvas group to transparent / opaque (input untouched).
    void HideHUDManager();
    void ShowHUDManager();

    BaseHUD* CurrentHUD() const { return currentHUD.Get(); }
    engine::ui::Canvas* canvas() const { return canvas_.Get(); }
    engine::ui::CanvasGroup* canvasGroup() const { return canvasGroup_.Get(); }
    // Where loaded HUDs are parented.
    engine::Node& HudParent() const;

protected:
    void Awake() override;
    // The popup manager plays the popup sounds.
    virtual bool IsPopupManager() const { return false; }

private:
    BaseHUD* Load(const std::string& hudName);

    engine::Ref<engine::ui::Canvas> canvas_;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup_;
    std::map<std::string, engine::Ref<BaseHUD>, std::less<>> _dictHUDByString;
    engine::Ref<BaseHUD> currentHUD;
};

// The popups and tooltips. The first one made is the instance and lives across scene loads; a later one removes
// its own manager component.
class PopupManagerHUD : public BaseManagerHUD {
public:
    static PopupManagerHUD* Instance() { return instance_.Get(); }

    // Developer keys: releasing B wins the run, L presents its lose ending. Off unless a developer build turns them
    // on, so that a player typing a name never ends a run.
    inline static bool DebugKeysEnabled = false;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    bool IsPopupManager() const override { return true; }

private:
    inline static engine::Ref<PopupManagerHUD> instance_;
};

// The full screens: the home screen's tabs, the equipment and talent screens, the run's screen.
class ScreenManagerHUD : public BaseManagerHUD {
public:
    static ScreenManagerHUD* Instance() { return instance_.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    inline static engine::Ref<ScreenManagerHUD> instance_;
};

// The manager nodes of a scene: the screen canvas under the popup canvas, both fitted to the 1080 x 1920 design.
// Returns the screen canvas.
engine::ui::Canvas& AddHudManagers(engine::Scene& scene);

} // namespace marlow
