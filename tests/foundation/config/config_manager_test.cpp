/*
 * Checks how JSON documents become config records, first through the static readers of
 * ConfigHelpers and then through the ConfigManager singleton that loads the game's documents
 * together. The reader tests write documents into a scoped resource store, read them back and
 * inspect both the record and the log, since a failure may show as a null, an exception or a
 * logged fallback. Remote values are put into a fake under a key and take effect at the next read.
 * The manager keeps its loaded configs between tests, so a test that loads from a scoped store has
 * to load the shipped documents again before it ends.
 */
#include <gtest/gtest.h>

#include "config_test_support.h"
#include "foundation/config/config_helpers.h"
#include "foundation/config/config_manager.h"
#include "foundation/config/enum_field_finder.h"
#include "foundation/player/profile_documents.h"
#include "items/config/item_config_manager.h"
#include "items/energy/energy_config.h"
#include "support/expect_log.h"

namespace {

using marlow::ConfigHelpers;
using marlow::GameConfig;
using testsupport::FakeRemoteConfig;
using testsupport::Logged;
using testsupport::LoggedExactly;

// The type names Flavour and Snack appear in the log texts expected below, so renaming either one
// changes those expectations too.
enum class Flavour { None = 0, Sweet = 1, Sour = 2 };
ENUM_NAMES(Flavour, None, Sweet, Sour)

struct Snack {
    std::string Name;
    // The default is 1 rather than 0, so a record whose JSON leaves Count out still holds a usable
    // value.
    int Count = 1;
    // ReadDictionaryConfig fills this member from the entry's key, so the JSON of an entry need
    // not repeat its type.
    Flavour TypeConfig = Flavour::None;
    RECORD(Name, Count, TypeConfig)
};

class ConfigReaderTest : public testing::Test {
protected:
    // Starts empty for each test: a document exists only once the test has written it, under its
    // full path with the .json ending, while the readers take the bare name.
    testsupport::ScopedResourceStore store;
    testsupport::RemoteScope remoteScope;
};

TEST_F(ConfigReaderTest, AMissingDocumentIsNullAndLogged) {
    // A missing document is an ordinary result, a null and a log entry. Only a document that
    // exists but cannot be read throws.
    EXPECT_EQ(ConfigHelpers<GameConfig>::ReadConfig("GameConfig"), nullptr);
    EXPECT_TRUE(LoggedExactly(engine::LogLevel::Error, "Không tìm thấy file config 'GameConfig' trong 'Configs/'."));
}

TEST_F(ConfigReaderTest, OmittedMembersKeepTheirDefaultsAndUnknownOnesAreIgnored) {
    store.Write("Configs/GameConfig.json",
                R"({"CoinDefault": 40, "SomethingOld": true, "TextDamage": {"CritColorHex": "00FF00"}})");
    auto config = ConfigHelpers<GameConfig>::ReadConfig("GameConfig");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->CoinDefault, 40);
    // This value and the two after it are absent from the JSON, so they come from the record's own
    // member initialisers. Changing a default there means changing it here.
    EXPECT_EQ(config->ExitRoomCount, 2);
    EXPECT_FLOAT_EQ(config->weightSpan2Room, 8);
    EXPECT_FLOAT_EQ(config->RunEndRewardAdsMultiplier, 2);
    EXPECT_EQ(config->TextDamage.CritColorHex, "00FF00");
    // Defaults hold inside nested records too: TextDamage is present with one member, and the
    // other keeps its initial value instead of being blanked.
    EXPECT_EQ(config->TextDamage.MissColorHex, "BFBFBF");
}

TEST_F(ConfigReaderTest, TheJsonNullIsNoDocument) {
    store.Write("Configs/GameConfig.json", "null");
    EXPECT_EQ(ConfigHelpers<GameConfig>::ReadConfig("GameConfig"), nullptr);
}

