#include "engine/render/drawable.h"

#include <algorithm>
#include <vector>

namespace engine::render {

namespace {

// Non-owning: a drawable takes itself out before it goes (Hide, and its destructor).
std::vector<Drawable*>& Listed() {
    static std::vector<Drawable*> listed;
    return listed;
}

} // namespace

Drawable::~Drawable() { Hide(); }

void Drawable::Show() {
    if (listed_) return;
    Listed().push_back(this);
    listed_ = true;
}

void Drawable::Hide() {
    if (!listed_) return;
    auto& listed = Listed();
    listed.erase(std::find(listed.begin(), listed.end(), this));
    listed_ = false;
}

std::span<Drawable* const> DrawableList::All() { return Listed(); }

} // namespace engine::render
