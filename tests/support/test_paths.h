// Where the tests' own fixture files live in the source tree.
#pragma once

#include <filesystem>

namespace marlow {

// The tests/ folder of the checkout the runner was built from.
std::filesystem::path TestsDir();

} // namespace marlow
