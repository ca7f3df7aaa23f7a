/*
 * Checks how engine::json turns records into text and back, by populating small structs from JSON
 * and comparing members, written text and error messages exactly. RECORD lists, custom JsonRead
 * and JsonWrite functions and an AfterRead hook decide what passes between a struct and its text,
 * and member initialisers supply the defaults that reads fall back on. The last tests use the
 * layer beneath, where Parse fills a Value, a View walks it, a Writer builds one and Merge lays a
 * patch over it. The tests share struct definitions but no objects, so a changed default or member
 * order can break expectations far from it.
 */
#include "engine/json/json.h"

#include <gtest/gtest.h>

#include "support/expect_log.h"

namespace jsontest {

using engine::json::Populate;
using engine::json::Status;
using engine::json::Style;
using engine::json::ToText;

// The numbers count as much as the names: a member of this type is written as its number (3 for
// Epic), while a map key is written as its name ("Rare").
enum class Rarity { None = -1, Common = 0, Uncommon = 1, Rare = 2, Epic = 3 };
ENUM_NAMES(Rarity, None, Common, Uncommon, Rare, Epic)

enum class Plain { Zero, One }; // no names: written and keyed as numbers

// The tests repeat the defaults 45 and 600 as literals to recognise a member that was reset or
// left alone, so change them together.
struct Refill {
    int Capacity = 45;
    float SecondsPerUnit = 600;
    RECORD(Capacity, SecondsPerUnit)
};

// Must stay an aggregate with this member order, since the tests build it as Reward{"Gem", 2.5f,
// 3}.
struct Reward {
    std::string Code = "Coin";
    float Amount = 1;
    int Level = 1;
    RECORD(Code, Amount, Level)
};

// Holds a member of each kind the round trip covers. The expected text there spells them all out,
// so a member added to RECORD has to be added to that text too.
struct Profile {
    std::string Alias = "Default";
    int64_t Gold = 0;
    uint64_t Seed = 0;
    Rarity Best = Rarity::None;
    Plain Mode = Plain::Zero;
    bool Flag = false;
    double Ratio = 0.5;
    Refill Energy;
    std::vector<int> Slots = {1, 2, 3};
    std::vector<std::optional<Reward>> Bag;
    std::optional<int> Pending;
    std::shared_ptr<Reward> Featured;
    tsl::ordered_map<std::string, int> Counters;
    std::map<Rarity, int> ByRarity;
    tsl::ordered_map<Plain, bool> ByPlain;
    std::map<int, std::string> ByLevel;
    std::chrono::system_clock::time_point LastLogin{};
    std::string Renamed = "r";
    bool IsChanged = false;
    // A bare entry uses the member's own name as its key; Renamed goes by renamed_in_file instead,
    // and IsChanged is written but skipped when reading.
    RECORD(Alias, Gold, Seed, Best, Mode, Flag, Ratio, Energy, Slots, Bag, Pending, Featured, Counters, ByRarity,
           ByPlain, ByLevel, LastLogin, (Renamed, "renamed_in_file"), (IsChanged, engine::json::WriteOnly))
};

// A type with its own JSON form: written as "code:amount".
struct Tag {
    std::string Code;
    int Amount = 0;
};
// Splits at the first colon: "gold:3" has it at index 4, giving Code "gold" and Amount 3. If no
// string can be read, or it has no colon, out is left untouched; Fail gives just the reason, and
// the file and member path are put in front of it elsewhere.
void JsonRead(const engine::json::Reader& in, Tag& out) {
    std::string text;
    if (!in.ReadString(text)) return;
    auto colon = text.find(':');
    if (colon == std::string::npos) return in.Fail("expected code:amount");
    out.Code = text.substr(0, colon);
    out.Amount = std::stoi(text.substr(colon + 1));
}
// Joins the two parts in the form JsonRead takes apart, so {"gem", 4} becomes the string "gem:4"
// and not an object.
void JsonWrite(engine::json::Writer out, const Tag& value) {
    out.SetString(value.Code + ":" + std::to_string(value.Amount));
}

// Total is derived from Tags and kept out of RECORD, so it is absent from the text and has to be
// worked out after a read.
struct Hooked {
    std::vector<Tag> Tags;
    int Total = 0;
    // Starts again from zero because one object can be populated more than once, and the old sum
    // would otherwise be counted again.
    void AfterRead() {
        Total = 0;
        for (const auto& tag : Tags)
            Total += tag.Amount;
    }
    RECORD(Tags)
};

// Each member gets a value other than its default, so one that is lost on the way shows up as a
// difference.
TEST(Json, RoundTripKeepsEveryKindOfMember) {
    Profile profile;
    profile.Alias = "Zoë";
    // This is 2^53 + 1; passing through a double on the way would turn it into 9007199254740992.
    profile.Gold = 9007199254740993; // not exact as a double
    // The largest uint64_t, which does not fit int64_t, so it must not pass through a signed type.
    profile.Seed = 18446744073709551615u;
    profile.Best = Rarity::Epic;
    profile.Mode = Plain::One;
    profile.Flag = true;
    profile.Ratio = 0.1;
    // Widened to double, 0.1f is about 0.10000000149, yet the text must say 0.1: a float is
    // written with the digits a float needs.
    profile.Energy = {7, 0.1f};
    profile.Slots = {4};
    profile.Bag = {Reward{"Gem", 2.5f, 3}, std::nullopt};
    // An optional holding zero is written as 0; null is kept for one that holds nothing.
    profile.Pending = 0;
    profile.Featured = std::make_shared<Reward>(Reward{"Key", 1, 2});
    // Added out of alphabetical order to show that this map is written in insertion order.
    profile.Counters = {{"b", 2}, {"a", 1}};
    profile.ByRarity = {{Rarity::Rare, 5}};
    profile.ByPlain = {{Plain::One, true}};
    profile.ByLevel = {{-3, "x"}};
    // The 250 milliseconds come out as .25, without the trailing zero.
    profile.LastLogin = std::chrono::sys_days(std::chrono::year(2024) / 1 / 5) + std::chrono::hours(7) +
                        std::chrono::minutes(8) + std::chrono::seconds(9) + std::chrono::milliseconds(250);
    profile.Renamed = "q";
    profile.IsChanged = true;

    std::string text = ToText(profile, Style::Compact);
    EXPECT_EQ(text, R"({"Alias":"Zoë","Gold":9007199254740993,"Seed":18446744073709551615,"Best":3,"Mode":1,)"
                    R"("Flag":true,"Ratio":0.1,"Energy":{"Capacity":7,"SecondsPerUnit":0.1},"Slots":[4],)"
                    R"("Bag":[{"Code":"Gem","Amount":2.5,"Level":3},null],"Pending":0,)"
                    R"("Featured":{"Code":"Key","Amount":1.0,"Level":2},"Counters":{"b":2,"a":1},)"
                    R"("ByRarity":{"Rare":5},"ByPlain":{"1":true},"ByLevel":{"-3":"x"},)"
                    R"("LastLogin":"2024-01-05T07:08:09.25Z","renamed_in_file":"q","IsChanged":true})");

    Profile back;
    ASSERT_TRUE(Populate(back, text));
    // IsChanged falls back to false on reading, so that piece of the expected text is swapped. 16
    // is the length of "IsChanged":true with its quotes, and the position found in text still
    // holds because both calls write the same profile.
    EXPECT_EQ(ToText(back, Style::Compact),
              ToText(profile, Style::Compact).replace(text.find("\"IsChanged\":true"), 16, "\"IsChanged\":false"));
    EXPECT_EQ(back.Gold, 9007199254740993);
    EXPECT_EQ(back.Seed, 18446744073709551615u);
    EXPECT_EQ(back.LastLogin, profile.LastLogin);
    EXPECT_FALSE(back.IsChanged) << "a write-only member is never read back";
}

TEST(Json, IndentedTextLooksLikeTheSaveFile) {
    // Without a style the text is indented by two spaces, and a whole float keeps its ".0".
    EXPECT_EQ(ToText(Refill{}), "{\n  \"Capacity\": 45,\n  \"SecondsPerUnit\": 600.0\n}");
}

TEST(Json, MembersMatchExactlyThenIgnoringCase) {
    Refill refill;
    // Both spellings of Capacity are present and the exact one wins with 9; SECONDSPERUNIT has no
    // exact rival, so it matches ignoring case.
    ASSERT_TRUE(Populate(refill, R"({"capacity": 3, "Capacity": 9, "SECONDSPERUNIT": 2})"));
    EXPECT_EQ(refill.Capacity, 9);
    EXPECT_EQ(refill.SecondsPerUnit, 2);

    Profile profile;
    // A renamed member answers to its name in the file, in any case, and no longer to its C++
    // name. Keys that match nothing are passed over without an error.
    ASSERT_TRUE(Populate(profile, R"({"RENAMED_IN_FILE": "own name", "Renamed": "ignored", "unknown": 1})"));
    EXPECT_EQ(profile.Renamed, "own name");
}

TEST(Json, AbsentKeepsNullEmpties) {
    Profile profile;
    profile.Pending = 4;
    profile.Featured = std::make_shared<Reward>();
    profile.Alias = "kept";
    ASSERT_TRUE(Populate(profile, R"({"Gold": 5})"));
    EXPECT_EQ(profile.Alias, "kept");
    EXPECT_EQ(profile.Pending, 4);
    EXPECT_TRUE(profile.Featured);

    // Null is accepted for each of these kinds and is not an error: the optional and the pointer
    // let go of their values, and the text and the vector become empty.
    ASSERT_TRUE(Populate(profile, R"({"Pending": null, "Featured": null, "Alias": null, "Slots": null,
                                     "Energy": null})"));
    EXPECT_FALSE(profile.Pending.has_value());
    EXPECT_FALSE(profile.Featured);
    EXPECT_EQ(profile.Alias, "");
    EXPECT_TRUE(profile.Slots.empty());
    // A nested record has no empty state, so null leaves it with its defaults.
    EXPECT_EQ(profile.Energy.Capacity, 45);
}

TEST(Json, PopulateInPlaceReplacesCollectionsAndNestedRecords) {
    Profile profile;
    profile.Gold = 77;
    profile.Counters = {{"old", 1}};
    profile.Energy.SecondsPerUnit = 5; // not named below: a nested record the document names starts from defaults
    ASSERT_TRUE(Populate(profile, R"({"Slots": [9], "Counters": {"new": 2}, "Energy": {"Capacity": 1}})"));
    EXPECT_EQ(profile.Gold, 77);
    // The default {1, 2, 3} is replaced as a whole, neither extended nor overwritten element by
    // element.
    EXPECT_EQ(profile.Slots, std::vector<int>{9});
    ASSERT_EQ(profile.Counters.size(), 1u);
    EXPECT_EQ(profile.Counters.at("new"), 2);
    EXPECT_EQ(profile.Energy.Capacity, 1);
    EXPECT_EQ(profile.Energy.SecondsPerUnit, 600);
}

TEST(Json, EnumerationsByNameNumberAndKey) {
    Profile profile;
    // Names match in any case, and a map key made of digits is read as the number, so "2" becomes
    // Rare.
    ASSERT_TRUE(Populate(profile, R"({"Best": "rare", "Mode": 1, "ByRarity": {"epic": 1, "2": 4, "Uncommon": 3}})"));
    EXPECT_EQ(profile.Best, Rarity::Rare);
    EXPECT_EQ(profile.Mode, Plain::One);
    EXPECT_EQ(profile.ByRarity, (std::map<Rarity, int>{{Rarity::Epic, 1}, {Rarity::Rare, 4}, {Rarity::Uncommon, 3}}));
    ASSERT_TRUE(Populate(profile, R"({"Best": 9})")) << "a number is taken as it is, named or not";
    EXPECT_EQ(static_cast<int>(profile.Best), 9);
    EXPECT_EQ(engine::EnumName(Rarity::None), "None");
    // A value without a name is turned into its digits, so it still has a text form.
    EXPECT_EQ(engine::EnumName(static_cast<Rarity>(9)), "9");
    // Surrounding spaces and case are ignored, and digits are accepted too; a text that is neither
    // a name nor a number gives an empty result.
    EXPECT_EQ(engine::ParseEnum<Rarity>(" UNCOMMON "), Rarity::Uncommon);
    EXPECT_EQ(engine::ParseEnum<Rarity>("-1"), Rarity::None);
    EXPECT_FALSE(engine::ParseEnum<Rarity>("Legend"));
}

TEST(Json, ErrorsNameTheFileAndTheMemberPath) {
    Profile profile;
    Status status = Populate(profile,
                             R"({"Energy": {"Capacity": "lots", "SecondsPerUnit": -1e39}, "Ratio": 1e300,
                                 "Bag": [{}, {"Level": 1.5}, {"Amount": 3.4e38}], "Best": "Legend",
                                 "ByRarity": {"Gold": 1}, "Gold": 1e30, "Slots": {}, "LastLogin": "yesterday",
                                 "Alias": "still read"})",
                             "Configs/GameConfig.json");
    ASSERT_FALSE(status);
    // Errors come in the order of the RECORD list, not of the document: Gold is reported first
    // although Energy opens the text. Each line is the file, the member path with array indices or
    // map keys, then the reason.
    std::vector<std::string> expected = {
        R"(Configs/GameConfig.json: Gold: 1e+30 does not fit a whole number from -9223372036854775808 to 9223372036854775807)",
        R"(Configs/GameConfig.json: Best: 'Legend' is not a Rarity)",
        R"(Configs/GameConfig.json: Energy.Capacity: expected a number, found "lots")",
        R"(Configs/GameConfig.json: Energy.SecondsPerUnit: -1e+39 does not fit a float)",
        R"(Configs/GameConfig.json: Slots: expected an array)",
        R"(Configs/GameConfig.json: Bag[1].Level: expected a whole number, found 1.5)",
        R"(Configs/GameConfig.json: ByRarity.Gold: 'Gold' is not a Rarity)",
        R"(Configs/GameConfig.json: LastLogin: expected an ISO 8601 date-time, found "yesterday")",
    };
    EXPECT_EQ(status.Errors(), expected);
    EXPECT_EQ(profile.Alias, "still read") << "one bad member does not stop the others";
    EXPECT_EQ(profile.Energy.Capacity, 45);
    // A float beyond its range keeps its default; a double has room for it, and a float's own largest reads.
    EXPECT_EQ(profile.Energy.SecondsPerUnit, 600);
    EXPECT_EQ(profile.Ratio, 1e300);
    // The element whose Level failed stays in the array, so later elements keep their positions.
    ASSERT_EQ(profile.Bag.size(), 3u);
    EXPECT_FLOAT_EQ(profile.Bag[2]->Amount, 3.4e38f);

    // The colon after "Alias" is missing, which is on the third line. Text that cannot be parsed
    // gives one error, as there are no members to report on.
    Status broken = Populate(profile, "{\n  \"Gold\": 1,\n  \"Alias\" \"x\"\n}", "Configs/GameConfig.json");
    ASSERT_EQ(broken.Errors().size(), 1u);
    // rfind with position 0 tests for a prefix, which leaves the exact column and the parser's
    // wording open.
    EXPECT_EQ(broken.Errors()[0].rfind("Configs/GameConfig.json: not valid JSON at line 3, column", 0), 0u)
        << broken.Message();

    int number = 0;
    // With a bare value and no file name there is nothing to put before the reason, so the message
    // is the reason alone.
    Status outOfRange = Populate(number, "3000000000");
    EXPECT_EQ(outOfRange.Message(), "3000000000 does not fit a whole number from -2147483648 to 2147483647");
    Populate(profile, R"({"Energy": {"Capacity": true}})", "Configs/GameConfig.json").Log();
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error,
                                    "[Json] Configs/GameConfig.json: Energy.Capacity: expected a number, found true"));
}

