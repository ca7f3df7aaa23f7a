// The positional arguments a HUD receives before it is shown: strings, numbers, flags and callbacks. An element is
// used only when it is there and holds exactly the expected type; otherwise the field keeps its default.
#pragma once

#include <any>
#include <functional>
#include <string>
#include <vector>

namespace marlow {

using HudArgs = std::vector<std::any>;
// A callback argument (the buttons of a dialog).
using HudCallback = std::function<void()>;

// The element at `index` when it holds exactly a T, else null.
template <class T>
const T* HudArg(const HudArgs& args, size_t index) {
    if (index >= args.size()) return nullptr;
    return std::any_cast<T>(&args[index]);
}

// The element's value, or the type's default.
template <class T>
T HudArgOr(const HudArgs& args, size_t index, T fallback = T{}) {
    const T* found = HudArg<T>(args, index);
    return found ? *found : fallback;
}

} // namespace marlow
