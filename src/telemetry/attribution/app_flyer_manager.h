// Sends the attribution service's first-open event once per install, with the analytics user id.
#pragma once

#include <string_view>

#include "engine/scene/component.h"

namespace marlow {

class AppFlyerManager : public engine::Component {
public:
    static constexpr std::string_view FirstOpenKey = "AppFlyerUser";

    // The recorded component; while none is recorded, every read searches the running world for one.
    static AppFlyerManager* Instance();
    // Keeps this object across scene loads; on the install's first run stores "AppFlyerUser" = 1 and sends the
    // first-open event.
    void Init();
    static void FirstOpen(std::string_view deviceId);

protected:
    void OnDestroy() override;

private:
    inline static engine::Ref<AppFlyerManager> instance_;
};

} // namespace marlow