TEST(Json, CommentsAreAllowed) {
    Refill refill;
    // Both comment styles are covered, one before the root value and one between members.
    ASSERT_TRUE(Populate(refill, "// refill tuning\n{ \"Capacity\": 12, /* per hour */ \"SecondsPerUnit\": 1 }"));
    EXPECT_EQ(refill.Capacity, 12);
}

TEST(Json, DatesReadAsIso8601) {
    using namespace std::chrono;
    struct Case {
        const char* Text;
        sys_time<nanoseconds> Expected;
    };
    const sys_days day = year(2024) / 3 / 1;
    // An offset is subtracted to reach UTC: 10:20:30+02:00 is 08:20:30, and 01:00-01:30 is 02:30.
    // A text without an offset is taken as UTC. In the last case the fraction still counts forward
    // before 1970, so 23:59:59.5 is 500 ms before the epoch.
    const Case cases[] = {
        {"2024-03-01", day},
        {"2024-03-01T10:20:30Z", day + 10h + 20min + 30s},
        {"2024-03-01T10:20:30.1234567Z", day + 10h + 20min + 30s + 123456700ns},
        {"2024-03-01T10:20:30+02:00", day + 8h + 20min + 30s},
        {"2024-03-01T01:00:00-01:30", day + 2h + 30min},
        {"2024-03-01T10:20", day + 10h + 20min},
        {"1969-12-31T23:59:59.5Z", sys_days(year(1970) / 1 / 1) - 500ms},
    };
    for (const auto& c : cases) {
        engine::json::TimePoint time{};
        ASSERT_TRUE(Populate(time, fmt::format("\"{}\"", c.Text))) << c.Text;
        EXPECT_EQ(time, c.Expected) << c.Text;
    }
    // In turn: a day February lacks even in a leap year, an hour past the end of the day, a time
    // outside the clock, and a number where text is needed.
    for (const char* bad : {"\"2024-02-30\"", "\"2024-03-01T25:00\"", "\"0001-01-02T00:00:00\"", "17"}) {
        engine::json::TimePoint time{};
        EXPECT_FALSE(Populate(time, bad)) << bad;
    }
    // Half a second before the epoch must be split as second 59 plus .5; rounding towards zero
    // would name the wrong second.
    EXPECT_EQ(ToText(engine::json::TimePoint(sys_days(year(1969) / 12 / 31) + 23h + 59min + 59s + 500ms)),
              "\"1969-12-31T23:59:59.5Z\"");
}

