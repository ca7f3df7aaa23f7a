#include "platform/window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/log.h"

namespace platform {

namespace {

// Room left for the title bar and the desktop's panels when a window is fitted to a display.
constexpr float DisplayFillFraction = 0.94f;

bool IsOffscreenDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string_view(driver) == "offscreen";
}

} // namespace

void Window::WindowDeleter::operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
void Window::ContextDeleter::operator()(void* context) const { SDL_GL_DeleteContext(context); }

glm::ivec2 Window::FitToDisplay(glm::ivec2 designSize, glm::ivec2 usableSize) {
    const float aspect = float(designSize.x) / float(std::max(designSize.y, 1));
    float height = float(usableSize.y) * DisplayFillFraction;
    float width = height * aspect;
    if (width > float(usableSize.x) * DisplayFillFraction) {
        width = float(usableSize.x) * DisplayFillFraction;
        height = width / aspect;
    }
    return {std::max(1, int(std::lround(width))), std::max(1, int(std::lround(height)))};
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    std::unique_ptr<Window> window(new Window());
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = fmt::format("no display: {}", SDL_GetError());
        return nullptr;
    }
    window->offscreen_ = IsOffscreenDriver();
    window->title_ = options.Title;

    glm::ivec2 size = options.DesignSize;
    if (options.FixedSize) {
        size = *options.FixedSize;
    } else if (!window->offscreen_) {
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0) size = FitToDisplay(options.DesignSize, {usable.w, usable.h});
    }
    window->size_ = glm::max(size, glm::ivec2(1));
    window->resizable_ = !options.FixedSize;
    // An offscreen surface is only made when something is drawn; a real window shows at once.
    if (!window->offscreen_ && !window->CreateSurface(error)) return nullptr;
    return window;
}

bool Window::CreateSurface(std::string& error) {
    if (window_) return true;
    // The GL library stays loaded for the life of the process: unloading it would make the driver's own
    // lasting allocations unreadable to the leak checker, and reloading it for each window costs time.
    static const bool glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
    if (!glLoaded) {
        error = fmt::format("no OpenGL ES library: {}", SDL_GetError());
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (resizable_) flags |= SDL_WINDOW_RESIZABLE;
    window_.reset(
        SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size_.x, size_.y, flags));
    if (!window_) {
        error = fmt::format("cannot open a window: {}", SDL_GetError());
        return false;
    }
    return true;
}

Window::~Window() {
    context_.reset();
    window_.reset();
}

bool Window::EnsureContext(std::string& error) {
    if (context_) {
        SDL_GL_MakeCurrent(window_.get(), context_.get());
        return true;
    }
    if (!CreateSurface(error)) return false;
    context_.reset(SDL_GL_CreateContext(window_.get()));
    if (!context_) {
        error = fmt::format("no OpenGL ES 3 context: {}", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(window_.get(), context_.get());
    // The game paces itself; a blocked swap would only hide frame time.
    SDL_GL_SetSwapInterval(0);
    engine::Log::Info("[Render] OpenGL ES context for a {}x{} drawable", DrawableSize().x, DrawableSize().y);
    return true;
}

glm::ivec2 Window::Size() const {
    if (!window_) return size_;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    return {w, h};
}

uint32_t Window::SdlId() const { return window_ ? SDL_GetWindowID(window_.get()) : 0; }

glm::ivec2 Window::DrawableSize() const {
    // The offscreen driver reports no drawable until a context exists; its surface is the window size.
    int w = 0, h = 0;
    if (context_) SDL_GL_GetDrawableSize(window_.get(), &w, &h);
    if (w <= 0 || h <= 0) return Size();
    return {w, h};
}

PixelRect Window::SafeArea() const {
    const glm::ivec2 size = DrawableSize();
    return {0, 0, size.x, size.y};
}

void Window::Present() {
    if (context_) SDL_GL_SwapWindow(window_.get());
}

} // namespace platform
