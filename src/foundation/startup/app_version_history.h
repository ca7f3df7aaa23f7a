// The versions this install has run, oldest first, kept in the preferences: the build's integer client version
// (AppVersionHistory) and the platform's version name (AppBuildVersionHistory). A version is appended unless it is
// the last one already, so a downgrade and upgrade read 3, 4, 3, 4.
#pragma once

#include <string>
#include <vector>

namespace marlow {

template <class T>
class VersionHistory {
public:
    // Appends the installed version unless it is unknown or already the last entry; true when it was appended.
    static bool RecordCurrentVersion();
    // Loaded from the preferences once per run.
    static const std::vector<T>& History() { return Load(); }
    // The first entry; -1 (or empty) when there is none.
    static T FirstVersion();
    // The second-to-last entry; -1 (or empty) when there are fewer than two.
    static T PreviousVersion();
    // Drops the loaded list, as a new run would.
    static void Forget();

private:
    static std::vector<T>& Load();
};

// The integer client versions under the preference key "AppVersionHistory".
using AppVersionHistory = VersionHistory<int>;
// The version names under "AppBuildVersionHistory".
using AppBuildVersionHistory = VersionHistory<std::string>;

extern template class VersionHistory<int>;
extern template class VersionHistory<std::string>;

} // namespace marlow
