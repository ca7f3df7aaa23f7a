// A small text picture of a building, for recorded buildings and for failure messages: one line per floor from the
// top, each cell the id of its room ("##" outside the building, " ." empty), then the links and the exits.
#pragma once

#include <fmt/format.h>

#include <string>

#include "layoutgen/model/building_layout.h"

namespace layouttest {

inline std::string Render(const marlow::BuildingLayout& layout) {
    std::string text = fmt::format("{}x{} ground {}\n", layout.Width(), layout.Height(), layout.UnderGroundHeight());
    for (int32_t row = layout.Height() - 1; row >= 0; --row) {
        text += fmt::format("{:2}|", row);
        for (int32_t col = 0; col < layout.Width(); ++col) {
            const auto id = layout.CellToRoomId().At(col, row);
            text += !layout.IsCellValid(col, row) ? " ##" : id ? fmt::format(" {:2}", *id) : "  .";
        }
        text += "\n";
    }
    text += "links";
    for (const auto& c : layout.Connections())
        text += fmt::format(" {},{}-{},{}", c.FromCol, c.FromRow, c.ToCol, c.ToRow);
    text += "\nexits";
    for (int32_t id : layout.GetExitRoomIds())
        text += fmt::format(" {}", id);
    return text + "\n";
}

} // namespace layouttest
