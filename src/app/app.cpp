#include "app/app.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "app/dev/dev_scene.h"
#include "combat/templates/unit_templates.h"
#include "dailylibs/dailymission/daily_mission.h"
#include "engine/anim/clip.h"
#include "engine/anim/rig.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/input/event_system.h"
#include "engine/input/world_raycaster.h"
#include "engine/render/atlas.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "foundation/startup/startup_scenes.h"
#include "map/templates/map_templates.h"
#include "offers/chests/chest_system.h"
#include "offers/shop/shop_free_daily_system.h"
#include "platform/data_folder.h"
#include "platform/device.h"
#include "platform/resource_store.h"
#include "platform/vendors/ads/ad_network.h"
#include "platform/vendors/ads/mobile_ads.h"
#include "platform/vendors/native_ads/stand_in_native_ads.h"
#include "platform/window.h"
#include "publisher_sdk/ads/view/stand_in_ad_screen.h"
#include "ui/kit/style.h"

namespace marlow {
namespace {

// SDL falls back to drawing offscreen when it finds no display; the game only runs offscreen when asked to.
bool OffscreenAsked() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && std::string_view(driver) == "offscreen";
}

// While in the background the game draws nothing and wakes only to look for events.
constexpr double BackgroundPollSeconds = 0.05;

// Pictures are rasterised beside the main thread on up to this many threads, leaving a core to the main thread.
constexpr int MaxPictureThreads = 4;

int PictureThreads() {
    const int cores = int(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, MaxPictureThreads);
}

} // namespace

App::App(AppConfig config) : config_(std::move(config)) {}

App::~App() { Stop(false); }

bool App::Start(std::string& error) {
    platform::Device::ReturnLargeBlocksWhenFreed();
    if (!config_.DataDir.empty() && !platform::DataFolder::Use(config_.DataDir)) {
        error = fmt::format("cannot use the data folder {}", config_.DataDir.string());
        return false;
    }
    platform::WindowOptions options;
    options.FixedSize = config_.SurfaceSize;
    window_ = platform::Window::Open(options, error);
    if (!window_) return false;
    if (window_->Offscreen() && !config_.SurfaceSize && !OffscreenAsked()) {
        error = "no display to open the window on (is DISPLAY set?)";
        window_.reset();
        return false;
    }

    world_ = std::make_unique<engine::World>();
    if (config_.VirtualUtc) world_->GetClock().UseVirtualUtc(*config_.VirtualUtc);
    // Without a sound device the mix runs silently; Start says so in one line.
    engine::Audio::Start();
    engine::Audio::Attach(*world_);
    renderer_ = std::make_unique<engine::render::SceneRenderer>(*window_);
    renderer_->Attach(*world_);
    // A real window shows at once, so GL must be there from the start; offscreen it opens with the first picture.
    if (!window_->Offscreen() && !window_->EnsureContext(error)) {
        Stop(false);
        return false;
    }
    // Pictures, rigs and clips come from the game's resource store.
    auto readResource = [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); };
    engine::render::PictureStore::Main().SetReader(readResource);
    engine::render::PictureStore::Main().SetWorkers(PictureThreads());
    engine::RigLibrary::Main().SetReader(readResource);
    engine::ClipLibrary::Main().SetReader(readResource);
    // Pointer events reach the UI in the world's input phase, before any update.
    events_ = std::make_unique<engine::input::EventSystem>();
    events_->Attach(*world_);
    // Behind the UI, taps reach the rooms and objects of the world through the main camera.
    engine::input::AddWorldRaycaster(*events_);
    ui_ = std::make_unique<engine::ui::UiSystem>();
    ui_->Attach(*world_, events_.get());
    MeasureWindow();
    RegisterStartupScenes();
    marlow::RegisterUnitTemplates();
    marlow::RegisterMapTemplates();
    // The offline ad network's placeholder ads are drawn over the game.
    StandInAdScreen::Install();
    // The publisher's native-ads library stands on the device's Java side.
    platform::native_ads::StandInNativeAds::EnsureInstalled();
    engine::Log::Info("[App] Starting with the scene {}", InitSceneName);
    world_->StartFirstScene(InitSceneName);
    if (config_.DevScene) dev::OpenDevScene(*world_);
    return true;
}

glm::ivec2 App::DrawableSize() const { return window_->DrawableSize(); }

engine::input::Input& App::Input() const { return events_->GetInput(); }

