// Draws passes with OpenGL ES 3 into the current framebuffer: the lit geometry first (depth written), then the
// world's quads (depth tested, blended), then the UI (no depth, clipped by scissor). Needs a current GL context;
// textures are uploaded on first use (or when sent up ahead of it) and let go when their last owner drops them.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/batch.h"
#include "engine/render/lit.h"

namespace engine::render {

struct FrameStats {
    int DrawCalls = 0;
    int Quads = 0;
    int LitTriangles = 0;
    // The textures the GL context holds once the frame's draws are handed over, and the bytes of their pixels: what
    // the driver keeps for them, those whose last owner went during the frame included (they go at the next one).
    int Textures = 0;
    size_t TextureBytes = 0;
    // The bytes of the driver's vertex and quad index buffers.
    size_t BufferBytes = 0;
};

class Device {
public:
    // Compiles the shaders in the current context; null with a one-line reason when GL ES 3 is not there.
    static std::unique_ptr<Device> Create(std::string& error);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Starts a frame on a framebuffer of this size: clears colour and depth, zeroes the statistics.
    void BeginFrame(glm::ivec2 framebufferSize, glm::vec4 clearColor);
    // Clears depth only, so that a later camera draws over an earlier one.
    void ClearDepth();
    void Clear(glm::vec4 color);
    void DrawLit(const LitPass& lit, const glm::mat4& viewProjection);
    void DrawQuads(const Pass& pass);
    // Sends up the pictures the pass shows that changed since they were last sent. Called for every pass of a frame
    // before its first draw, so that no texture changes under draws already queued: a driver would otherwise stop
    // to finish them or keep a second copy of the texture.
    void Upload(const Pass& pass);
    // The same for one texture that no pass may draw yet: the driver has its pixels from now on.
    void Upload(const TextureRef& texture);
    // Lets the driver's copy of a texture go; drawn again, the texture is sent up whole from its pixels (none while
    // they are let go: Texture::LetPixelsGo).
    void Forget(uint32_t textureId);
    // Hands the frame's draws to the driver, shown or not (a frame drawn offscreen is never swapped).
    void EndFrame();
    // Lets the vertex and quad index storage sized for the busiest frame so far go, here and in the driver; the next
    // frames make room for what they draw. Between frames.
    void GiveBackFrameStorage();
    const FrameStats& Stats() const { return stats_; }

    // The framebuffer's pixels, rows from the top, RGBA.
    std::vector<uint8_t> ReadPixels(glm::ivec2& size) const;

    struct State; // GL names and caches, kept out of this header so that it needs no GL

private:
    Device();
    std::unique_ptr<State> state_;
    FrameStats stats_;
    glm::ivec2 framebuffer_{0, 0};
};

// Writes RGBA pixels (rows from the top) to a PNG file; false with a reason on failure.
bool SavePng(const std::string& path, glm::ivec2 size, const std::vector<uint8_t>& rgba, std::string& error);

} // namespace engine::render
