/*
 * Keeps a copy of the text set last in this process and uses the system clipboard as well when
 * SDL's video is running.
 */
#include "platform/clipboard.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace platform {
namespace {

std::string& Local() {
    static std::string text;
    return text;
}

bool SystemClipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

} // namespace

void Clipboard::SetText(std::string_view text) {
    // Stored first, so Text has a fallback and SDL gets a null-terminated string, which a
    // string_view need not be.
    Local() = std::string(text);
    if (SystemClipboard() && SDL_SetClipboardText(Local().c_str()) != 0)
        engine::Log::Warning("[Platform] The system clipboard refused the text: {}", SDL_GetError());
}

std::string Clipboard::Text() {
    if (SystemClipboard() && SDL_HasClipboardText()) {
        char* text = SDL_GetClipboardText();
        if (text) {
            std::string copy = text;
            SDL_free(text);
            return copy;
        }
    }
    // Also reached when the system clipboard holds no text.
    return Local();
}

} // namespace platform
