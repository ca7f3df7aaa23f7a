// The pooled effect templates under "Prefab/Pool/" (damage numbers, drifting texts, run-reward texts), registered
// before the main scene indexes its pooled templates.
#pragma once

namespace marlow {

void RegisterEffectTemplates();

} // namespace marlow
