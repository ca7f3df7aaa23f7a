// The game's window and its GL ES 3 context: a resizable portrait window that fits the screen, or an offscreen
// surface of a given size (tests and the playtest tool, with SDL_VIDEODRIVER=offscreen). The GL context (and an
// offscreen surface) is made on the first EnsureContext, so programs that never draw never load the driver.
#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <string>

#include "engine/render/scene_renderer.h"

struct SDL_Window;

namespace platform {

struct WindowOptions {
    std::string Title = "Marlow";
    // The size the game is designed at; a real window keeps its aspect and fits the display's usable height.
    glm::ivec2 DesignSize{1080, 1920};
    // When set: a surface of exactly this size in pixels, and no fitting to a display.
    std::optional<glm::ivec2> FixedSize;
};

// A rectangle in drawable pixels, origin bottom-left (the GL convention).
struct PixelRect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class Window final : public engine::render::Surface {
public:
    // Opens the window, or gives null and a one-line reason (no display, no video driver).
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The GL ES 3 context, made current; opened the first time. False with a one-line reason when there is no GL.
    bool EnsureContext(std::string& error) override;
    bool HasContext() const { return context_ != nullptr; }

    // Size in window coordinates, and in pixels of the drawable (larger on high-density screens).
    glm::ivec2 Size() const;
    glm::ivec2 DrawableSize() const override;
    // The part of the drawable that no notch or system bar covers: the whole of it on a desktop.
    PixelRect SafeArea() const;
    bool Offscreen() const { return offscreen_; }
    // SDL's number for the window (0 before an offscreen surface is made), to match window events.
    uint32_t SdlId() const;

    // Shows what was drawn this frame.
    void Present() override;

    // The window's size when fitted to a display of this usable size: the design aspect, as tall as fits.
    static glm::ivec2 FitToDisplay(glm::ivec2 designSize, glm::ivec2 usableSize);

private:
    Window() = default;
    bool CreateSurface(std::string& error);

    struct WindowDeleter {
        void operator()(SDL_Window* window) const;
    };
    struct ContextDeleter {
        void operator()(void* context) const;
    };
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<void, ContextDeleter> context_; // an SDL_GLContext
    bool offscreen_ = false;
    bool resizable_ = true;
    std::string title_;
    glm::ivec2 size_{1, 1}; // until the surface exists
};

} // namespace platform