void App::MeasureWindow() {
    const glm::ivec2 pixels = window_->DrawableSize();
    engine::ui::Screen::SetSize(pixels);
    const platform::PixelRect safe = window_->SafeArea();
    engine::ui::Screen::SetSafeArea(engine::ui::Rect{{safe.X, safe.Y}, {safe.Width, safe.Height}});
    // Pictures are drawn at the pixels that a design unit is shown at: the screens keep the whole 1080x1920 design
    // inside the window and the run's camera keeps its portrait frame, so a tall phone shows a unit at its width's
    // share of 1080 pixels and a wide window at its height's share of 1920. Pictures made so far keep their pixels;
    // new ones match the window.
    const glm::vec2 shares = glm::vec2(pixels) / kit::DesignSize;
    engine::render::PictureStore::Main().SetScale(std::min(shares.x, shares.y));
    events_->GetInput().SetWindowSize(window_->Size(), pixels);
}

void App::PumpEvents() {
    platform::PollAppEvents(window_->SdlId(), appEvents_, &Input());
    for (const auto& event : appEvents_)
        HandleEvent(event);
    appEvents_.clear();
}

void App::HandleEvent(const platform::AppEvent& event) {
    using Kind = platform::AppEventKind;
    switch (event.Kind) {
    case Kind::Quit:
        world_->RequestQuit();
        break;
    case Kind::Background:
        world_->SetPaused(true);
        // A phone ends the games in the background that hold the most first. No frame comes to let the busiest
        // frame's room go, so it goes now, and the idle picture threads end, before the heap's empty pages go.
        if (renderer_) renderer_->GiveBackFrameRoomNow();
        engine::render::PictureStore::Main().LetIdleWorkersGo(true);
        platform::Device::ReturnFreePages();
        break;
    case Kind::Foreground:
        world_->SetPaused(false);
        break;
    case Kind::FocusGained:
        world_->SetFocused(true);
        break;
    case Kind::FocusLost:
        // A press held while the window loses focus never gets its release: it ends without a click.
        if (Input().MouseHeld()) Input().PointerCancel(engine::input::MousePointerId);
        for (const auto& touch : std::vector(Input().Touches().begin(), Input().Touches().end()))
            Input().PointerCancel(touch.PointerId);
        world_->SetFocused(false);
        break;
    }
}

void App::Frame(double realSeconds, bool draw) {
    MeasureWindow();
    world_->Frame(realSeconds, draw);
    // Pictures made during a frame that is not drawn go into the atlas without waiting for one that is.
    engine::render::PictureStore::Main().TakeFinished();
}

int App::Run() {
    double last = platform::MonotonicSeconds();
    while (!world_->QuitRequested()) {
        PumpEvents();
        if (world_->QuitRequested()) break;
        const double now = platform::MonotonicSeconds();
        if (world_->Paused()) {
            // A phone gives a game in the background no frames; its first frame back is capped by the clock.
            platform::SleepSeconds(BackgroundPollSeconds);
            continue;
        }
        Frame(now - last, true);
        last = now;
        // The swap does not wait for the display, so the loop paces itself.
        platform::SleepSeconds(TargetFrameSeconds - (platform::MonotonicSeconds() - now));
    }
    Stop(true);
    return 0;
}

void App::Stop(bool runQuitHandlers) {
    if (stopped_ || !world_) return;
    stopped_ = true;
    world_->Shutdown(runQuitHandlers);
    engine::render::PictureStore::Main().SetWorkers(0);
    ui_.reset();
    events_.reset();
    renderer_.reset();
    world_.reset();
    engine::Audio::Shutdown();
    window_.reset();
    // The ad network lives as long as the process, and a network that has started never reports its start again:
    // a game started anew in this process (a restart under test) gets a fresh one, as a relaunched app would.
    platform::ads::AdNetwork::Install(nullptr);
    platform::ads::mobile::MobileAds::Install(nullptr);
    platform::native_ads::StandInNativeAds::Uninstall();
    // The daily missions' service lives in the process too, over the profile of the game that ended: the next game
    // starts it again over its own.
    MW::DailyMissions::DailyMission::ResetStatics();
    // The shop's new-day hooks are installed once per app run, on the time-reset system of the game that ended.
    ChestSystem::ForgetShopDailyResetHook();
    ShopFreeDailySystem::ForgetNewDayHook();
}

void App::Collect() {
    MeasureWindow();
    engine::ui::UiSystem::Refresh();
    renderer_->Collect(window_->DrawableSize());
}

bool App::Screenshot(const std::filesystem::path& file, std::string& error) {
    return renderer_->Screenshot(file.string(), error);
}

} // namespace marlow
