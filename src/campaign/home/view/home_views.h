// The templates of the home area: the home screen, the bottom tab bar and the chapters' boss figures.
#pragma once

namespace marlow {

void RegisterHomeViews();

} // namespace marlow