// A profile of the older format says "never" with midnight of year 1, and an empty text with null; this game wrote
// the epoch and "" for them. Both forms read as unset, and unset is written the older way.
struct Slot {
    std::string Chest;
    std::string Note;
    std::chrono::system_clock::time_point Ends{};
    // NullWhenEmpty applies to Chest alone, so an empty Note is still written as "".
    RECORD((Chest, engine::json::NullWhenEmpty), Note, Ends)
};

TEST(Json, UnsetTimesAndTextsReadInEitherFormAndAreWrittenAsYearOneAndNull) {
    for (const char* text :
         {R"({"Chest": null, "Ends": "0001-01-01T00:00:00"})", R"({"Chest": "", "Ends": "0001-01-01T00:00:00Z"})",
          R"({"Chest": null, "Ends": "0001-01-01T00:00:00.0000000Z"})",
          R"({"Chest": "", "Ends": "1970-01-01T00:00:00Z"})"}) {
        // Starts with a chest and an end time set, so the checks below fail if the read leaves
        // either as it was. Note is absent from the texts and keeps "n".
        Slot slot{"SILVER", "n", std::chrono::system_clock::now()};
        ASSERT_TRUE(Populate(slot, text)) << text;
        EXPECT_EQ(slot.Chest, "") << text;
        EXPECT_EQ(slot.Ends, std::chrono::system_clock::time_point{}) << text;
        EXPECT_EQ(ToText(slot, Style::Compact), R"({"Chest":null,"Note":"n","Ends":"0001-01-01T00:00:00"})");
    }
    // Only midnight of its first day stands for unset: other times of year 1 lie outside the clock.
    engine::json::TimePoint time{};
    EXPECT_FALSE(Populate(time, "\"0001-01-01T00:00:01Z\""));
    // Midnight at +01:00 is 23:00 UTC of the day before, so it is not the unset mark.
    EXPECT_FALSE(Populate(time, "\"0001-01-01T00:00:00+01:00\""));
    const Slot set{"GOLD", "", std::chrono::sys_days(std::chrono::year(2026) / 1 / 2)};
    EXPECT_EQ(ToText(set, Style::Compact), R"({"Chest":"GOLD","Note":"","Ends":"2026-01-02T00:00:00Z"})");
}

