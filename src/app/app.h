// The game put together: the window, the world with its first scene, input, sound and the frame loop. main()
// runs it on the real clock; the playtest tool drives the same App frame by frame, offscreen, on a virtual clock.
#pragma once

#include <glm/glm.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "platform/app_events.h"

namespace engine {
class World;
}
namespace engine::render {
class SceneRenderer;
}
namespace engine::input {
class EventSystem;
class Input;
} // namespace engine::input
namespace engine::ui {
class UiSystem;
}
namespace platform {
class Window;
}

namespace marlow {

struct AppConfig {
    // The player's data folder; empty keeps the platform's choice (the XDG one).
    std::filesystem::path DataDir;
    // A fixed surface of this many pixels (offscreen in the playtest); none: a window fitted to the screen.
    std::optional<glm::ivec2> SurfaceSize;
    // The calendar follows the frames from this moment instead of the system clock.
    std::optional<engine::Clock::UtcTime> VirtualUtc;
    // The developer's test panel over the main scene.
    bool DevScene = false;
};

class App {
public:
    static constexpr double TargetFrameSeconds = 1.0 / 60;

    explicit App(AppConfig config);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Opens the window, makes the world and starts the loader scene. False with a one-line reason (no display).
    bool Start(std::string& error);
    bool Started() const { return world_ != nullptr; }

    // Reads the window system's waiting events: background, focus and quit go to HandleEvent, pointers, the
    // wheel and keys to the input queue.
    void PumpEvents();
    void HandleEvent(const platform::AppEvent& event);
    // The input queue that the UI's event system drains each frame (the playtest injects pointers here).
    engine::input::Input& Input() const;
    engine::input::EventSystem& Events() const { return *events_; }

    // One frame of `realSeconds`; drawn (and shown) when `draw` is set.
    void Frame(double realSeconds, bool draw);
    // Frames on the real clock until the game quits; then the quit handlers run. The exit code.
    int Run();
    // Ends the game: quit handlers unless killed, then every object goes. Safe to call twice.
    void Stop(bool runQuitHandlers = true);

    engine::World& World() const { return *world_; }
    platform::Window& Window() const { return *window_; }
    // Pixels of the surface the game draws into.
    glm::ivec2 DrawableSize() const;

    // What draws the frames: the bench reads the passes it gathers and what its draws cost.
    engine::render::SceneRenderer& Renderer() const { return *renderer_; }
    // Lays out what the current frame shows without drawing it (no GL needed): the playtest reads the screen so.
    void Collect();
    // Draws the current frame and writes it to a PNG file.
    bool Screenshot(const std::filesystem::path& file, std::string& error);

private:
    // The UI and the input measure the window anew each frame: it may have been resized.
    void MeasureWindow();

    AppConfig config_;
    std::unique_ptr<platform::Window> window_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::render::SceneRenderer> renderer_;
    std::unique_ptr<engine::input::EventSystem> events_;
    std::unique_ptr<engine::ui::UiSystem> ui_;
    std::vector<platform::AppEvent> appEvents_;
    bool stopped_ = false;
};

} // namespace marlow
