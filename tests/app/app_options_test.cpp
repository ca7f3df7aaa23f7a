// The game's command line.
#include <gtest/gtest.h>

#include "app/app_options.h"

TEST(AppOptions, ReadsTheDataFolderAndHelp) {
    std::string error;
    std::vector<std::string_view> arguments{"--data-dir", "saves"};
    auto options = marlow::ParseAppOptions(arguments, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->DataDir, "saves");
    EXPECT_FALSE(options->ShowHelp);

    // A value may follow an equals sign as well as stand as the next argument.
    arguments = {"--data-dir=/tmp/x", "--help"};
    options = marlow::ParseAppOptions(arguments, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->DataDir, "/tmp/x");
    EXPECT_TRUE(options->ShowHelp);
    EXPECT_NE(marlow::AppUsage("marlow").find("--data-dir DIR"), std::string::npos);
    EXPECT_FALSE(options->DevScene);

    arguments = {"--dev-scene"};
    options = marlow::ParseAppOptions(arguments, error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->DevScene);
    EXPECT_NE(marlow::AppUsage("marlow").find("--dev-scene"), std::string::npos);
}

TEST(AppOptions, ABadArgumentGivesOneLine) {
    struct Case {
        std::vector<std::string_view> Arguments;
        const char* Error;
    };
    // Nothing after the equals sign counts as a missing value, just like no next argument.
    // --data-directory begins with --data-dir but must not be taken for it, and a bare word is not
    // read as a folder.
    for (const auto& [arguments, expected] :
         {Case{{"--data-dir"}, "--data-dir needs a value"}, Case{{"--data-dir="}, "--data-dir needs a value"},
          Case{{"--data-directory", "x"}, "unknown argument '--data-directory'"},
          Case{{"level1"}, "unknown argument 'level1'"}}) {
        std::string error;
        EXPECT_FALSE(marlow::ParseAppOptions(arguments, error));
        // Position 0 means that the message starts with the expected text; more may follow it, as
        // long as it stays on the same line.
        EXPECT_EQ(error.find(expected), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}
