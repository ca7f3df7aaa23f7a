/*
 * Keeps the library's process-wide state and connects the host, the mission service and the popup.
 * Initialize fills in missing providers, builds the service from the current options and storage,
 * loads it and makes sure a runner node exists. Trigger, the runner and OpenPopup all reach that
 * one service through the shared state; Trigger and the runner do nothing while there is none.
 * OpenPopup initializes on demand, has the service check the time, then creates the popup under
 * the host's parent or the library's own canvas. The default providers serve a host that sets none
 * of its own.
 */
#include "dailylibs/dailymission/daily_mission.h"

#include <cmath>

#include "dailylibs/dailymission/daily_mission_service.h"
#include "dailylibs/dailymission/view/popup_daily_mission.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/input/event_system.h"
#include "engine/render/atlas.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "platform/preferences.h"
#include "platform/resource_store.h"

namespace MW::DailyMissions {

namespace {

// Storage and granter start with defaults, while the icon provider and localizer stay null until
// Initialize, so GetIcon and GetText have to cope with null before then.
struct FacadeState {
    DailyMissionOptions options;
    std::shared_ptr<DailyMissionService> service;
    std::string popupPrefab;
    std::shared_ptr<IDailyMissionStorage> storage = std::make_shared<PrefsDailyMissionStorage>();
    std::shared_ptr<IDailyMissionGranter> granter = std::make_shared<LogOnlyMissionGranter>();
    std::shared_ptr<IDailyMissionIconProvider> iconProvider;
    std::shared_ptr<IDailyMissionLocalizer> localizer;
    engine::Ref<engine::Node> ownCanvas;
};

// Built on the first call, so a setter that runs during another source file's static
// initialization still finds a constructed state.
FacadeState& State() {
    static FacadeState state;
    return state;
}

// Held apart from FacadeState: ResetStatics leaves the runner registered, and the next Initialize
// reuses it instead of adding a second one.
engine::Ref<DailyMissionRunner>& RunnerInstance() {
    static engine::Ref<DailyMissionRunner> runner;
    return runner;
}

} // namespace

DailyMission::GoHandlerFn DailyMission::GoHandler;
DailyMission::PopupParentFn DailyMission::PopupParent;
DailyMission::PointFlyHandlerFn DailyMission::PointFlyHandler;
DailyMission::PlaySoundFn DailyMission::PlaySound;
DailyMission::NotiVisibilityFn DailyMission::NotiVisibilityHandler;
// The only callback here that starts filled. The others start empty, and calling an empty
// std::function throws, so test them before each call.
DailyMission::FormatNumberFn DailyMission::FormatNumber = &DailyMission::DefaultFormatNumber;
DailyMission::RewardViewBinderFn DailyMission::RewardViewBinder;
engine::Event<> DailyMission::OnLanguageChanged;
engine::Event<PopupDailyMission&> DailyMission::OnPopupOpened;

// ---- options and hooks

DailyMissionOptions& DailyMission::Options() { return State().options; }
void DailyMission::SetOptions(DailyMissionOptions options) { State().options = std::move(options); }
const std::shared_ptr<IDailyMissionStorage>& DailyMission::Storage() { return State().storage; }
void DailyMission::SetStorage(std::shared_ptr<IDailyMissionStorage> storage) { State().storage = std::move(storage); }
const std::shared_ptr<IDailyMissionGranter>& DailyMission::Granter() { return State().granter; }
void DailyMission::SetGranter(std::shared_ptr<IDailyMissionGranter> granter) { State().granter = std::move(granter); }
const std::shared_ptr<IDailyMissionIconProvider>& DailyMission::IconProvider() { return State().iconProvider; }
void DailyMission::SetIconProvider(std::shared_ptr<IDailyMissionIconProvider> provider) {
    State().iconProvider = std::move(provider);
}
const std::shared_ptr<IDailyMissionLocalizer>& DailyMission::Localizer() { return State().localizer; }
void DailyMission::SetLocalizer(std::shared_ptr<IDailyMissionLocalizer> localizer) {
    State().localizer = std::move(localizer);
}
const std::string& DailyMission::PopupPrefab() { return State().popupPrefab; }

// ---- start

bool DailyMission::IsInitialized() { return State().service != nullptr; }
DailyMissionService* DailyMission::Service() { return State().service.get(); }
std::weak_ptr<DailyMissionService> DailyMission::ServiceHandle() { return State().service; }

// A missing resource becomes empty text, which FromJson turns into null, and the other overload
// then starts with an empty config. The library therefore counts as initialized even though it has
// no missions.
void DailyMission::Initialize(std::string_view configJson) {
    // Tested here as well as in the other overload, so a repeated call skips the reading and
    // parsing.
    if (IsInitialized()) return;
    std::string text(configJson);
    if (text.empty()) text = platform::ResourceStore::Main().ReadText(PATH_CONFIG, {".json"}).value_or(std::string());
    Initialize(DailyMissionConfig::FromJson(text));
}

void DailyMission::Initialize(std::shared_ptr<DailyMissionConfig> config) {
    if (IsInitialized()) return;
    FacadeState& state = State();
    // Filled only where the host left a gap, so a provider set before Initialize is kept.
    if (!state.iconProvider) state.iconProvider = std::make_shared<ResourcesMissionIconProvider>(PATH_ICONS);
    if (!state.localizer) state.localizer = std::make_shared<DefaultDailyMissionLocalizer>();
    if (state.popupPrefab.empty() && engine::World::HasTemplate(PATH_POPUP)) state.popupPrefab = PATH_POPUP;
    // A config without missions is replaced as a whole, so milestones it may list are dropped too.
    if (!config || !config->IsValid()) {
        engine::Log::Error("[DailyMission] Config is empty.");
        config = std::make_shared<DailyMissionConfig>();
    }
    // Stored before Load runs, so code that asks for Service() during loading already finds it.
    state.service = std::make_shared<DailyMissionService>(state.options, state.storage, std::move(config));
    state.service->Load();
    DailyMissionRunner::Ensure();
}

// Before Initialize the call is dropped, not queued, so progress reported that early is lost.
void DailyMission::Trigger(std::string_view missionCode, int times) {
    if (DailyMissionService* service = Service()) service->Trigger(missionCode, times);
}

PopupDailyMission* DailyMission::OpenPopup() {
    if (!IsInitialized()) Initialize(std::string_view());
    if (!IsInitialized()) return nullptr;
    // An open popup is returned as it is: no second Init, and OnPopupOpened is not raised again.
    if (PopupDailyMission* open = PopupDailyMission::Instance()) return open;
    const std::string& prefab = PopupPrefab();
    if (prefab.empty() || !engine::World::HasTemplate(prefab)) {
        engine::Log::Error("[DailyMission] Popup prefab not found at Resources/MW_DailyMission/Prefabs/"
                           "PopupDailyMission.");
        return nullptr;
    }
    // A day that ended while the app stayed open rolls over before the popup shows.
    Service()->CheckTime();
    engine::World* world = engine::World::Current();
    engine::Node* root = world ? world->Instantiate(prefab, GetPopupParent()) : nullptr;
    PopupDailyMission* popup = root ? root->GetInChildren<PopupDailyMission>(true) : nullptr;
    // Reached when there is no world, when nothing was instantiated, or when the prefab lacks the
    // component. In the last case the new root is destroyed so that no stray node stays under the
    // parent.
    if (!popup) {
        if (root) root->Destroy();
        engine::Log::Error("[DailyMission] Popup prefab not found at Resources/MW_DailyMission/Prefabs/"
                           "PopupDailyMission.");
        return nullptr;
    }
    // Init comes before the event, so handlers receive a popup that is already set up.
    popup->Init();
    OnPopupOpened.Raise(*popup);
    return popup;
}

// The host's hook is asked on every call, and a null answer falls through to the library's own
// canvas. That canvas is created on first need and reused until ResetStatics.
engine::Node* DailyMission::GetPopupParent() {
    if (PopupParent)
        if (engine::Node* parent = PopupParent()) return parent;
    FacadeState& state = State();
    if (state.ownCanvas) return state.ownCanvas.Get();
    engine::World* current = engine::World::Current();
    if (!current) return nullptr;
    engine::World& world = *current;
    engine::Node& node = world.ActiveScene().CreateNode("[MW_DailyMissionCanvas]");
    // Keeps the canvas across scene changes, since the state goes on pointing to it.
    world.DontDestroyOnLoad(node);
    engine::ui::RectTransform::Of(node);
    auto& canvas = node.Add<engine::ui::Canvas>();
    // The options are read only while the canvas is being made; later changes do not reach an
    // existing one.
    canvas.SetSortOrder(state.options.PopupSortingOrder);
    auto& scaler = node.Add<engine::ui::CanvasScaler>();
    scaler.ReferenceResolution = state.options.ReferenceResolution;
    scaler.MatchWidthOrHeight = state.options.MatchWidthOrHeight;
    scaler.KeepReferenceWhole = true;
    scaler.KeepReferenceShape = true;
    if (!engine::input::EventSystem::Current())
        engine::Log::Warning("[DailyMission] No EventSystem in scene. Add one so the popup buttons receive clicks.");
    state.ownCanvas = engine::Ref<engine::Node>(node);
    return &node;
}

// ---- what the widgets use

void DailyMission::Go(const std::string& missionCode) {
    // The click sounds even when no GoHandler is set.
    if (PlaySound) PlaySound(SOUND_CLICK);
    if (GoHandler) GoHandler(missionCode);
}

// With the default localizer, "DM_WIN_GAME" and the argument 3 give "Win 3 games". Without
// arguments the text comes back unformatted, so its {0} stays visible.
std::string DailyMission::GetText(std::string_view key, const std::vector<engine::FormatArg>& args) {
    const std::string keyText(key);
    std::string format = State().localizer ? State().localizer->Get(keyText) : keyText;
    if (format.empty()) format = keyText;
    if (args.empty()) return format;
    if (!engine::FitsArguments(format, args.size())) return format;
    return engine::FormatList(format, args);
}

Sprite DailyMission::GetIcon(const std::string& key) {
    return State().iconProvider ? State().iconProvider->GetIcon(key) : Sprite{};
}

// A host handler replaces SetActive entirely, so it must show and hide the node itself.
void DailyMission::SetNotiVisible(engine::Node* noti, bool show) {
    if (!noti) return;
    if (NotiVisibilityHandler)
        NotiVisibilityHandler(noti, show);
    else
        noti->SetActive(show);
}

void DailyMission::BindRewardView(engine::Node* view, const RewardMissionDaily* data) {
    if (!view) return;
    // The order matters: data and binder are tested before the binder is called with *data. The
    // view shows only if the binder returns true, and it is bound before it is activated.
    view->SetActive(data && RewardViewBinder && RewardViewBinder(view, *data));
}

std::string DailyMission::Trim(double value) { return engine::FormatValue(value, "0.#"); }

// The absolute value picks the step and the signed value is printed, so -25000 gives "-25K".
// Likewise 2500000 gives "2.5M", 12340 gives "12.3K" and 9999 stays "9999".
std::string DailyMission::DefaultFormatNumber(double value) {
    const double size = std::abs(value);
    if (size >= 1e9) return Trim(value / 1e9) + "B";
    if (size >= 1e6) return Trim(value / 1e6) + "M";
    // The thousands step starts at 10,000 so that four-digit amounts stay exact.
    if (size >= 1e4) return Trim(value / 1e3) + "K";
    return engine::FormatValue(value, "0.##");
}

// Clearing the prefab path makes the next Initialize look for the template again. Event
// subscribers are dropped and must subscribe anew. The runner keeps ticking but finds no service.
void DailyMission::ResetStatics() {
    FacadeState& state = State();
    state.service.reset();
    state.popupPrefab.clear();
    // Only forgotten: the canvas lives on until the app ends, and the next popup makes a canvas of its own.
    state.ownCanvas = {};
    OnLanguageChanged.Clear();
    OnPopupOpened.Clear();
}

// ---- default providers

std::string PrefsDailyMissionStorage::Load(const std::string& key) { return platform::Preferences::GetString(key); }

void PrefsDailyMissionStorage::Save(const std::string& key, const std::string& json) {
    platform::Preferences::SetString(key, json);
    platform::Preferences::Save();
}

Sprite ResourcesMissionIconProvider::GetIcon(const std::string& iconKey) {
    if (iconKey.empty()) return {};
    if (auto cached = cache_.find(iconKey); cached != cache_.end()) return cached->second;
    // With the folder PATH_ICONS, the key "coin" reads "MW_DailyMission/Icons/coin.svg".
    const std::string path = folder_ + "/" + iconKey + ".svg";
    auto& pictures = engine::render::PictureStore::Main();
    Sprite sprite = pictures.Has(path) ? pictures.Get(path, {IconSize, IconSize}) : Sprite{};
    // An empty sprite is stored too, so a picture added after a miss is not seen by this provider.
    cache_.emplace(iconKey, sprite);
    return sprite;
}

std::string DefaultDailyMissionLocalizer::Get(const std::string& key) {
    static const std::map<std::string, std::string, std::less<>> texts = {
        {"POPUP_DM_TITLE", "Tasks"},
        {"POPUP_DM_TITLE_DAILYTASK", "Daily Task"},
        {"POPUP_DM_COUNTDOWN", "Refresh in {0}"},
        {"POPUP_DM_DAILY_TITLE", "DAILY"},
        {"POPUP_DM_WEEKLY_TITLE", "WEEKLY"},
        {"POPUP_DM_GO", "Go"},
        {"POPUP_DM_CLAIM", "Claim"},
        {"POPUP_DM_DONE", "Done"},
        {"DM_LOGIN", "Log in {0} time"},
        {"DM_PLAY_GAME", "Play {0} games"},
        {"DM_WIN_GAME", "Win {0} games"},
        {"DM_KILL_ENEMY", "Defeat {0} enemies"},
        {"DM_KILL_BOSS", "Defeat {0} bosses"},
        {"DM_COLLECT_COIN", "Collect {0} coins"},
        {"DM_SPEND_GEM", "Spend {0} gems"},
        {"DM_WATCH_ADS", "Watch {0} videos"},
        {"DM_USE_ENERGY", "Use {0} energy"},
        {"DM_UPGRADE_ITEM", "Upgrade gear {0} times"},
        {"DM_MERGE_ITEM", "Merge gear {0} times"},
        {"DM_OPEN_CHEST", "Open {0} chests"},
        {"DM_UPGRADE_SKILL", "Upgrade a skill {0} times"},
        {"DM_INVITE_FRIEND", "Invite {0} friends"},
        {"DM_SHARE", "Share the game {0} times"},
    };
    if (key.empty()) return {};
    auto found = texts.find(key);
    // Returning the key keeps an untranslated text visible on screen.
    return found == texts.end() ? key : found->second;
}

void LogOnlyMissionGranter::Grant(MissionTrackType track, int milestoneIndex, const MissionRewardData* reward) {
    // The quantity as the plain number it is (1.25 stays 1.25).
    const std::string quantity = reward ? engine::Format("{0}", reward->Quantity) : std::string();
    // Built from two Format calls, so the placeholders of the second part start again at {0}. A
    // null reward leaves its name and quantity blank.
    engine::Log::Warning(engine::Format("[DailyMission] No IDailyMissionGranter assigned. {0} reward #{1} ",
                                        engine::EnumName(track), milestoneIndex) +
                         engine::Format("({0} x{1}) was NOT given. Assign DailyMission.Granter.",
                                        reward ? reward->CodeName : std::string(), quantity));
}

// ---- the runner

void DailyMissionRunner::Ensure() {
    engine::World* current = engine::World::Current();
    // At most one runner is registered, and without a current world nothing is created.
    if (RunnerInstance() || !current) return;
    engine::World& world = *current;
    engine::Node& node = world.ActiveScene().CreateNode("[MW_DailyMissionRunner]");
    world.DontDestroyOnLoad(node);
    RunnerInstance() = engine::Ref<DailyMissionRunner>(node.Add<DailyMissionRunner>());
}

void DailyMissionRunner::Update() {
    // Unscaled time keeps the checks going while the game's time scale is slowed or zero.
    timer_ += engine::Clock::Main().UnscaledDeltaTime();
    if (timer_ < CheckSeconds) return;
    // Reset to zero instead of subtracting the interval, so a five-second frame causes one check,
    // not five.
    timer_ = 0;
    if (DailyMissionService* service = DailyMission::Service()) service->CheckTime();
}

// Checks at once on resume, without waiting for the timer, as the day may have changed meanwhile.
void DailyMissionRunner::OnApplicationPause(bool paused) {
    if (paused) return;
    if (DailyMissionService* service = DailyMission::Service()) service->CheckTime();
}

void DailyMissionRunner::OnDestroy() {
    // Only the registered runner clears the reference, so destroying another instance does not
    // unregister it. Once cleared, Ensure can create a new one.
    if (RunnerInstance().Get() == this) RunnerInstance() = {};
}

} // namespace MW::DailyMissions
