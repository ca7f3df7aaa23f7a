// Values that every shader can read by name, set once a frame (the real time "_UnscaledTime" and
// "_UnscaledDeltaTime", in seconds) or by effects that need one of their own.
#pragma once

#include <glm/glm.hpp>

#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace engine::render {

class ShaderGlobals {
public:
    static void SetFloat(std::string_view name, float value);
    static void SetVector(std::string_view name, glm::vec4 value);
    static float GetFloat(std::string_view name);
    static glm::vec4 GetVector(std::string_view name);
    // Sets the two real-time values from the frame's real time (seconds since start) and its length.
    static void SetFrameTime(float unscaledTime, float unscaledDeltaTime);

    // Every value set so far, in the order first set (the GL device passes them to each shader that has them).
    static std::span<const std::pair<std::string, glm::vec4>> All();
    // Grows whenever a value is set, so the device can tell when to pass them again.
    static uint64_t Version();
};

constexpr std::string_view UnscaledTimeName = "_UnscaledTime";
constexpr std::string_view UnscaledDeltaTimeName = "_UnscaledDeltaTime";

} // namespace engine::render
