/*
 * Checks that the instance lookup searches again after finding nothing and lets go of a destroyed
 * component, and that repeated starts record a single first open.
 */
#include <gtest/gtest.h>

#include "platform/preferences.h"
#include "telemetry/attribution/app_flyer_manager.h"
#include "telemetry/telemetry_fixture.h"

namespace {

using marlow::AppFlyerManager;
using testsupport::TelemetryWorld;

TEST(AppFlyerManager, AReadThatFoundNoneLooksAgainNextTime) {
    TelemetryWorld sdk;
    EXPECT_EQ(AppFlyerManager::Instance(), nullptr);
    auto& manager = sdk.world.ActiveScene().CreateNode("AppFlyerManager").Add<AppFlyerManager>();
    EXPECT_EQ(AppFlyerManager::Instance(), &manager) << "a component that came after an empty search is found";
    manager.GetNode().Destroy();
    // A frame passes before the lookup, so the check holds whether the node goes at once or at the
    // end of a frame.
    sdk.Frames(1);
    EXPECT_EQ(AppFlyerManager::Instance(), nullptr);
}

TEST(AppFlyerManager, TheFirstOpenGoesToTheAttributionProviderOncePerInstall) {
    TelemetryWorld sdk;
    sdk.StartSdk();
    auto& manager = sdk.world.ActiveScene().CreateNode("AppFlyerManager").Add<AppFlyerManager>();
    manager.Init();
    // The second start on the same component is the point: the count below must stay 1.
    manager.Init();
    size_t firstOpens = 0;
    for (const auto& [name, provider] : sdk.providerEvents)
        if (name == "af_First_Open") ++firstOpens;
    EXPECT_EQ(firstOpens, 1u);
    EXPECT_EQ(platform::Preferences::GetInt("AppFlyerUser"), 1);
}

} // namespace
