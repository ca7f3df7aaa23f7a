#include "map/templates/map_theme_looks.h"

#include "map/templates/map_box_builder.h"

namespace marlow::maptemplates {
namespace {

ThemeLook Make(std::array<uint32_t, 3> walls, uint32_t floor, uint32_t ceiling, uint32_t trim,
               std::array<uint32_t, 4> furniture, uint32_t light) {
    ThemeLook look;
    for (size_t i = 0; i < walls.size(); ++i)
        look.Walls[i] = Rgb(walls[i]);
    look.Floor = Rgb(floor);
    look.Ceiling = Rgb(ceiling);
    look.Trim = Rgb(trim);
    for (size_t i = 0; i < furniture.size(); ++i)
        look.Furniture[i] = Rgb(furniture[i]);
    look.Light = Rgb(light);
    return look;
}

// Apartment: warm peach, mint and rose homes with wooden floors and red sofas.
const ThemeLook Apartment = Make({0xf2c98a, 0xbfe3c8, 0xf4b8c4}, 0xc98a4a, 0xb9875a, 0x8a5a3a,
                                 {0xff5a5f, 0x45a8ff, 0x8a5a3a, 0x5fd35f}, 0xfff0c0);
// Hospital: pale aqua and clinic white, teal tiles, white beds and blue screens.
const ThemeLook Hospital = Make({0xa8e6d8, 0xdfe9f5, 0xcdeccf}, 0x6fa9a6, 0x9cc4c2, 0x3f7f8c,
                                {0xf4f7fb, 0x45a8ff, 0x7fd1c7, 0xff5a5f}, 0xe8fbff);
// Office: lilac, beige and cool grey-blue, blue carpet, grey desks and green plants.
const ThemeLook Office = Make({0xd6c8f0, 0xe6dcc6, 0xc9d2e3}, 0x5a6b8c, 0x9aa3b8, 0x4a4685,
                              {0x8d97ad, 0x2b2757, 0x45a8ff, 0x5fd35f}, 0xf2f6ff);
// Police station: navy, khaki and steel, dark floors, lockers and barred cells.
const ThemeLook PoliceStation = Make({0x8fa3c8, 0xd8cfa8, 0xb8bcc8}, 0x4a4f66, 0x6c7390, 0x2a68c9,
                                     {0x2a68c9, 0x747c99, 0xffc533, 0xff5a5f}, 0xdfe8ff);
// School: sunny yellow, sky blue and orange, honey wood, green boards and red lockers.
const ThemeLook School = Make({0xfbe46e, 0xa8d4f5, 0xf5c08a}, 0xd9a066, 0xc9b27a, 0x7a3fd0,
                              {0x2f9647, 0xff5a5f, 0xd98a12, 0x45a8ff}, 0xfff6d0);
// Parking: bare concrete with painted stripes, asphalt and cars.
const ThemeLook Parking = Make({0x9aa0ad, 0xa9a38f, 0x8f9bb0}, 0x4b4e5c, 0x777c8c, 0xffc533,
                               {0xff5a5f, 0x45a8ff, 0xaab2c8, 0xffc533}, 0xfff8e0);

} // namespace

const ThemeLook& LookOf(ThemeType theme) {
    switch (theme) {
    case ThemeType::Hospital:
        return Hospital;
    case ThemeType::Office:
        return Office;
    case ThemeType::PoliceStation:
        return PoliceStation;
    case ThemeType::School:
        return School;
    case ThemeType::Apartment:
        break;
    }
    return Apartment;
}

const ThemeLook& ParkingLook() { return Parking; }

} // namespace marlow::maptemplates