TEST_F(ConfigReaderTest, AShippedDocumentThatCannotBeReadNamesItsFileAndMember) {
    store.Write("Configs/GameConfig.json", R"({"CoinDefault": "lots"})");
    // A plain EXPECT_THROW would not show the message, and the message has to lead to both the
    // file and the member at fault. FAIL returns from the test, so a read that does not throw
    // never reaches the checks in the handler.
    try {
        ConfigHelpers<GameConfig>::ReadConfig("GameConfig");
        FAIL() << "expected a read error";
    } catch (const marlow::ConfigReadError& error) {
        EXPECT_NE(std::string(error.what()).find("Configs/GameConfig.json"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("CoinDefault"), std::string::npos) << error.what();
    }
    // The text breaks off after the comma. A syntax error gives the same exception type as a value
    // of the wrong type.
    store.Write("Configs/GameConfig.json", R"({"CoinDefault": 1,)");
    EXPECT_THROW(ConfigHelpers<GameConfig>::ReadConfig("GameConfig"), marlow::ConfigReadError);
}

TEST_F(ConfigReaderTest, ARemotePatchChangesTheDocumentAndABrokenOneGivesTheShippedValue) {
    store.Write("Configs/GameConfig.json", R"({"CoinDefault": 500, "GemDefault": 50})");
    auto remote = FakeRemoteConfig::Install();

    remote->Values["config_game"] = R"({"CoinDefault":777})";
    auto patched = ConfigHelpers<GameConfig>::ReadConfig("GameConfig");
    EXPECT_EQ(patched->CoinDefault, 777);
    // The patch is merged member by member: it names only CoinDefault, so GemDefault keeps the 50
    // of the shipped document.
    EXPECT_EQ(patched->GemDefault, 50);

    remote->Values["config_game"] = R"({"CoinDefault":)";
    // Each call reads and merges afresh, so the 777 of the previous patch leaves no trace.
    EXPECT_EQ(ConfigHelpers<GameConfig>::ReadConfig("GameConfig")->CoinDefault, 500);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "[RemoteConfig] Invalid patch for Configs/GameConfig"));

    // Valid JSON that does not fit the record.
    remote->Values["config_game"] = R"({"CoinDefault":"many"})";
    // The same kind of mismatch throws when it is in the shipped document. Coming from a patch it
    // is logged, and the shipped 500 is used.
    EXPECT_EQ(ConfigHelpers<GameConfig>::ReadConfig("GameConfig")->CoinDefault, 500);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "[RemoteConfig] Không parse được config 'GameConfig' sau khi merge"));

    // A patch that replaces the object with an array, or with null, falls back too.
    remote->Values["config_game"] = "[1]";
    EXPECT_EQ(ConfigHelpers<GameConfig>::ReadConfig("GameConfig")->CoinDefault, 500);
    remote->Values["config_game"] = "null";
    // A null patch differs from a shipped null: the shipped document still stands, so the result
    // can be dereferenced.
    EXPECT_EQ(ConfigHelpers<GameConfig>::ReadConfig("GameConfig")->CoinDefault, 500);
}

TEST_F(ConfigReaderTest, ADocumentOutsideThePatchTableIsNeverPatched) {
    store.Write("Configs/Snacks.json", R"({"Name": "shipped"})");
    auto remote = FakeRemoteConfig::Install();
    remote->Values["config_snacks"] = R"({"Name":"remote"})";
    EXPECT_EQ(ConfigHelpers<Snack>::ReadConfig("Snacks")->Name, "shipped");
}

TEST_F(ConfigReaderTest, FolderDocumentsAreKeyedByName) {
    store.Write("Configs/LevelConfig/Level_2.json", R"({"Name": "two"})");
    store.Write("Configs/LevelConfig/Level_1.json", R"({"Name": "one", "Count": 3})");
    auto levels = ConfigHelpers<Snack>::ReadDictFolderConfig("LevelConfig");
    ASSERT_EQ(levels.size(), 2u);
    // Level_2 was written first, yet Level_1 leads: the map is ordered by key, and the key is the
    // file's name without folder or ending.
    EXPECT_EQ(levels.begin()->first, "Level_1");
    EXPECT_EQ(levels.at("Level_1")->Count, 3);
    EXPECT_EQ(levels.at("Level_2")->Name, "two");
    // A folder with no documents gives an empty map, not an error to catch.
    EXPECT_TRUE(ConfigHelpers<Snack>::ReadDictFolderConfig("Nothing").empty());
}

TEST_F(ConfigReaderTest, MergedFolderFilesLetTheLaterFileWinAndSkipBrokenOnes) {
    store.Write("Configs/AgentConfig/a.json", R"({"K": {"Name": "from a"}, "A": {"Name": "only a"}})");
    store.Write("Configs/AgentConfig/b.json", R"({"K": {"Name": "from b"}})");
    store.Write("Configs/AgentConfig/c.json", R"({"C": {"Name": )");
    store.Write("Configs/AgentConfig/d.json", "   ");
    auto agents = ConfigHelpers<Snack>::ReadDictFolderMergeFiles<Snack>("AgentConfig");
    // Only K and A remain: c breaks off in the middle of its entry and d holds nothing but blanks,
    // and neither stops the other files from being merged.
    EXPECT_EQ(agents.size(), 2u);
    EXPECT_EQ(agents.at("K")->Name, "from b");
    EXPECT_EQ(agents.at("A")->Name, "only a");
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "[Config] Trùng key 'K' — ghi đè bởi file 'b'."));
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "[Config] Không parse được 'Configs/AgentConfig/c'"));
}

