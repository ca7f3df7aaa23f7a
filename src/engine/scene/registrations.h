// Everything the world has registered (scenes, templates, start-up hooks), taken and later put back whole: a test
// runner hands each test what the process had registered before any test ran, not what an earlier test added or
// replaced.
#pragma once

#include <memory>

namespace engine {

class Registrations;

std::shared_ptr<const Registrations> SaveRegistrations();
void RestoreRegistrations(const Registrations& saved);

} // namespace engine
