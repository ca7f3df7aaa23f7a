#include "platform/window.h"

#include <gtest/gtest.h>

TEST(Window, FitsThePortraitDesignToTheDisplay) {
    struct Case {
        glm::ivec2 Usable;
        glm::ivec2 Expected;
    };
    const Case cases[] = {
        {{1920, 1040}, {550, 978}},   // a landscape desktop: as tall as fits, the design's aspect
        {{1080, 1920}, {1015, 1805}}, // a portrait display of the design's own shape
        {{600, 2000}, {564, 1003}},   // a narrow one: the width decides
    };
    for (const Case& c : cases) {
        const glm::ivec2 size = platform::Window::FitToDisplay({1080, 1920}, c.Usable);
        EXPECT_EQ(size, c.Expected) << c.Usable.x << "x" << c.Usable.y;
        EXPECT_NEAR(float(size.x) / float(size.y), 1080.0f / 1920.0f, 0.002f);
    }
}

TEST(Window, AnOffscreenSurfaceHasItsSizeAndOpensGlOnlyWhenAsked) {
    std::string error;
    auto window = platform::Window::Open({.FixedSize = glm::ivec2(90, 160)}, error);
    ASSERT_TRUE(window) << error;
    EXPECT_TRUE(window->Offscreen());
    EXPECT_FALSE(window->HasContext());
    EXPECT_EQ(window->Size(), glm::ivec2(90, 160));
    EXPECT_EQ(window->SafeArea(), (platform::PixelRect{0, 0, 90, 160}));
    ASSERT_TRUE(window->EnsureContext(error)) << error;
    EXPECT_TRUE(window->HasContext());
    EXPECT_EQ(window->DrawableSize(), glm::ivec2(90, 160));
}