TEST_F(ConfigReaderTest, EnumKeyedDictionariesSetTheirTypeMember) {
    // This reader takes the JSON text itself, not a document name. Keys match enum names without
    // regard to case, so "sweet" becomes Flavour::Sweet.
    auto snacks =
        ConfigHelpers<Snack>::ReadDictionaryConfig<Flavour>(R"({"sweet": {"Name": "cake"}, "Sour": {}, "None": null})");
    ASSERT_EQ(snacks.size(), 3u);
    EXPECT_EQ(snacks.at(Flavour::Sweet)->TypeConfig, Flavour::Sweet);
    EXPECT_EQ(snacks.at(Flavour::Sour)->TypeConfig, Flavour::Sour);
    // The null entry keeps its key and counts towards the size of 3, so code that walks such a
    // dictionary must expect null values.
    EXPECT_EQ(snacks.at(Flavour::None), nullptr);
    EXPECT_TRUE(LoggedExactly(engine::LogLevel::Error, "Thông tin đầu vào không hợp lệ.")) << "the null entry";
    // An unknown key ends the whole read with an exception, unlike a null entry, which is only
    // logged.
    EXPECT_THROW(ConfigHelpers<Snack>::ReadDictionaryConfig<Flavour>(R"({"Bitter": {}})"), marlow::ConfigReadError);
    EXPECT_TRUE(LoggedExactly(engine::LogLevel::Error, "Giá trị 'Bitter' không hợp lệ cho Enum 'Flavour'."));
}

TEST(EnumFieldFinder, SetsANamedEnumerationMemberOrSaysWhyNot) {
    Snack snack;
    EXPECT_TRUE(marlow::EnumFieldFinder::SetEnumFieldByName(&snack, "TypeConfig", "SOUR"));
    EXPECT_EQ(snack.TypeConfig, Flavour::Sour);

    // Name exists but is a string, so it is refused in the same way as a member that does not
    // exist.
    EXPECT_FALSE(marlow::EnumFieldFinder::SetEnumFieldByName(&snack, "Name", "Sour"));
    EXPECT_TRUE(
        LoggedExactly(engine::LogLevel::Warning, "Không tìm thấy trường Enum nào có tên 'Name' trong 'Snack'."));
    EXPECT_FALSE(marlow::EnumFieldFinder::SetEnumFieldByName(&snack, "TypeConfig", "Bitter"));
    EXPECT_TRUE(LoggedExactly(engine::LogLevel::Error, "Giá trị 'Bitter' không hợp lệ cho Enum 'Flavour'."));
    // The record type is spelled out because it cannot be deduced from nullptr.
    EXPECT_FALSE(marlow::EnumFieldFinder::SetEnumFieldByName<Snack>(nullptr, "TypeConfig", "Sour"));
    EXPECT_TRUE(LoggedExactly(engine::LogLevel::Error, "Thông tin đầu vào không hợp lệ."));
    // Still Sour from the first call: none of the refused calls changed the record.
    EXPECT_EQ(snack.TypeConfig, Flavour::Sour);
}

TEST(ConfigManager, LoadsTheShippedGameConfig) {
    testsupport::RemoteScope scope;
    marlow::ConfigManager::Instance().ReadLocalConfigs();
    ASSERT_NE(marlow::ConfigManager::GameConfig(), nullptr);
    // Checks only that the amounts are positive, so the shipped numbers can be tuned without
    // touching this test.
    EXPECT_GT(marlow::ConfigManager::GameConfig()->CoinDefault, 0);
    EXPECT_GT(marlow::ConfigManager::GameConfig()->GemDefault, 0);
    EXPECT_TRUE(marlow::ConfigManager::Instance().ReadConfigTextAsset("GameConfig").has_value());
    // The second argument replaces the folder that is searched, and a document not found there
    // gives an empty optional.
    EXPECT_FALSE(marlow::ConfigManager::Instance().ReadConfigTextAsset("GameConfig", "Elsewhere/").has_value());
}

