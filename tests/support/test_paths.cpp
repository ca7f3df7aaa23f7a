#include "support/test_paths.h"

namespace marlow {

// Set for this one file by the build, so the other test files compile the same in every checkout.
std::filesystem::path TestsDir() { return MARLOW_TESTS_DIR; }

} // namespace marlow
