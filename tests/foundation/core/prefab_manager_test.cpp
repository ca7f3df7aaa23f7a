/*
 * Checks the registry that gives each pooled template an enumeration key, and the
 * text-to-enumeration conversion. The first test registers five templates, lets Init read them,
 * then looks them up by key as nodes and as components and spawns copies from what it gets back.
 * Registration has to come before Init, since the lookups rely on what Init found. The second test
 * feeds ToEnum names, numbers and unknown text directly.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene.h"
#include "foundation/core/custom_extensions.h"
#include "foundation/core/pool_object.h"
#include "foundation/core/prefab_manager.h"
#include "foundation/core/spawn.h"
#include "support/expect_log.h"

namespace {

struct Marked : engine::Component, marlow::IPrefab {
    // Tells a dormant template from a live copy: it stays false on the registered node and turns
    // true once a spawned copy wakes.
    bool Woke = false;
    void Awake() override { Woke = true; }
};
struct OtherMarked : engine::Component, marlow::IPrefab {};

enum class Colour { Red, Green };
// Colour has no None member, which is what makes its failed conversion throw where PrefabEnum
// falls back.
ENUM_NAMES(Colour, Red, Green)

// Every template of the registry's folder is registered here, so that no other test adds to what Init reads.
void RegisterPoolTemplates() {
    engine::World::RegisterTemplate("Prefab/Pool/textdamage", [](engine::Node& root) { root.Add<Marked>(); });
    engine::World::RegisterTemplate("Prefab/Pool/HeartPoof", [](engine::Node& root) { root.Add<OtherMarked>(); });
    engine::World::RegisterTemplate("Prefab/Pool/Unmarked", [](engine::Node& root) { root.AddChild("Child"); });
    engine::World::RegisterTemplate("Prefab/Pool/FirstStranger", [](engine::Node& root) { root.Add<Marked>(); });
    engine::World::RegisterTemplate("Prefab/Pool/SecondStranger", [](engine::Node& root) { root.Add<OtherMarked>(); });
}

} // namespace

TEST(PrefabManagerTest, RegistersMarkedTemplatesByNameAndSpawnsCopiesOfThem) {
    engine::World world;
    RegisterPoolTemplates();
    auto& registry = marlow::PrefabManager::Instance();
    registry.Init();

    engine::Node* damage = registry.GetPrefab(marlow::PrefabEnum::TextDamage);
    ASSERT_NE(damage, nullptr) << "names are read ignoring case";
    EXPECT_FALSE(damage->ActiveInHierarchy());
    EXPECT_FALSE(damage->Get<Marked>()->Woke) << "the registered template stays dormant";
    EXPECT_EQ(registry.GetPrefab<Marked>(marlow::PrefabEnum::TextDamage), damage->Get<Marked>());
    EXPECT_EQ(registry.GetPrefab<OtherMarked>(marlow::PrefabEnum::TextDamage), nullptr);

    // Names that are no member both land on None: the later one wins.
    EXPECT_NE(registry.GetPrefab<OtherMarked>(marlow::PrefabEnum::None), nullptr);

    // Copies are named after the template plus a running number. Spawning by node gives 0 and
    // spawning by component gives 1, so both ways share one count.
    engine::Node* copy = marlow::Spawn(*damage, {1, 0, 0});
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->Get<Marked>()->Woke);
    EXPECT_EQ(copy->Name(), "textdamage0");
    Marked* another = marlow::Spawn(*registry.GetPrefab<Marked>(marlow::PrefabEnum::TextDamage), glm::vec3(0));
    ASSERT_NE(another, nullptr);
    EXPECT_EQ(another->GetNode().Name(), "textdamage1");

    // A key that no template of the game provides (the HP bar's, say, is registered by any test that fights).
    EXPECT_EQ(registry.Get(marlow::PrefabEnum::ViewAOE), nullptr);
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "Prefab of type ViewAOE not found in PrefabManager."));
}

TEST(PrefabManagerTest, ToEnumFallsBackToNone) {
    using marlow::CustomExtensions;
    using marlow::PrefabEnum;
    struct Case {
        const char* Text;
        PrefabEnum Expected;
    };
    // Text made of digits is taken as the value itself: "6" gives TextDamage, and "42" gives
    // PrefabEnum{42} although it is not turned into None.
    for (Case c : {Case{"textdamage", PrefabEnum::TextDamage}, Case{"HeartPoof", PrefabEnum::HeartPoof},
                   Case{"Missing", PrefabEnum::None}, Case{"", PrefabEnum::None}, Case{"6", PrefabEnum::TextDamage},
                   Case{"42", PrefabEnum{42}}})
        EXPECT_EQ(CustomExtensions::ToEnum<PrefabEnum>(c.Text), c.Expected) << c.Text;
    EXPECT_EQ(CustomExtensions::ToEnum<Colour>("GREEN"), Colour::Green);
    EXPECT_THROW(CustomExtensions::ToEnum<Colour>("Blue"), std::invalid_argument) << "no None to fall back to";
}