TEST(Json, ConvertersAndAfterReadHook) {
    Hooked hooked;
    ASSERT_TRUE(Populate(hooked, R"({"Tags": ["gold:3", "gem:4"]})"));
    ASSERT_EQ(hooked.Tags.size(), 2u);
    EXPECT_EQ(hooked.Tags[1].Code, "gem");
    EXPECT_EQ(hooked.Total, 7);
    EXPECT_EQ(ToText(hooked, Style::Compact), R"({"Tags":["gold:3","gem:4"]})");
    // The converter knows nothing of where it is called; the message gains the file and Tags[0] on
    // its way out.
    Status status = Populate(hooked, R"({"Tags": ["nothing"]})", "x.json");
    EXPECT_EQ(status.Message(), "x.json: Tags[0]: expected code:amount");
}

TEST(Json, MergeFollowsThePatchRules) {
    struct Case {
        const char* Local;
        const char* Patch;
        const char* Merged;
    };
    // Objects merge member by member, while arrays and scalars are replaced whole. A null member
    // does not delete: it leaves an existing member alone and is added where there was none. Names
    // are compared with case, so "A" joins "a". A patch that is not an object replaces the root,
    // even when it is null.
    const Case cases[] = {
        {R"({"a":1,"b":{"c":2,"d":3}})", R"({"b":{"c":5},"e":null})", R"({"a":1,"b":{"c":5,"d":3},"e":null})"},
        {R"({"list":[1,2,3]})", R"({"list":[9]})", R"({"list":[9]})"},
        {R"({"a":1})", R"({"a":null})", R"({"a":1})"},
        {R"({"a":{"x":1}})", R"({"a":7})", R"({"a":7})"},
        {R"({"a":1})", R"({"A":2})", R"({"a":1,"A":2})"},
        {R"({"a":1})", R"([1])", R"([1])"},
        {R"({"a":1})", R"(null)", R"(null)"},
    };
    for (const auto& c : cases) {
        engine::json::Value local, patch;
        ASSERT_TRUE(engine::json::Parse(c.Local, local));
        ASSERT_TRUE(engine::json::Parse(c.Patch, patch));
        engine::json::Merge(local, patch);
        EXPECT_EQ(local.Dump(), c.Merged) << c.Local << " + " << c.Patch;
    }
}