TEST(ConfigManager, ANewLoadTakesTheRemoteCoinsAndABrokenPatchTheShippedOnes) {
    testsupport::RemoteScope scope;
    marlow::ConfigManager::Instance().ReadLocalConfigs();
    // Taken as a plain number before any patch is installed, because the later loads change what
    // GameConfig returns.
    const int shipped = marlow::ConfigManager::GameConfig()->CoinDefault;
    auto remote = FakeRemoteConfig::Install();
    remote->Values["config_game"] = R"({"CoinDefault":777})";
    marlow::ConfigManager::Instance().ReadLocalConfigs();
    EXPECT_EQ(marlow::ConfigManager::GameConfig()->CoinDefault, 777);
    // The closing brace is missing, so the patch is rejected whole: the result is neither its 77
    // nor the 777 of the load before, but the shipped amount.
    remote->Values["config_game"] = R"({"CoinDefault":77)";
    marlow::ConfigManager::Instance().ReadLocalConfigs();
    EXPECT_EQ(marlow::ConfigManager::GameConfig()->CoinDefault, shipped);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "[RemoteConfig] Invalid patch for Configs/GameConfig"));
}

TEST(ConfigManager, EnergyAndItemsComeFromTheirDocumentsOrFallBackWhenMissing) {
    testsupport::RemoteScope scope;
    {
        testsupport::ScopedResourceStore store;
        store.Write("Configs/EnergyConfig.json", R"({"EnergyMaxCap": 30, "EnergyRegenTime": 0})");
        store.Write("Configs/ItemConfig/ResourceItems.json", R"({"Gem": {"IconId": "Gem"}})");
        // Just two documents exist in this store, so the load reports others as missing, and those
        // errors are expected here.
        testsupport::AllowLoggedError("Không tìm thấy file config");
        testsupport::AllowLoggedError("[WeaponSkill] Config not found");
        marlow::ConfigManager::Instance().ReadLocalConfigs();
        ASSERT_NE(marlow::ConfigManager::EnergyConfig(), nullptr);
        EXPECT_EQ(marlow::ConfigManager::EnergyConfig()->EnergyMaxCap, 30);
        EXPECT_EQ(marlow::ConfigManager::EnergyConfig()->EnergyRegenTime, 1.0f) << "normalised after loading";
        // Compares addresses: the profile code must see the very object the manager holds, not a
        // copy or one left from an earlier load.
        EXPECT_EQ(marlow::ProfileDocuments::Energy(), marlow::ConfigManager::EnergyConfig().get());
        EXPECT_NE(marlow::ItemConfigManager::GetConfig("Gem"), nullptr);
        EXPECT_EQ(marlow::ItemConfigManager::GetConfig("Coin"), nullptr);
        EXPECT_TRUE(marlow::ConfigManager::GearItemConfigs().empty()) << "no equipment document: no gear";
    }
    {
        testsupport::ScopedResourceStore empty;
        testsupport::AllowLoggedError("Không tìm thấy file config");
        testsupport::AllowLoggedError("[WeaponSkill] Config not found");
        // The load in the block above lacked the same offer documents, and its reports could
        // otherwise be counted a second time below.
        engine::Log::ClearHistory();
        marlow::ConfigManager::Instance().ReadLocalConfigs();
        // The offers' documents are read in the order of the table, each missing one reported as it is read.
        std::vector<std::string> missing;
        // Walks the log from start to end and collects names as they turn up, so the comparison
        // checks the order and also that each document is reported exactly once.
        for (const auto& entry : engine::Log::History())
            for (const char* name : {"'StarterPackConfig'", "'ChapterPackConfig'", "'PremiumCardConfig'",
                                     "'ShopFreeDailyConfig'", "'CollectionConfig'", "'SideModeTicketConfig'"})
                if (entry.Message.find(name) != std::string::npos) missing.emplace_back(name);
        EXPECT_EQ(missing,
                  (std::vector<std::string>{"'StarterPackConfig'", "'ChapterPackConfig'", "'PremiumCardConfig'",
                                            "'ShopFreeDailyConfig'", "'CollectionConfig'", "'SideModeTicketConfig'"}));
        ASSERT_NE(marlow::ConfigManager::EnergyConfig(), nullptr) << "defaults without a document";
        // Compared with a fresh EnergyConfig, which also shows that the cap of 30 from the
        // previous block is not carried over.
        EXPECT_EQ(marlow::ConfigManager::EnergyConfig()->EnergyMaxCap, marlow::EnergyConfig{}.EnergyMaxCap);
        // The Gem entry loaded in the previous block is gone: a load without item documents
        // empties the table.
        EXPECT_TRUE(marlow::ItemConfigManager::Codes().empty());
    }
    // Has to stay outside the blocks above, since inside them the load would read from the scoped
    // store.
    marlow::ConfigManager::Instance().ReadLocalConfigs(); // the shipped documents again for the tests after
}

} // namespace
