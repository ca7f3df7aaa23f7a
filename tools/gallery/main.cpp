// The gallery's command line: a window to look at and click, or --shot to draw offscreen and write a picture.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/rig.h"
#include "engine/core/log.h"
#include "engine/input/event_system.h"
#include "engine/render/atlas.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/scene.h"
#include "engine/text/text_layout.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "gallery.h"
#include "platform/app_events.h"
#include "platform/resource_store.h"
#include "platform/window.h"
#include "ui/kit/kit.h"

namespace {

// Printed to stdout for --help and to stderr after a bad argument. Its list of pages repeats the
// names that ParsePage accepts, and so does the --page error in Parse; a new page has to be added
// to all of them.
constexpr const char* Usage =
    "usage: gallery [--shot FILE.png] [--size WxH] [--page kit|text|list|items] [--dialog]\n"
    "  --shot FILE.png  draw offscreen and write a screenshot instead of opening a window\n"
    "  --size WxH       the size in pixels (default 540x960 for shots; a fitted window otherwise)\n"
    "  --page NAME      the page shown first\n"
    "  --dialog         open the dialog at once\n";

// The fixed step for screenshots and the length a frame is paced to in the window. The 45 frames
// before a screenshot thus make 45 / 60 = 0.75 seconds of scene time.
constexpr double FrameSeconds = 1.0 / 60;
// Frames run before a screenshot, so that layouts, pictures and the figures' motion have settled.
constexpr int ShotFrames = 45;

// An empty Shot means a window is opened, and an empty Size leaves the choice to Run.
struct CommandLine {
    std::optional<std::string> Shot;
    std::optional<glm::ivec2> Size;
    gallery::Options Scene;
};

bool ParseSize(const std::string& text, glm::ivec2& size) {
    int width = 0, height = 0;
    char separator = 0;
    // All three conversions must succeed: "540x960" gives 540, 'x' and 960, while "540x" gives
    // only two and is refused.
    if (std::sscanf(text.c_str(), "%d%c%d", &width, &separator, &height) != 3 || separator != 'x') return false;
    // Each side must lie within 64..8192, both ends included. The caller's size is written only
    // after this check.
    if (width < 64 || height < 64 || width > 8192 || height > 8192) return false;
    size = {width, height};
    return true;
}

// Stops at the first bad argument with a message in error; what was read before it stays in line.
// When an option is repeated, the last one wins.
bool Parse(int argc, char** argv, CommandLine& line, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read the value as an
        // option. At the end of the arguments it returns nothing and leaves i alone.
        const auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        if (arg == "--shot") {
            line.Shot = value();
            // The comma expression stores the message first and then returns false; the other
            // errors here do the same.
            if (!line.Shot) return error = "--shot needs a file name", false;
        } else if (arg == "--size") {
            glm::ivec2 size;
            const auto text = value();
            if (!text || !ParseSize(*text, size)) return error = "--size needs WIDTHxHEIGHT, e.g. 540x960", false;
            line.Size = size;
        } else if (arg == "--page") {
            const auto text = value();
            if (!text || !gallery::ParsePage(*text, line.Scene.StartPage))
                return error = "--page is one of kit, text, list, items", false;
        } else if (arg == "--dialog") {
            line.Scene.OpenDialog = true;
        } else {
            return error = "unknown argument " + arg, false;
        }
    }
    return true;
}

// Pictures come from the resource store; the gallery's own (its figures) from beside its sources.
void ConnectPictures(float scale) {
    auto& pictures = engine::render::PictureStore::Main();
    pictures.SetScale(scale);
    // The prefix decides the source: "gallery/figure.png" is read as "figure.png" under
    // GALLERY_ART_DIR, and any other path goes unchanged to the main store.
    pictures.SetReader([](const std::string& path) -> std::optional<std::string> {
        constexpr std::string_view Own = "gallery/";
        if (path.starts_with(Own)) {
            const std::string relative = path.substr(Own.size());
            platform::ResourceStore own({GALLERY_ART_DIR});
            return own.ReadText(relative);
        }
        return platform::ResourceStore::Main().ReadText(path);
    });
    // The room's figures are rigs from the resource store.
    engine::RigLibrary::Main().SetReader(
        [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); });
    // Inline sprites in rich text are the kit's icons by name.
    engine::text::SetDefaultSpriteResolver([](std::string_view name) {
        std::string lower(name);
        // Lowered so that a tag may write Coin or coin. The cast matters because tolower is
        // undefined for negative values, which a plain char can hold for bytes outside ASCII.
        for (char& c : lower)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        const std::string path = marlow::kit::art::Icon(lower);
        // A name known to neither the picture store nor the resource store yields an empty region,
        // and no picture is requested for it.
        if (!engine::render::PictureStore::Main().Has(path) && !platform::ResourceStore::Main().Exists(path))
            return engine::render::Region{};
        return marlow::kit::Picture(path, {64, 64});
    });
}