TEST(Json, ValueWalksArbitraryDocuments) {
    engine::json::Value doc;
    // With firstValueOnly, reading stops after the first complete value and the rest of the text
    // is ignored; the last check shows that it is an error otherwise.
    ASSERT_TRUE(engine::json::Parse(R"({"name": "ads", "units": [1, 2.5, "x"], "on": true} trailing)", doc, "cfg",
                                    /*firstValueOnly=*/true));
    engine::json::View root = doc;
    ASSERT_TRUE(root.IsObject());
    ASSERT_EQ(root.Size(), 3u);
    EXPECT_EQ(root.Key(1), "units");
    // A failed lookup gives a view that is not present, which can be queried like any other. Find
    // respects case; ignoring it takes the other call.
    EXPECT_EQ(root.Find("NAME").Present(), false);
    EXPECT_EQ(root.FindIgnoringCase("NAME").String(), "ads");
    engine::json::View units = root.Find("units");
    EXPECT_EQ(units.At(0).Int(), 1);
    // 2.5 is not cut down to 2: a number with a fraction has no whole-number value.
    EXPECT_EQ(units.At(1).Int(), std::nullopt);
    EXPECT_EQ(units.At(1).Number(), 2.5);
    EXPECT_EQ(units.At(2).Text(), "x");
    EXPECT_FALSE(units.At(3).Present());
    EXPECT_TRUE(root.Find("on").Bool());

    engine::json::Value built;
    // An empty value takes its shape from the calls: Member makes it an object, and Append makes
    // the member an array.
    auto out = built.Write();
    out.Member("list").Append().SetInt(1);
    out.Member("copy").Copy(units);
    out.Member("list").Append().SetInt(2); // the member that is there, not a second one of that name
    // Take empties its source, so it is given a copy and doc keeps its contents.
    engine::json::Value taken = doc;
    out.Member("taken").Take(std::move(taken));
    EXPECT_TRUE(taken.Read().IsNull());
    EXPECT_EQ(built.Dump(),
              R"({"list":[1,2],"copy":[1,2.5,"x"],"taken":{"name":"ads","units":[1,2.5,"x"],"on":true}})");
    EXPECT_FALSE(engine::json::Parse("{} trailing", doc));
}

} // namespace jsontest
