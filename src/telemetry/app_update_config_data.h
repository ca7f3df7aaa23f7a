// The app-update record of remote configuration (key "app_update_config"): the lowest client version allowed to run,
// the store links, and an alias to give the player. A default record asks for nothing.
#pragma once

#include <string>

#include "engine/json/record.h"

namespace marlow {

struct AppUpdateConfigData {
    // 0 or less: no requirement.
    int MinAppVersion = 0;
    std::string AndroidStoreUrl;
    std::string IosStoreUrl;
    std::string UserAlias;
    RECORD((MinAppVersion, "min_app_version"), (AndroidStoreUrl, "android_store_url"), (IosStoreUrl, "ios_store_url"),
           (UserAlias, "User_Alias"))
};

} // namespace marlow
