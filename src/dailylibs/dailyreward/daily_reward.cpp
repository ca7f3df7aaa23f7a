/*
 * Starts one daily reward service on demand and puts the popups and the claim flow on top of it.
 * The state is static and shared: Initialize fills the hooks the host left unset, finds the
 * templates, builds and loads the service, then starts the runner. OpenPopup and RequestClaim pass
 * through EnsureReady first, so a host may call them without initialising. A claim reaches the
 * service either directly or through the claim popup's callback. The runner keeps asking the
 * service whether a new day or week has begun.
 */
#include "dailylibs/dailyreward/daily_reward.h"

#include <cmath>

#include "dailylibs/dailyreward/view/daily_reward_popups.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/input/event_system.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "platform/resource_store.h"

namespace MW::DailyRewards {
std::shared_ptr<DailyRewardOptions> DailyReward::Options = std::make_shared<DailyRewardOptions>();
std::shared_ptr<DailyRewardService> DailyReward::Service;
std::string DailyReward::PopupPrefab;
std::string DailyReward::ClaimPopupPrefab;
std::shared_ptr<IDailyRewardStorage> DailyReward::Storage = std::make_shared<PrefsDailyRewardStorage>();
std::shared_ptr<IDailyRewardGranter> DailyReward::Granter = std::make_shared<LogOnlyGranter>();
std::shared_ptr<IDailyRewardAds> DailyReward::Ads;
std::shared_ptr<IDailyRewardIconProvider> DailyReward::IconProvider;
std::shared_ptr<IDailyRewardLocalizer> DailyReward::Localizer;
std::function<engine::Node*()> DailyReward::PopupParent;
std::function<void(const std::string&)> DailyReward::PlaySound;
std::function<void(const std::string&)> DailyReward::ShowMessage = [](const std::string& message) {
    engine::Log::Info("[DailyReward] " + message);
};
std::function<std::string(double)> DailyReward::FormatNumber = &DailyReward::DefaultFormatNumber;
std::function<std::string()> DailyReward::AdsIconProvider;
std::function<std::string(const RewardData&, const std::string&)> DailyReward::RewardFrameProvider;
std::function<bool(engine::Node*, const ItemDailyRewardSpecialData&)> DailyReward::RewardViewBinder;
engine::Event<> DailyReward::OnLanguageChanged;
engine::Event<PopupDailyReward&> DailyReward::OnPopupOpened;
engine::Event<PopupDailyRewardClaim&> DailyReward::OnClaimPopupOpened;
engine::Ref<engine::Node> DailyReward::ownCanvas_;
engine::Ref<DailyRewardRunner> DailyRewardRunner::instance_;

// An empty text falls back to the stored document. If that is missing too, the text stays empty
// and the other overload decides what to do with the parsed result.
void DailyReward::Initialize(std::string_view configJson) {
    if (IsInitialized()) return;
    std::string json(configJson);
    if (json.empty())
        if (auto text = platform::ResourceStore::Main().ReadText(PATH_CONFIG, {".json"})) json = *text;
    Initialize(DailyRewardConfigs::FromJson(json));
}

// Fills only what is still unset, so hooks and template paths that the host assigned beforehand
// win over the defaults.
void DailyReward::Initialize(std::shared_ptr<DailyRewardConfigs> config) {
    if (IsInitialized()) return;
    if (!Options) Options = std::make_shared<DailyRewardOptions>();
    if (!IconProvider) IconProvider = std::make_shared<ResourcesIconProvider>(PATH_ICONS);
    if (!Localizer) Localizer = std::make_shared<DefaultDailyRewardLocalizer>();
    if (PopupPrefab.empty()) PopupPrefab = LoadPrefab(PATH_POPUP);
    // Looked up only while UseClaimPopup is on. With the path left empty, RequestClaim claims at
    // once without a popup.
    if (Options->UseClaimPopup && ClaimPopupPrefab.empty()) ClaimPopupPrefab = LoadPrefab(PATH_POPUP_CLAIM);
    // A missing or empty config still gives a running service, with no days, so that SetConfigJson
    // can supply them later.
    if (!config || config->DailyReward.empty()) {
        engine::Log::Error("[DailyReward] Config is empty.");
        config = std::make_shared<DailyRewardConfigs>();
    }
    // The service keeps the Options and Storage objects it is given here, so assigning other ones
    // afterwards does not reach it. Granter is different: it is looked up at each claim.
    Service = std::make_shared<DailyRewardService>(Options, Storage, std::move(config));
    Service->Load();
    DailyRewardRunner::Ensure();
}

// The new document is checked before anything else, so one that is unusable or has no days leaves
// the running days as they are.
void DailyReward::SetConfigJson(std::string_view json) {
    std::shared_ptr<DailyRewardConfigs> config = DailyRewardConfigs::FromJson(json);
    if (!config || config->DailyReward.empty()) return;
    if (!EnsureReady()) return;
    Service->SetConfig(std::move(config));
}

bool DailyReward::EnsureReady() {
    if (!IsInitialized()) Initialize(std::string_view());
    return IsInitialized();
}

PopupDailyReward* DailyReward::OpenPopup() {
    if (!EnsureReady()) return nullptr;
    // At most one popup is handed out at a time: while one is open and alive, a second call
    // returns it without loading it again.
    if (PopupDailyReward* open = PopupDailyReward::Instance(); open && open->Alive()) return open;
    if (PopupPrefab.empty() || !engine::World::HasTemplate(PopupPrefab)) {
        engine::Log::Error(std::string("[DailyReward] The popup template PopupDailyReward is missing at ") +
                           PATH_POPUP);
        return nullptr;
    }
    engine::World* world = engine::World::Current();
    engine::Node* node = world ? world->Instantiate(PopupPrefab, GetPopupParent()) : nullptr;
    auto* popup = node ? node->Get<PopupDailyReward>() : nullptr;
    if (!popup) {
        // The instance is removed before giving up, otherwise a node without its popup would stay
        // under the popup parent.
        if (node) node->Destroy();
        engine::Log::Error(std::string("[DailyReward] The template at ") + PATH_POPUP + " has no PopupDailyReward");
        return nullptr;
    }
    // The popup is filled before the event is raised, so listeners receive one that already holds
    // its days and progress.
    popup->InitLoad(Service->Config, Service->CountClaimed, Service->IdCanClaim);
    OnPopupOpened.Raise(*popup);
    return popup;
}

void DailyReward::RequestClaim(int dayId) {
    if (!EnsureReady()) return;
    // Only the current day passes, and only once: with IdCanClaim 4 and CountClaimed 3, day 4 goes
    // on; after the claim CountClaimed is 4 and the same call stops here, before the sound.
    if (dayId != Service->IdCanClaim || Service->CountClaimed >= Service->IdCanClaim) return;
    if (PlaySound) PlaySound(SOUND_CLAIM);
    engine::World* world = engine::World::Current();
    if (!Options->UseClaimPopup || ClaimPopupPrefab.empty() || !world) {
        Service->Claim(dayId, false);
        return;
    }
    engine::Node* node = world->Instantiate(ClaimPopupPrefab, GetPopupParent());
    auto* popup = node ? node->Get<PopupDailyRewardClaim>() : nullptr;
    if (!popup) {
        // A template without its popup claims at once, as without a template.
        if (node) node->Destroy();
        Service->Claim(dayId, false);
        return;
    }
    // Nothing is claimed yet at this point; the claim happens when the popup calls back. Service
    // is tested again then, because ResetStatics may have dropped it while the popup was open.
    popup->InitLoad(dayId, Service->Config ? Service->Config->GetRewards(dayId) : nullptr, [dayId](bool watchedAd) {
        if (Service) Service->Claim(dayId, watchedAd);
    });
    OnClaimPopupOpened.Raise(*popup);
}

std::string DailyReward::GetText(const std::string& key, std::span<const engine::FormatArg> args) {
    std::string text = Localizer ? Localizer->Get(key) : key;
    // An empty translation shows its key, so a missing text is visible on screen instead of
    // leaving a blank label.
    if (text.empty()) text = key;
    // A text that does not fit its arguments comes back as it is, not half filled in.
    if (args.empty() || !engine::FitsArguments(text, args.size())) return text;
    return engine::FormatList(text, args);
}

std::string DailyReward::GetIcon(const std::string& key) { return IconProvider ? IconProvider->GetIcon(key) : ""; }

// The host's parent comes first and is asked for on every call; when it gives none, the library's
// own canvas is used, built on first need and reused afterwards.
engine::Node* DailyReward::GetPopupParent() {
    if (PopupParent)
        if (engine::Node* parent = PopupParent()) return parent;
    if (ownCanvas_) return ownCanvas_.Get();
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::Node& node = world->ActiveScene().CreateNode("[MW_DailyRewardCanvas]");
    engine::ui::RectTransform::Of(node);
    auto& canvas = node.Add<engine::ui::Canvas>();
    canvas.SetSortOrder(Options ? Options->PopupSortingOrder : 100);
    auto& scaler = node.Add<engine::ui::CanvasScaler>();
    if (Options) {
        scaler.ReferenceResolution = Options->ReferenceResolution;
        scaler.MatchWidthOrHeight = Options->MatchWidthOrHeight;
        scaler.KeepReferenceWhole = true;
        scaler.KeepReferenceShape = true;
    }
    // The canvas is kept across scene changes, since ownCanvas_ goes on handing it out as the
    // parent of later popups.
    world->DontDestroyOnLoad(node);
    if (!engine::input::EventSystem::Current())
        engine::Log::Warning("[DailyReward] No EventSystem in scene. Add one so the popup buttons receive clicks.");
    ownCanvas_ = engine::Ref<engine::Node>(node);
    return &node;
}

void DailyReward::BindRewardView(engine::Node* view, const ItemDailyRewardSpecialData* data) {
    if (!view) return;
    if (data && RewardViewBinder) {
        view->SetActive(RewardViewBinder(view, *data));
        return;
    }
    view->SetActive(false);
}

// Cuts to two decimals instead of rounding, so an amount is not shown larger than it is: 999999
// becomes 999.999 thousand and prints as 999.99K, not 1000K.
std::string DailyReward::Trim(double v) {
    double scaled = v * 100;
    // Six decimals first, ties to even, so that 12.345 * 100 = 1234.4999... counts as 1234.5.
    scaled = std::nearbyint(scaled * 1e6) / 1e6;
    const double cut = std::trunc(scaled) / 100;
    return engine::Format("{0:0.##}", cut);
}

// The magnitude picks the unit, so negative amounts shorten like positive ones. Thousands are
// shortened only from 10000 on: 9999 prints in full, 12345 as 12.34K and 1500000 as 1.5M.
std::string DailyReward::DefaultFormatNumber(double value) {
    const double magnitude = std::abs(value);
    if (magnitude >= 1e9) return Trim(value / 1e9) + "B";
    if (magnitude >= 1e6) return Trim(value / 1e6) + "M";
    if (magnitude >= 1e4) return Trim(value / 1e3) + "K";
    return engine::Format("{0:0.##}", value);
}

std::string DailyReward::LoadPrefab(const std::string& path) {
    return engine::World::HasTemplate(path) ? path : std::string();
}

// The runner is left in place and does nothing while Service is null; the next Initialize finds it
// again. Template paths set by the host are cleared as well and must be assigned anew.
void DailyReward::ResetStatics() {
    Service.reset();
    PopupPrefab.clear();
    ClaimPopupPrefab.clear();
    ownCanvas_.Reset();
    OnLanguageChanged.Clear();
    OnPopupOpened.Clear();
    OnClaimPopupOpened.Clear();
}

// ---- runner

void DailyRewardRunner::Ensure() {
    if (instance_) return;
    engine::World* world = engine::World::Current();
    if (!world) return;
    engine::Node& node = world->ActiveScene().CreateNode("[MW_DailyRewardRunner]");
    world->DontDestroyOnLoad(node);
    instance_ = engine::Ref<DailyRewardRunner>(node.Add<DailyRewardRunner>());
}

void DailyRewardRunner::Update() {
    // Unscaled time keeps the check going when the game slows or stops its own time.
    timer_ += engine::Clock::Main().UnscaledDeltaTime();
    if (timer_ < 1.0f) return;
    // Starting again from zero drops the excess, so a frame of five seconds leads to one check,
    // not five.
    timer_ = 0;
    if (DailyReward::Service) DailyReward::Service->CheckTime(false);
}

void DailyRewardRunner::OnApplicationPause(bool paused) {
    // Midnight may have passed while the app was away, so the calendar is checked on return
    // without waiting for the timer.
    if (!paused && DailyReward::Service) DailyReward::Service->CheckTime(false);
}

} // namespace MW::DailyRewards
