// Buildings from the layout generator for the role tests, in the same form as the small hand-made ones.
#pragma once

#include "building_fixture.h"

namespace testsupport {

// shape is a building shape's number (Rectangle 0 .. PlusShape 4). False when the generator gave up.
bool GenerateBuilding(int width, int height, int shape, int32_t seed, TestBuilding& out);

} // namespace testsupport
