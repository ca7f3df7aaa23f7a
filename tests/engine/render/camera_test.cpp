#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/node.h"

using namespace engine::render;

namespace {

void ExpectNear(glm::vec3 a, glm::vec3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// A shifted lens (the map camera's, which shows what is ahead in the middle of the band between the run screen's
// panels) must keep screen points, world points and rays in step.
constexpr glm::vec2 ShiftedLens{0.04f, 0.12f};

CameraView Tilted(Projection kind, glm::vec2 lensShift = {0, 0}) {
    CameraView camera;
    camera.LensShift = lensShift;
    camera.Kind = kind;
    camera.Position = {1, 2, -8};
    camera.Rotation = engine::Node::EulerToQuat({12, -20, 5});
    camera.Viewport = {1080, 1920};
    camera.OrthographicSize = 6;
    return camera;
}

} // namespace

TEST(Cameras, WorldToScreenAndBackRoundTrip) {
    for (const Projection kind : {Projection::Perspective, Projection::Orthographic})
        for (const glm::vec2 shift : {glm::vec2(0), ShiftedLens}) {
            const CameraView camera = Tilted(kind, shift);
            for (const glm::vec3 world : {glm::vec3(0, 0, 0), glm::vec3(-2, 3, 4), glm::vec3(1.5f, -1, 10)}) {
                const glm::vec3 screen = camera.WorldToScreen(world);
                ExpectNear(camera.ScreenToWorld(screen), world);
            }
        }
}

TEST(Cameras, AShiftedLensShowsWhatIsAheadOffTheMiddleByThatPartOfTheScreen) {
    for (const Projection kind : {Projection::Perspective, Projection::Orthographic}) {
        CameraView camera; // at (0, 0, -10) looking along +z
        camera.Kind = kind;
        camera.Viewport = {100, 200};
        camera.LensShift = {-0.1f, 0.25f};
        ExpectNear(camera.WorldToScreen({0, 0, 0}), {40, 150, 10});
        // The view keeps its size: a point one unit up stays as far above the one ahead as without the shift.
        const float rise = camera.WorldToScreen({0, 1, 0}).y - camera.WorldToScreen({0, 0, 0}).y;
        camera.LensShift = {0, 0};
        EXPECT_NEAR(rise, camera.WorldToScreen({0, 1, 0}).y - camera.WorldToScreen({0, 0, 0}).y, 1e-3f);
    }
}

TEST(Cameras, ScreenIsPixelsFromTheBottomLeftAndZIsDistanceAhead) {
    CameraView camera; // at (0, 0, -10) looking along +z
    camera.Viewport = {100, 200};
    ExpectNear(camera.WorldToScreen({0, 0, 0}), {50, 100, 10});
    const glm::vec3 upRight = camera.WorldToScreen({1, 1, 0});
    EXPECT_GT(upRight.x, 50); // +x is to the right: the frame is left-handed with y up
    EXPECT_GT(upRight.y, 100);
    camera.Kind = Projection::Orthographic;
    camera.OrthographicSize = 5;
    ExpectNear(camera.WorldToScreen({0, 5, 3}), {50, 200, 13});
    EXPECT_NEAR(camera.UnitsPerPixel(1), 10.0f / 200, 1e-6f);
}

TEST(Cameras, ScreenRaysPassThroughWhatIsAtThatPoint) {
    for (const Projection kind : {Projection::Perspective, Projection::Orthographic})
        for (const glm::vec2 shift : {glm::vec2(0), ShiftedLens}) {
            const CameraView camera = Tilted(kind, shift);
            const glm::vec3 target(-1, 2, 6);
            const glm::vec3 screen = camera.WorldToScreen(target);
            const Ray ray = ScreenPointToRay(camera, glm::vec2(screen));
            EXPECT_NEAR(glm::length(ray.Direction), 1, 1e-5f);
            const float along = glm::dot(target - ray.Origin, ray.Direction);
            ExpectNear(ray.At(along), target, 2e-3f);
        }
}

TEST(Rays, HitMissAndInsideAgainstBoxes) {
    struct Case {
        Ray ray;
        std::optional<float> distance;
    };
    const glm::vec3 min(-1, -1, -1), max(1, 1, 1);
    const Case cases[] = {
        {{{0, 0, -5}, {0, 0, 1}}, 4.0f},                                      // straight on
        {{{0, 0, 5}, {0, 0, 1}}, std::nullopt},                               // pointing away
        {{{0, 2, -5}, {0, 0, 1}}, std::nullopt},                              // passes above
        {{{0, 0, 0}, {1, 0, 0}}, 0.0f},                                       // starts inside
        {{{-5, 1, 0}, {1, 0, 0}}, 4.0f},                                      // grazes the top face
        {{{-3, -3, 0}, glm::normalize(glm::vec3(1, 1, 0))}, std::sqrt(8.0f)}, // through a corner edge
    };
    for (const Case& c : cases) {
        const auto hit = Intersect(c.ray, min, max);
        ASSERT_EQ(hit.has_value(), c.distance.has_value()) << c.ray.Origin.x << "," << c.ray.Origin.y;
        if (hit) EXPECT_NEAR(*hit, *c.distance, 1e-4f);
    }
}

TEST(Rays, TransformedBoxesAreHitInWorldDistance) {
    // A box of size 2 scaled by 3 along x and turned 90 degrees about y: it now spans 6 along z.
    const glm::mat4 toWorld = glm::translate(glm::mat4(1), glm::vec3(10, 0, 0)) *
                              glm::mat4_cast(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))) *
                              glm::scale(glm::mat4(1), glm::vec3(3, 1, 1));
    const auto front = Intersect(Ray{{10, 0, -10}, {0, 0, 1}}, toWorld, glm::vec3(2));
    ASSERT_TRUE(front);
    EXPECT_NEAR(*front, 7, 1e-4f);
    EXPECT_FALSE(Intersect(Ray{{12, 0, -10}, {0, 0, 1}}, toWorld, glm::vec3(2)));
}
