/*
 * Checks which object a singleton's Instance points to as scenes load and nodes are destroyed, and
 * what the logger writes to the engine's history. The persistent kind keeps its first object,
 * while the plain kind moves to the newest. Destroy is followed by a frame before the tests look
 * at the outcome.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene.h"
#include "foundation/core/m_logger.h"
#include "foundation/core/singleton.h"
#include "support/expect_log.h"

namespace {

// Each type passes itself to the base, so the two keep separate instances.
struct Persistent : marlow::Singleton<Persistent> {};
struct Plain : marlow::Singleton<Plain> {};

class SingletonTest : public testing::Test {
protected:
    void Frame() { world.Frame(1.0 / 60, false); }
    engine::World world;
};

} // namespace

TEST_F(SingletonTest, PersistentKindKeepsTheFirstAcrossLoadsAndDiscardsTheCopyOfTheNextScene) {
    // Both scenes build the same object, so the second load brings a rival for the one that
    // survived the first.
    auto build = [](engine::Scene& scene) { scene.CreateNode("Manager").Add<Persistent>().IsPersistence = true; };
    engine::World::RegisterScene("SingletonFirst", build);
    engine::World::RegisterScene("SingletonSecond", build);
    ASSERT_TRUE(world.LoadScene("SingletonFirst"));
    Persistent* first = Persistent::Instance();
    ASSERT_NE(first, nullptr);
    // The reference can be tested for whether its object still lives, which the raw pointer
    // cannot.
    engine::Ref<Persistent> firstRef(first);

    ASSERT_TRUE(world.LoadScene("SingletonSecond"));
    Frame();
    ASSERT_TRUE(firstRef) << "the first instance outlives the load";
    EXPECT_EQ(Persistent::Instance(), first);
    EXPECT_EQ(world.ActiveScene().Root().Find("Manager"), nullptr) << "the second copy's object is destroyed";

    firstRef->GetNode().Destroy();
    Frame();
    EXPECT_EQ(Persistent::Instance(), nullptr);
}

TEST_F(SingletonTest, PlainKindFollowsTheNewestAndOnlyItsOwnTeardownClearsIt) {
    auto& older = world.ActiveScene().CreateNode("A").Add<Plain>();
    auto& newer = world.ActiveScene().CreateNode("B").Add<Plain>();
    EXPECT_EQ(Plain::Instance(), &newer);
    // The older object is no longer the instance, so its teardown must leave the newer one in
    // place.
    older.GetNode().Destroy();
    Frame();
    EXPECT_EQ(Plain::Instance(), &newer);
    newer.GetNode().Destroy();
    Frame();
    EXPECT_EQ(Plain::Instance(), nullptr);
}

TEST(MLoggerTest, WritesColouredAndChannelledLinesWhileEnabled) {
    engine::Log::ClearHistory();
    marlow::MLogger::Log("plain");
    marlow::MLogger::Log("warm", glm::vec4(1, 0.5f, 0, 1));
    marlow::MLogger::LogChannel("Bag", "merged");
    marlow::MLogger::LogChannel("Bag", "hot", glm::vec4(0, 0, 1, 1));
    // The switch is static and outlives this test, so it is turned on again below. It stops Log
    // but not Warning.
    marlow::MLogger::IsLogsEnabled = false;
    marlow::MLogger::Log("silenced");
    marlow::MLogger::Warning("still warned");
    marlow::MLogger::IsLogsEnabled = true;
    marlow::MLogger::Exception(std::runtime_error("boom"));

    std::vector<std::string> lines;
    for (const auto& entry : engine::Log::History())
        lines.push_back(entry.Message);
#ifdef M_LOG_ENABLE
    // Colour channels become two hex digits: 0.5 of 255 is 127.5, which gives 80. Alpha is not
    // written.
    EXPECT_EQ(lines, (std::vector<std::string>{"plain", "<color=#FF8000>warm</color>", "#Bag# merged",
                                               "#Bag# <color=#0000FF>hot</color>", "still warned", "boom"}));
#else
    EXPECT_EQ(lines, (std::vector<std::string>{"boom"}));
#endif
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "boom"));
}