// The words of the gallery's text keys; the game's localization takes this place in the game.
void ConnectTexts() {
    marlow::kit::SetTextLookup([](std::string_view key) -> std::string {
        // Built on the first lookup and kept for later ones. The views may be kept because they
        // point at string literals.
        static const std::vector<std::pair<std::string_view, std::string_view>> words{
            {"gallery_kit", "Kit"},
            {"gallery_text", "Text"},
            {"gallery_list", "List"},
            {"gallery_items", "Items"},
            {"gallery_play", "Play"},
            {"gallery_claim", "Claim"},
            {"gallery_craft", "Craft"},
            {"gallery_exit", "Exit"},
            {"gallery_boost", "Boost"},
            {"gallery_locked", "Locked"},
            {"gallery_buy", "Buy"},
            {"gallery_backpack", "Backpack"},
            {"gallery_confirm", "Are you sure?"},
            {"gallery_confirm_body", "Leave the building now? The loot in your backpack stays yours."},
            {"gallery_no", "Stay"},
            {"gallery_yes", "Leave"},
            {"gallery_title", "1. Apartment"},
            {"gallery_level", "Level 1-4/10"},
            {"gallery_buttons", "Buttons"},
            {"gallery_bars", "Bars & badges"},
            {"gallery_drag", "Drag the gem into any slot"},
        };
        for (const auto& [name, text] : words)
            if (name == key) return std::string(text);
        // An unknown key comes back as its own text, so a missing entry shows on screen as the
        // key.
        return std::string(key);
    });
}

// Where a node's centre is, in the window's own coordinates (y down), for scripts that click it.
glm::ivec2 WindowPointOf(engine::Node& node, const platform::Window& window) {
    // Opposite corners average to the centre, in drawable pixels with y up. With a 540x960 window
    // and a 1080x1920 drawable, a centre at (540, 480) becomes x = 540 * 0.5 = 270 and y = (1920 -
    // 480) * 0.5 = 720.
    const auto corners = engine::ui::RectTransform::Of(node).WorldCorners();
    const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    const glm::vec2 perPixel = glm::vec2(window.Size()) / glm::vec2(window.DrawableSize());
    return {int(centre.x * perPixel.x), int((float(window.DrawableSize().y) - centre.y) * perPixel.y)};
}

int Run(const CommandLine& line) {
    // Must come before the window is opened, since SDL picks its video driver when video starts.
    // The last argument replaces a value already in the environment.
    if (line.Shot) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    platform::WindowOptions windowOptions{.Title = "Marlow gallery"};
    windowOptions.FixedSize = line.Size;
    // A size from the command line wins; only a screenshot without one falls back to 540x960.
    if (line.Shot && !windowOptions.FixedSize) windowOptions.FixedSize = glm::ivec2(540, 960);
    std::string error;
    auto window = platform::Window::Open(windowOptions, error);
    if (!window) {
        std::fprintf(stderr, "gallery: %s\n", error.c_str());
        return 1;
    }
    if (!window->EnsureContext(error)) {
        std::fprintf(stderr, "gallery: %s\n", error.c_str());
        return 1;
    }
    const glm::ivec2 pixels = window->DrawableSize();
    engine::ui::Screen::SetSize(pixels);
    // The scale follows the height alone: 960 pixels on the 1920-unit design give 0.5. Pictures
    // and texts are connected before the scene starts, because its builders ask for them.
    ConnectPictures(float(pixels.y) / marlow::kit::DesignSize.y);
    ConnectTexts();

    // Locals are destroyed in reverse order, so the renderer, the UI and the events go before the
    // world they are attached to, and the window goes last.
    engine::World world;
    engine::input::EventSystem events;
    events.Attach(world);
    events.GetInput().SetWindowSize(window->Size(), pixels);
    engine::ui::UiSystem ui;
    ui.Attach(world, &events);
    engine::render::SceneRenderer renderer(*window);
    renderer.Attach(world);
    // Comes before StartFirstScene, which asks for the scene by this name.
    gallery::RegisterScene(line.Scene);
    world.StartFirstScene(gallery::SceneName);

    if (line.Shot) {
        for (int frame = 0; frame < ShotFrames; ++frame)
            world.Frame(FrameSeconds, false);
        if (!renderer.Screenshot(*line.Shot, error)) {
            std::fprintf(stderr, "gallery: %s\n", error.c_str());
            return 1;
        }
        engine::Log::Info("[Gallery] Wrote {}", *line.Shot);
        world.Shutdown();
        return 0;
    }

    // One frame runs first so that the layout is in place before the test button's position is
    // measured and logged.
    world.Frame(FrameSeconds, true);
    if (engine::Node* test = gallery::TestButton()) {
        const glm::ivec2 at = WindowPointOf(*test, *window);
        engine::Log::Info("[Gallery] Test button at {},{}", at.x, at.y);
    }
    std::vector<platform::AppEvent> pending;
    double last = platform::MonotonicSeconds();
    while (!world.QuitRequested()) {
        // Emptied each turn so that events already handled are not seen again.
        pending.clear();
        platform::PollAppEvents(window->SdlId(), pending, &events.GetInput());
        // A quit request does not break the loop at once: this turn still runs its frame, and the
        // condition above ends the loop afterwards.
        for (const auto& event : pending)
            if (event.Kind == platform::AppEventKind::Quit) world.RequestQuit();
        const double now = platform::MonotonicSeconds();
        // The scene advances by the real time since the previous turn began, sleep included, so
        // its speed does not depend on the frame rate.
        world.Frame(now - last, true);
        last = now;
        // Sleeps for what is left of the frame: after 5 ms of work, about 11.7 of the 16.7 ms.
        platform::SleepSeconds(FrameSeconds - (platform::MonotonicSeconds() - now));
    }
    world.Shutdown();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CommandLine line;
    std::string error;
    // Looked for before parsing, so --help works even beside arguments that Parse would refuse.
    // Exit codes are 0 for success or help, 1 when Run fails and 2 for a bad command line.
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--help") {
            std::fputs(Usage, stdout);
            return 0;
        }
    if (!Parse(argc, argv, line, error)) {
        std::fprintf(stderr, "gallery: %s\n%s", error.c_str(), Usage);
        return 2;
    }
    return Run(line);
}
