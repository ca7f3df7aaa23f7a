/*
 * Keeps the two hooks in function-local statics, built on first use, so a setter works even during
 * static initialisation.
 */
#include "ui/kit/hooks.h"

#include <exception>

#include "engine/core/log.h"

namespace marlow::kit {

namespace {
TextLookup& Lookup() {
    static TextLookup lookup;
    return lookup;
}
std::function<void()>& Tap() {
    static std::function<void()> play;
    return play;
}
} // namespace

// Replaces any earlier lookup; an empty function disconnects it.
void SetTextLookup(TextLookup lookup) { Lookup() = std::move(lookup); }

std::string Text(std::string_view key) {
    if (!Lookup()) return std::string(key);
    return Lookup()(key);
}

std::optional<std::string> TryText(std::string_view key) {
    if (key.empty() || !Lookup()) return std::nullopt;
    std::string words = Lookup()(key);
    if (words == key) return std::nullopt;
    return words;
}

void SetTapSound(std::function<void()> play) { Tap() = std::move(play); }

void PlayTap() {
    if (!Tap()) return;
    // Only exceptions derived from std::exception are caught here; others pass on to the caller.
    try {
        Tap()();
    } catch (const std::exception& error) { engine::Log::Error("[Kit] tap sound failed: {}", error.what()); }
}

} // namespace marlow::kit
