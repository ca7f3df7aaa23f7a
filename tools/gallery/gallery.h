// The gallery scene: every piece of the kit in its colours, rich text in three languages, a long scrolling list, an
// item to drag between slots and a lit room with figures, laid out on the 1080 x 1920 design like the game's screens.
#pragma once

#include <glm/glm.hpp>

#include <string>
#include <string_view>

namespace engine {
class Node;
class Scene;
} // namespace engine

namespace gallery {

enum class Page : int { Kit, Text, List, Items };
inline constexpr int PageCount = 4;
// "kit", "text", "list", "items"; false for anything else.
bool ParsePage(std::string_view name, Page& page);

struct Options {
    Page StartPage = Page::Kit;
    bool OpenDialog = false;
};

// Registers the scene under this name; building it reads the options.
inline constexpr const char* SceneName = "Gallery";
void RegisterScene(const Options& options);

// The button that scripts click to check that taps arrive: it opens the dialog and logs "[Gallery] Clicked: ...".
engine::Node* TestButton();

// The lit room with its figures, built under the scene (the camera included).
void BuildRoom(engine::Scene& scene);

// The pages, each filling the panel it is given.
void BuildKitPage(engine::Node& page);
void BuildTextPage(engine::Node& page);
void BuildListPage(engine::Node& page);
void BuildItemsPage(engine::Node& page);

// Logs a tap on a named control, so that scripts and people can see what happened.
void Clicked(std::string_view what);

} // namespace gallery
