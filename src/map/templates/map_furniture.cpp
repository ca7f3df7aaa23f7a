/*
 * Builds props out of shaded boxes, one Furniture call per box, and hands them out as tables of
 * builders. PropsOf and ParkingProps create no nodes themselves: boxes appear when a caller runs a
 * returned function with a node and a look. Helpers such as Desk and Cabinet place their parts
 * relative to one x, so a prop moves as a whole. Parts are stacked by hand, each bottom or
 * fromBack matching the edge of the part it touches, so a changed size must be carried to its
 * neighbours. The look's Furniture colours are read at indices 0 to 3.
 */
#include "map/templates/map_furniture.h"

#include <string>

#include "map/templates/map_theme_looks.h"

namespace marlow::maptemplates {

// ---- furniture, in the decoration frame (x 0 to -4 across a cell, y up from the floor)
// Floor furniture keeps within the back half of the cavity: squads stand and fight at mid-depth as flat figures, and
// anything reaching past that line would hide their legs. Only a police cell's bars stand in front, on purpose.

void Bed(engine::Node& r, const ThemeLook& l, float x, float width, glm::vec4 sheet, glm::vec4 frame) {
    // `frame` is the colour of the bedstead, `Frame` the decoration frame shared by all props
    // here.
    Furniture(r, Frame, "Frame", x, 0, 0.05f, {width, 0.7f, 1.6f}, frame);
    Furniture(r, Frame, "Mattress", x, 0.7f, 0.1f, {width - 0.2f, 0.4f, 1.5f}, sheet);
    // West is +x, so x + width / 2 is the head end; stepping back half of the 0.3 thickness keeps
    // the board flush with the frame. At x -4 and width 5.6 it spans -1.5 to -1.2.
    Furniture(r, Frame, "Head", x + width / 2 - 0.15f, 0, 0.05f, {0.3f, 1.9f, 1.6f}, frame);
    // Lies on the mattress (0.7 + 0.4 = 1.1) and starts where the head board ends: -2.4 to -1.5 in
    // the same example.
    Furniture(r, Frame, "Pillow", x + width / 2 - 0.75f, 1.1f, 0.3f, {0.9f, 0.35f, 1.0f}, Rgb(0xffffff));
    // The shift of 0.4 and the 1.6 taken off the width make the blanket's west edge meet the
    // pillow's east edge, at -2.4 in the example, for any width. The width must stay above 1.6;
    // the narrowest bed in this file, 3.6, leaves a blanket of 2.
    Furniture(r, Frame, "Blanket", x - 0.4f, 1.1f, 0.1f, {width - 1.6f, 0.12f, 1.5f}, l.Furniture[1]);
}

namespace {

void Plant(engine::Node& r, const ThemeLook& l, float x) {
    // The three parts have different depths but share one centre line, 0.95 from the wall (0.6 +
    // 0.7 / 2), so a new size needs a new fromBack as well.
    Furniture(r, Frame, "Pot", x, 0, 0.6f, {0.7f, 0.7f, 0.7f}, l.Trim);
    Furniture(r, Frame, "Leaves", x, 0.7f, 0.5f, {1.0f, 1.6f, 0.9f}, Rgb(0x5fd35f));
    Furniture(r, Frame, "LeavesTop", x, 2.3f, 0.65f, {0.6f, 0.5f, 0.6f}, Rgb(0x2f9647));
}

void Cabinet(engine::Node& r, const ThemeLook& l, float x, glm::vec4 body, float height) {
    Furniture(r, Frame, "Cabinet", x, 0, 0.05f, {1.4f, height, 1.1f}, body);
    // Sits on the door's front face, 0.05 + 1.1 = 1.15 from the wall, and rises with the cabinet:
    // 1.32 up on one 2.4 tall.
    Furniture(r, Frame, "Handle", x - 0.3f, height * 0.55f, 1.15f, {0.12f, 0.5f, 0.08f}, l.Trim);
}

void WallFrame(engine::Node& r, const ThemeLook& l, float x, float y, glm::vec2 size, glm::vec4 picture) {
    Furniture(r, Frame, "Frame", x, y, 0, {size.x, size.y, 0.12f}, l.Trim);
    // Leaves a border of 0.12 on each side, hence 0.24 off both sizes, and starts at the frame's
    // front face. A 1.6 by 1.1 frame shows a 1.36 by 0.86 picture; both sizes must exceed 0.24.
    Furniture(r, Frame, "Picture", x, y + 0.12f, 0.12f, {size.x - 0.24f, size.y - 0.24f, 0.04f}, picture);
}

void Sofa(engine::Node& r, const ThemeLook& l, float x, float width, glm::vec4 color) {
    Furniture(r, Frame, "Seat", x, 0, 0.35f, {width, 0.9f, 1.3f}, color);
    Furniture(r, Frame, "Back", x, 0, 0.05f, {width, 1.8f, 0.45f}, Shade(color, 0.9f));
    // Half the arm's thickness is taken off, so the outer side of each arm is flush with the end
    // of the seat and the sofa stays within `width`.
    Furniture(r, Frame, "ArmL", x + width / 2 - 0.2f, 0, 0.35f, {0.4f, 1.25f, 1.3f}, Shade(color, 0.85f));
    Furniture(r, Frame, "ArmR", x - width / 2 + 0.2f, 0, 0.35f, {0.4f, 1.25f, 1.3f}, Shade(color, 0.85f));
    // Rests on the seat (0.9) and against the front of the back piece (0.05 + 0.45 = 0.5), halfway
    // toward the west end.
    Furniture(r, Frame, "Cushion", x + width / 4, 0.9f, 0.5f, {0.8f, 0.6f, 0.3f}, l.Furniture[3]);
}

void Desk(engine::Node& r, const ThemeLook& l, float x, float width, glm::vec4 top, glm::vec4 screen) {
    // The top ends at 1.3 + 0.18 = 1.48, which is where the screen stands; the legs are exactly
    // 1.3 tall to meet it from below.
    Furniture(r, Frame, "Top", x, 1.3f, 0.2f, {width, 0.18f, 1.4f}, top);
    Furniture(r, Frame, "LegL", x + width / 2 - 0.15f, 0, 0.25f, {0.18f, 1.3f, 1.3f}, Shade(top, 0.7f));
    Furniture(r, Frame, "LegR", x - width / 2 + 0.15f, 0, 0.25f, {0.18f, 1.3f, 1.3f}, Shade(top, 0.7f));
    Furniture(r, Frame, "Screen", x, 1.48f, 0.35f, {1.3f, 0.9f, 0.12f}, l.Trim);
    // Starts at the screen's front face (0.35 + 0.12) and is 0.2 smaller each way, leaving a rim
    // of 0.1.
    Furniture(r, Frame, "Glow", x, 1.58f, 0.47f, {1.1f, 0.7f, 0.04f}, screen);
}

void Board(engine::Node& r, const ThemeLook& l, float x, float width, glm::vec4 face) {
    // Hangs from 2.6 up, just clear of a desk's screen, which ends at 1.48 + 0.9 = 2.38, so desks
    // may stand below a board.
    Furniture(r, Frame, "BoardFrame", x, 2.6f, 0, {width, 2.2f, 0.14f}, l.Trim);
    Furniture(r, Frame, "BoardFace", x, 2.75f, 0.14f, {width - 0.3f, 1.9f, 0.04f}, face);
    // The strokes scale with the board and lie on the face's front, at 0.14 + 0.04. This one
    // covers 0.1 to 0.4 of the width west of the centre, the next one from 0.075 west to 0.325
    // east, so they never meet in x.
    Furniture(r, Frame, "Chalk", x + width / 4, 3.8f, 0.18f, {width * 0.3f, 0.08f, 0.02f}, Rgb(0xffffff));
    Furniture(r, Frame, "Chalk2", x - width / 8, 3.3f, 0.18f, {width * 0.4f, 0.08f, 0.02f}, Rgb(0xffffff));
}

void Lockers(engine::Node& r, const ThemeLook& l, float x, int count, glm::vec4 color) {
    for (int i = 0; i < count; ++i) {
        // The two minus signs cancel, so the row is centred on x and runs from east to west, one
        // unit apart. Six lockers at x -4 stand at -6.5 to -1.5. Dividing by 2.0f keeps the half
        // step of an even count; integer division would shift the row.
        const float at = x - (i - (count - 1) / 2.0f) * -1.0f;
        // Lockers are 0.95 wide on a step of 1, which leaves a thin gap; alternating shades set
        // neighbours apart as well.
        Furniture(r, Frame, "Locker" + std::to_string(i), at, 0, 0.05f, {0.95f, 3.6f, 1.0f},
                  i % 2 ? color : Shade(color, 0.9f));
        Furniture(r, Frame, "Vent" + std::to_string(i), at, 2.9f, 1.05f, {0.5f, 0.3f, 0.04f}, l.Trim);
    }
}

// Parked against the back wall, so that a squad crossing the bay walks in front of it (squads stand at mid-depth).
void Car(engine::Node& r, const ThemeLook& l, float x, glm::vec4 body) {
    // Back and Front are distances from the back wall, so Front is the car's face toward the room,
    // 1.5 out. The window, wheels and lamp hang on it and follow when Deep changes.
    constexpr float Back = 0.1f, Deep = 1.4f, Front = Back + Deep;
    Furniture(r, Frame, "Body", x, 0.35f, Back, {5.6f, 1.2f, Deep}, body);
    Furniture(r, Frame, "Cabin", x - 0.2f, 1.55f, Back + 0.2f, {3.2f, 1.0f, Deep - 0.4f}, Shade(body, 0.9f));
    // The cabin is 0.2 shallower than the body at both ends, so its front face, and this pane, lie
    // at Front - 0.2.
    Furniture(r, Frame, "Window", x - 0.2f, 1.7f, Front - 0.2f, {2.8f, 0.7f, 0.04f}, Rgb(0x9fd8ff));
    // Two wheels are enough, as the far side faces the wall. They begin 0.1 inside the body and
    // stand out 0.1 in front of it.
    for (float wheel : {1.8f, -1.8f})
        Furniture(r, Frame, "Wheel", x + wheel, 0, Front - 0.1f, {0.9f, 0.8f, 0.2f}, Rgb(0x1b1733));
    Furniture(r, Frame, "Lamp", x - 2.75f, 0.9f, Front, {0.2f, 0.3f, 0.06f}, l.Furniture[3]);
}

void Cone(engine::Node& r, const ThemeLook& l, float x) {
    Furniture(r, Frame, "ConeBase", x, 0, 0.6f, {0.8f, 0.12f, 0.8f}, Rgb(0xd98a12));
    Furniture(r, Frame, "ConeBody", x, 0.12f, 0.75f, {0.5f, 0.9f, 0.5f}, Rgb(0xff8a3d));
    // A band around the body: 0.04 wider and deeper, and set back 0.02 less, so it shows on all
    // four sides instead of sharing their planes.
    Furniture(r, Frame, "ConeStripe", x, 0.5f, 0.73f, {0.54f, 0.18f, 0.54f}, l.Furniture[2]);
}

} // namespace

// Cell positions of the one-cell zones (decoration units).
constexpr float FloorWest = -1.0f, FloorEast = -3.0f, WallLeft = -1.2f, WallRight = -2.8f;

// The order inside each table matters: the one-cell props are floor west, floor east, wall left,
// wall right, then come the three two-cell props centred around x -4. The lambdas capture nothing
// and get the look as an argument, so the result can outlive this call.
ThemeProps PropsOf(ThemeType theme) {
    switch (theme) {
    case ThemeType::Hospital:
        return {{[](auto& r, auto& l) { Cabinet(r, l, FloorWest, l.Furniture[0], 2.4f); },
                 [](auto& r, auto& l) {
                     Furniture(r, Frame, "Pole", FloorEast, 0, 1.2f, {0.15f, 4.2f, 0.15f}, Rgb(0xaab2c8));
                     // Shifted 0.3 west so that the bag hangs beside the pole and still touches
                     // it, below the pole's top at 4.2.
                     Furniture(r, Frame, "Bag", FloorEast + 0.3f, 3.2f, 1.1f, {0.5f, 0.8f, 0.3f}, l.Furniture[2]);
                 },
                 [](auto& r, auto& l) { WallFrame(r, l, WallLeft, 4.0f, {1.6f, 1.1f}, Rgb(0xff5a5f)); },
                 [](auto& r, auto& l) {
                     // Both bars are centred near y 4.38 (4.2 + 0.35 / 2 and 3.78 + 1.2 / 2). They
                     // share a front plane, which does not show because they share a colour.
                     Furniture(r, Frame, "Cross", WallRight, 4.2f, 0, {1.2f, 0.35f, 0.1f}, l.Furniture[3]);
                     Furniture(r, Frame, "CrossV", WallRight, 3.78f, 0, {0.35f, 1.2f, 0.1f}, l.Furniture[3]);
                 }},
                {[](auto& r, auto& l) { Bed(r, l, -4, 5.6f, l.Furniture[0], l.Furniture[1]); },
                 [](auto& r, auto& l) {
                     // The curtain covers x -3.8 to -0.6 and the bed -7.6 to -4, so the bed stays
                     // visible beside it.
                     Furniture(r, Frame, "Curtain", -2.2f, 0.3f, 1.5f, {3.2f, 4.8f, 0.1f}, l.Furniture[2]);
                     Bed(r, l, -5.8f, 3.6f, l.Furniture[0], l.Furniture[1]);
                 },
                 [](auto& r, auto& l) {
                     Desk(r, l, -4, 4.8f, l.Furniture[0], l.Furniture[1]);
                     Furniture(r, Frame, "Chart", -4, 4.0f, 0, {2.4f, 1.4f, 0.1f}, l.Furniture[2]);
                 }}};
    case ThemeType::Office:
        return {{[](auto& r, auto& l) { Plant(r, l, FloorWest); },
                 [](auto& r, auto& l) {
                     Furniture(r, Frame, "Cooler", FloorEast, 0, 0.3f, {0.9f, 2.2f, 0.9f}, Rgb(0xf4f7fb));
                     Furniture(r, Frame, "Water", FloorEast, 2.2f, 0.4f, {0.7f, 1.0f, 0.7f}, l.Furniture[2]);
                 },
                 [](auto& r, auto& l) {
                     Furniture(r, Frame, "Clock", WallLeft, 4.6f, 0, {0.9f, 0.9f, 0.12f}, Rgb(0xf4f7fb));
                     // Starts near the dial's centre (4.6 + 0.45 = 5.05) and points up, ending at
                     // 5.4, inside the rim at 5.5.
                     Furniture(r, Frame, "Hand", WallLeft, 5.0f, 0.12f, {0.1f, 0.4f, 0.03f}, l.Trim);
                 },
                 [](auto& r, auto& l) { WallFrame(r, l, WallRight, 3.8f, {1.8f, 1.3f}, l.Furniture[3]); }},
                {[](auto& r, auto& l) { Desk(r, l, -4, 5.2f, l.Furniture[0], l.Furniture[2]); },
                 [](auto& r, auto& l) {
                     // The row fits two cells without touching: cabinets at -2.7 to -1.3 and -4.3
                     // to -2.9, the desk at -7.5 to -4.9.
                     Cabinet(r, l, -2.0f, l.Furniture[0], 2.8f);
                     Cabinet(r, l, -3.6f, Shade(l.Furniture[0], 0.9f), 2.8f);
                     Desk(r, l, -6.2f, 2.6f, l.Furniture[0], l.Furniture[2]);
                 },
                 [](auto& r, auto& l) {
                     Furniture(r, Frame, "Copier", -3.0f, 0, 0.1f, {2.6f, 2.2f, 1.45f}, Rgb(0xe6e9f0));
                     Furniture(r, Frame, "CopierLid", -3.0f, 2.2f, 0.1f, {2.6f, 0.2f, 1.4f}, l.Furniture[1]);
                     Plant(r, l, -6.2f);
                 }}};
    case ThemeType::PoliceStation:
        return {{[](auto& r, auto& l) { Cabinet(r, l, FloorWest, l.Furniture[1], 2.6f); },
                 [](auto& r, auto& l) {
                     Furniture(r, Frame, "Bench", FloorEast, 0.7f, 0.2f, {1.6f, 0.25f, 1.0f}, l.Trim);
                     Furniture(r, Frame, "BenchLeg", FloorEast, 0, 0.4f, {1.2f, 0.7f, 0.5f}, Shade(l.Trim, 0.7f));
                 },
                 [](auto& r, auto& l) {
                     Furniture(r, Frame, "Badge", WallLeft, 4.0f, 0, {1.0f, 1.2f, 0.12f}, l.Furniture[2]);
                     Furniture(r, Frame, "BadgeStar", WallLeft, 4.35f, 0.12f, {0.45f, 0.45f, 0.04f}, l.Furniture[0]);
                 },
                 [](auto& r, auto& l) { WallFrame(r, l, WallRight, 3.9f, {1.6f, 1.2f}, Rgb(0xf4f7fb)); }},
                {[](auto& r, auto& l) {
                     // Nine bars, 0.85 apart, run from -0.6 to -7.4, leaving the same 0.6 at both
                     // ends of the two cells. A new count or step needs the other adjusted to keep
                     // that.
                     for (int i = 0; i < 9; ++i)
                         Furniture(r, Frame, "Bar" + std::to_string(i), -0.6f - i * 0.85f, 0, 2.9f,
                                   {0.14f, DecorHeight, 0.14f}, Rgb(0x747c99));
                     Furniture(r, Frame, "Cot", -4, 0, 0.1f, {4.0f, 0.8f, 1.4f}, l.Furniture[1]);
                 },
                 [](auto& r, auto& l) { Lockers(r, l, -4, 6, l.Furniture[0]); },
                 [](auto& r, auto& l) {
                     Desk(r, l, -4, 5.0f, Rgb(0x8a5a3a), l.Furniture[0]);
                     Furniture(r, Frame, "Map", -4, 4.1f, 0, {3.0f, 1.6f, 0.1f}, Rgb(0xd8cfa8));
                 }}};
    case ThemeType::School:
        return {{[](auto& r, auto& l) {
                     Furniture(r, Frame, "GlobeStand", FloorWest, 0, 0.6f, {0.5f, 1.4f, 0.5f}, l.Trim);
                     Furniture(r, Frame, "Globe", FloorWest, 1.4f, 0.4f, {1.0f, 1.0f, 0.9f}, l.Furniture[3]);
                 },
                 [](auto& r, auto& l) { Plant(r, l, FloorEast); },
                 [](auto& r, auto& l) { WallFrame(r, l, WallLeft, 4.1f, {1.5f, 1.1f}, l.Furniture[1]); },
                 [](auto& r, auto& l) {
                     Furniture(r, Frame, "Clock", WallRight, 4.6f, 0, {0.9f, 0.9f, 0.12f}, Rgb(0xffffff));
                     Furniture(r, Frame, "Hand", WallRight, 5.0f, 0.12f, {0.1f, 0.4f, 0.03f}, l.Trim);
                 }},
                {[](auto& r, auto& l) {
                     Board(r, l, -4, 5.6f, l.Furniture[0]);
                     // The two desks span -3.7 to -1.5 and -6.5 to -4.3, both under the board with
                     // a gap between them.
                     Desk(r, l, -2.6f, 2.2f, l.Furniture[2], l.Furniture[3]);
                     Desk(r, l, -5.4f, 2.2f, l.Furniture[2], l.Furniture[3]);
                 },
                 [](auto& r, auto& l) { Lockers(r, l, -4, 6, l.Furniture[1]); },
                 [](auto& r, auto& l) {
                     Cabinet(r, l, -1.6f, l.Furniture[2], 3.4f);
                     Furniture(r, Frame, "Books", -1.6f, 3.4f, 0.2f, {1.2f, 0.6f, 0.8f}, l.Furniture[3]);
                     // Moved east and narrowed to span -7.2 to -2.8: the cabinet is 3.4 tall,
                     // above the board's lower edge, and reaches x -2.3.
                     Board(r, l, -5.0f, 4.4f, l.Furniture[0]);
                 }}};
    case ThemeType::Apartment:
        // Leaves the switch for the return below, which thus also serves a theme value without a
        // case of its own.
        break;
    }
    return {{[](auto& r, auto& l) { Plant(r, l, FloorWest); },
             [](auto& r, auto& l) {
                 Furniture(r, Frame, "Table", FloorEast, 0, 0.4f, {1.4f, 1.0f, 1.0f}, l.Furniture[2]);
                 Furniture(r, Frame, "Lamp", FloorEast, 1.0f, 0.6f, {0.5f, 0.9f, 0.5f}, Rgb(0xfff3c4));
             },
             [](auto& r, auto& l) { WallFrame(r, l, WallLeft, 4.0f, {1.6f, 1.2f}, l.Furniture[1]); },
             [](auto& r, auto& l) {
                 Furniture(r, Frame, "Window", WallRight, 3.6f, 0, {1.8f, 1.8f, 0.12f}, l.Trim);
                 Furniture(r, Frame, "Night", WallRight, 3.75f, 0.12f, {1.5f, 1.5f, 0.04f}, Rgb(0x322e63));
             }},
            {[](auto& r, auto& l) { Sofa(r, l, -4, 5.0f, l.Furniture[0]); },
             [](auto& r, auto& l) { Bed(r, l, -4, 5.4f, Rgb(0xf4f7fb), l.Furniture[2]); },
             [](auto& r, auto& l) {
                 // Stand, set and glow build on each other: the set stands on the stand's top at
                 // 1.0, and the glow starts at the set's front, 0.4 + 0.2.
                 Furniture(r, Frame, "TvStand", -4, 0, 0.2f, {3.6f, 1.0f, 1.2f}, l.Furniture[2]);
                 Furniture(r, Frame, "Tv", -4, 1.0f, 0.4f, {2.8f, 1.7f, 0.2f}, Rgb(0x1b1733));
                 Furniture(r, Frame, "TvGlow", -4, 1.15f, 0.6f, {2.5f, 1.4f, 0.04f}, l.Furniture[1]);
                 Plant(r, l, -7.0f);
             }}};
}

// Same table shape and slot order as PropsOf, but without a theme: colours that vary come from the
// look passed to each builder.
ThemeProps ParkingProps() {
    return {{[](auto& r, auto& l) { Cone(r, l, FloorWest); },
             [](auto& r, auto& l) {
                 // DecorHeight is the height of the cavity, so the pillar joins floor and ceiling.
                 Furniture(r, Frame, "Pillar", FloorEast, 0, 0.1f, {0.9f, DecorHeight, 0.9f}, Rgb(0xaab2c8));
                 Furniture(r, Frame, "PillarStripe", FloorEast, 0.6f, 1.0f, {0.92f, 0.5f, 0.02f}, l.Furniture[3]);
             },
             [](auto& r, auto& l) {
                 Furniture(r, Frame, "Sign", WallLeft, 4.3f, 0, {1.2f, 1.2f, 0.12f}, l.Furniture[1]);
                 Furniture(r, Frame, "SignP", WallLeft, 4.55f, 0.12f, {0.5f, 0.7f, 0.04f}, Rgb(0xffffff));
             },
             [](auto& r, auto&) {
                 Furniture(r, Frame, "Pipe", WallRight, 5.6f, 0.1f, {2.8f, 0.35f, 0.35f}, Rgb(0x747c99));
             }},
            {[](auto& r, auto& l) { Car(r, l, -4, l.Furniture[0]); },
             [](auto& r, auto& l) { Car(r, l, -4, l.Furniture[1]); },
             [](auto& r, auto& l) {
                 // Parked 0.4 further east than the other cars: the body then ends at -1.6 and
                 // leaves room for the cone, which spans -1.2 to -0.4.
                 Car(r, l, -4.4f, l.Furniture[2]);
                 Cone(r, l, -0.8f);
             }}};
}

} // namespace marlow::maptemplates
