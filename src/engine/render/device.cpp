/*
 * Draws passes of quads and lit triangles with OpenGL ES 3 and keeps the driver's textures in step
 * with the pictures they come from. Create checks the context, links both programs and sets up the
 * vertex arrays; a frame then runs from BeginFrame through the draws to EndFrame, whose fence the
 * next BeginFrame waits on. Textures go up through State::Bind, either early by Upload or while
 * DrawQuads runs, and go away through Sweep or Forget. The context must be current throughout, the
 * destructor included. SavePng stands apart and writes RGBA rows, as ReadPixels returns them, to a
 * file.
 */
#include "engine/render/device.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/core/log.h"
#include "engine/render/quad_batcher.h"
#include "engine/render/shader_globals.h"

namespace engine::render {

namespace {

// The attribute locations must match those Create enables for QuadVertex. a_local arrives as
// normalised 16-bit values from 0 to 1, and the shine effect places its band by it: with a width
// of 0.2 the band's centre runs from -0.2 at progress 0 through 0.5 at the half to 1.2 at the end,
// so it starts and finishes outside the quad.
constexpr const char* QuadVertexShader = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_local;
uniform mat4 u_viewProjection;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_local;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_local = a_local;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

// Effects: 0 normal, 1 grayscale, 2 silhouette, 3 shine, 4 additive (normal shading, additive blending).
constexpr const char* QuadFragmentShader = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_local;
uniform sampler2D u_texture;
uniform int u_effect;
uniform vec4 u_param;
uniform float _UnscaledTime;
out vec4 o_color;
void main() {
    vec4 texel = texture(u_texture, v_uv);
    vec4 color = texel * v_color;
    if (u_effect == 1) {
        float grey = dot(color.rgb, vec3(0.299, 0.587, 0.114));
        color.rgb = mix(color.rgb, vec3(grey), clamp(u_param.x, 0.0, 1.0));
    } else if (u_effect == 2) {
        color = vec4(u_param.rgb, texel.a * u_param.a * v_color.a);
    } else if (u_effect == 3) {
        // A negative duration sweeps again every |duration| seconds.
        float duration = max(abs(u_param.y), 0.001);
        float progress = (_UnscaledTime - u_param.x) / duration;
        if (u_param.y < 0.0) progress = fract(progress);
        float width = u_param.z > 0.0 ? u_param.z : 0.2;
        float strength = u_param.w > 0.0 ? u_param.w : 0.8;
        // A diagonal band from the bottom-left corner to the top-right one.
        float along = (v_local.x + v_local.y) * 0.5;
        float centre = mix(-width, 1.0 + width, progress);
        float band = 1.0 - smoothstep(0.0, width, abs(along - centre));
        float live = step(0.0, progress) * step(progress, 1.0);
        color.rgb += vec3(band * live * strength) * color.a;
    } else if (u_effect == 5) {
        color.rgb += u_param.rgb * color.a;
    }
    if (color.a <= 0.002) discard;
    o_color = color;
}
)";

// Positions and normals must already be in world space: the matrix only projects, and the fragment
// stage compares both directly with the light positions.
constexpr const char* LitVertexShader = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProjection;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
void main() {
    v_world = a_position;
    v_normal = a_normal;
    v_color = a_color;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

// Each light fades with the square of its remaining range: at distance 5 with range 10 the falloff
// is 0.5 and the light counts a quarter. The arrays of 16 must hold at least LitPass::MaxLights
// entries, as DrawLit sends up to that many. The range is a divisor, so it must be above zero.
constexpr const char* LitFragmentShader = R"(#version 300 es
precision highp float;
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
uniform vec3 u_ambient;
uniform int u_lightCount;
uniform vec3 u_lightPosition[16];
uniform vec3 u_lightColor[16];
uniform float u_lightRange[16];
out vec4 o_color;
void main() {
    vec3 normal = normalize(v_normal);
    vec3 light = u_ambient;
    for (int i = 0; i < u_lightCount; ++i) {
        vec3 toLight = u_lightPosition[i] - v_world;
        float distance = length(toLight);
        float falloff = clamp(1.0 - distance / u_lightRange[i], 0.0, 1.0);
        float facing = max(dot(normal, toLight / max(distance, 0.0001)), 0.0);
        light += u_lightColor[i] * facing * falloff * falloff;
    }
    o_color = vec4(min(v_color.rgb * light, vec3(1.0)), v_color.a);
}
)";

// Gives the shader's name, or 0 with the compiler's log in error (cut to fit 1024 bytes) and the
// shader object already deleted, so the caller has nothing to clean up on failure.
GLuint Compile(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = fmt::format("shader does not compile: {}", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Gives a linked program that the caller must delete, or 0 with the reason in error. Each early
// return deletes what was made before it.
GLuint Link(const char* vertex, const char* fragment, std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting attached shaders only marks them; they go when the program does, so the program's
    // name is all there is to keep.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = fmt::format("shaders do not link: {}", log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// A linked program and the locations of the global values it reads.
struct Program {
    GLuint Name = 0;
    GLint ViewProjection = -1;
    // Starts at the largest value so that it differs from the version ShaderGlobals reports and
    // the first ApplyGlobals sends the values.
    uint64_t GlobalsVersion = ~uint64_t(0);
    struct Global {
        std::string Name;
        GLint Location = -1;
        GLenum Type = GL_FLOAT;
    };
    std::vector<Global> Globals; // every active uniform whose name starts with '_'

    // Asks the linked program which uniforms it really uses, so a shader takes part in the globals
    // just by declaring a name that starts with '_'. Globals is appended to, not cleared, so call
    // this once per Program.
    void Load(GLuint name) {
        Name = name;
        ViewProjection = glGetUniformLocation(name, "u_viewProjection");
        GLint count = 0;
        glGetProgramiv(name, GL_ACTIVE_UNIFORMS, &count);
        for (GLint i = 0; i < count; ++i) {
            char buffer[128] = {};
            GLint size = 0;
            GLenum type = 0;
            glGetActiveUniform(name, GLuint(i), sizeof buffer, nullptr, &size, &type, buffer);
            if (buffer[0] == '_') Globals.push_back({buffer, glGetUniformLocation(name, buffer), type});
        }
    }

    // Passes the shader globals when they changed since this program last saw them; the program must be in use.
    void ApplyGlobals() {
        // Uniform values stay stored in the program object between draws and frames, so nothing
        // needs sending while the version stands still.
        if (GlobalsVersion == ShaderGlobals::Version()) return;
        GlobalsVersion = ShaderGlobals::Version();
        for (const Global& global : Globals) {
            const glm::vec4 v = ShaderGlobals::GetVector(global.Name);
            // Globals are held as four floats and cut to the declared type: a float such as
            // _UnscaledTime takes x alone. Types outside these four, integers and matrices among
            // them, are not passed.
            switch (global.Type) {
            case GL_FLOAT:
                glUniform1f(global.Location, v.x);
                break;
            case GL_FLOAT_VEC2:
                glUniform2f(global.Location, v.x, v.y);
                break;
            case GL_FLOAT_VEC3:
                glUniform3f(global.Location, v.x, v.y, v.z);
                break;
            case GL_FLOAT_VEC4:
                glUniform4f(global.Location, v.x, v.y, v.z, v.w);
                break;
            default:
                break;
            }
        }
    }
};

// The driver's side of one picture. The owner is held weakly so that this record does not keep the
// picture alive; an expired owner is what tells Sweep to delete the GL texture. Version is the
// picture's version last sent, with 0 meaning nothing has been sent yet.
struct UploadedTexture {
    std::weak_ptr<Texture> Owner;
    GLuint Name = 0;
    uint32_t Version = 0;
    size_t Bytes = 0; // what the driver holds for its pixels, kept for after its owner goes
};

} // namespace

// Holds the GL names and the sizes of their storage. The byte counts and IndexedQuads must change
// together with the buffers, since the draws trust them when deciding whether the data fits.
struct Device::State {
    Program QuadProgram;
    GLint QuadTexture = -1, QuadEffect = -1, QuadParam = -1;
    Program LitProgram;
    GLint LitAmbient = -1, LitCount = -1, LitPosition = -1, LitColor = -1, LitRange = -1;
    GLuint QuadArray = 0, QuadBuffer = 0, QuadIndices = 0;
    GLuint LitArray = 0, LitBuffer = 0;
    size_t QuadBufferBytes = 0, LitBufferBytes = 0;
    // Quads the index buffer has indices for, which can be more than have been drawn.
    uint32_t IndexedQuads = 0;
    // Keyed by Texture::Id(). Bind adds entries; Sweep and Forget remove them along with their GL
    // texture.
    std::unordered_map<uint32_t, UploadedTexture> Textures;
    QuadBatcher Batcher;
    // Set when the last frame's draws were handed over: the next frame waits for them before it queues its own.
    GLsync LastFrame = nullptr;

    void WaitForLastFrame() {
        if (!LastFrame) return;
        constexpr GLuint64 Second = 1000000000;
        // The timeout is in nanoseconds, so this waits one second at most and then goes on, rather
        // than hang on a stalled driver. The flush bit makes sure the fence has been submitted,
        // without which it might not signal.
        glClientWaitSync(LastFrame, GL_SYNC_FLUSH_COMMANDS_BIT, Second);
        glDeleteSync(LastFrame);
        LastFrame = nullptr;
    }

    // Bound, or none (0) for a texture whose pixels were let go (Texture::LetPixelsGo) and not laid out again: its
    // quads lie wholly beyond the view (a curtain waiting to slide in), as the picture store lays out again any that a
    // frame shows, and sending it up blank would take the driver as much memory as the picture for nothing.
    GLuint Bind(const TextureRef& texture) {
        if (texture->PixelsLetGo()) return 0;
        UploadedTexture& uploaded = Textures[texture->Id()];
        if (!uploaded.Name) {
            glGenTextures(1, &uploaded.Name);
            uploaded.Owner = texture;
        }
        // Binds to whichever texture unit is active; DrawQuads selects unit 0 beforehand, the one
        // its sampler reads.
        glBindTexture(GL_TEXTURE_2D, uploaded.Name);
        // Versions decide whether anything is sent. As 0 marks a texture not yet sent, a picture
        // must report a version other than 0 to go up at all.
        if (uploaded.Version != texture->Version()) {
            // Rows are packed without padding. With GL's default alignment of 4, a one-channel
            // picture 5 pixels wide would be read as 8 bytes a row and come out skewed.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            const bool alpha = texture->PixelFormat() == Texture::Format::Alpha;
            const GLenum format = alpha ? GL_RED : GL_RGBA;
            // The full picture goes up the first time, and again on a new version while its pixels
            // are still in main memory. Once only the GPU has them there is nothing whole to send,
            // so the storage stays and just the patches below are written into it.
            if (uploaded.Version == 0 || !texture->PixelsOnGpuOnly()) {
                // The default minifying filter expects mipmaps, and only level 0 is supplied, so
                // the filter must be set for the texture to be complete.
                const GLint filter = texture->Filtering() == Texture::Filter::Nearest ? GL_NEAREST : GL_LINEAR;
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
                if (alpha) {
                    // One channel, sampled as white with that alpha, so the shaders read it as any picture.
                    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
                    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
                    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
                    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
                }
                // Pixels held by another context alone cannot come here: the picture starts blank, and an error says
                // so.
                if (texture->PixelsOnGpuOnly())
                    Log::Error("[Render] texture {} ({}x{}) has its pixels in another GL context only", texture->Id(),
                               texture->Width(), texture->Height());
                const std::span<const uint8_t> pixels = texture->Pixels();
                glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, texture->Width(), texture->Height(), 0, format,
                             GL_UNSIGNED_BYTE, pixels.empty() ? nullptr : pixels.data());
                uploaded.Bytes =
                    size_t(texture->Width()) * size_t(texture->Height()) * size_t(texture->BytesPerPixel());
            }
            // Only the rectangles changed since are sent again.
            for (const Texture::Patch& patch : texture->Patches())
                glTexSubImage2D(GL_TEXTURE_2D, 0, patch.X, patch.Y, patch.Width, patch.Height, format, GL_UNSIGNED_BYTE,
                                patch.Pixels.data());
            // These come after the sends above, which read the patches and pixels they report as
            // uploaded. The version is taken last, so the next Bind compares with the picture's
            // state after both calls.
            texture->UploadedPatches();
            texture->UploadedPixels();
            uploaded.Version = texture->Version();
        }
        return uploaded.Name;
    }

    // Brings back into their textures the pixels that only this context holds, before it goes.
    void ReadBackGpuOnlyPixels() {
        GLuint framebuffer = 0;
        for (auto& [id, uploaded] : Textures) {
            const TextureRef texture = uploaded.Owner.lock();
            if (!texture || !texture->PixelsOnGpuOnly() || texture->PixelsLetGo() || !uploaded.Name) continue;
            if (!framebuffer) glGenFramebuffers(1, &framebuffer);
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, uploaded.Name, 0);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                Log::Error("[Render] texture {} cannot be read back from the GPU", id);
                continue;
            }
            // Always read as four bytes per pixel, whatever the picture's format. Row 0 of the
            // texture comes back as row 0, the order in which it was sent, so there is no flip
            // here as there is in ReadPixels.
            PixelBuffer rgba(size_t(texture->Width()) * size_t(texture->Height()) * 4);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, texture->Width(), texture->Height(), GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
            if (texture->PixelFormat() == Texture::Format::Alpha) {
                // A one-channel texture reads back as (value, 0, 0, 1): the red byte is its alpha.
                PixelBuffer alpha(rgba.size() / 4);
                for (size_t i = 0; i < alpha.size(); ++i)
                    alpha[i] = rgba[i * 4];
                rgba = std::move(alpha);
            }
            texture->RestorePixels(std::move(rgba));
        }
        if (framebuffer) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glDeleteFramebuffers(1, &framebuffer);
        }
    }

    // Lets go of the GL textures whose pictures are gone.
    void Sweep() {
        for (auto it = Textures.begin(); it != Textures.end();) {
            if (it->second.Owner.expired()) {
                glDeleteTextures(1, &it->second.Name);
                it = Textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Makes the index buffer cover at least this many quads. Indices depend only on a quad's
    // position, so they are rebuilt on growth alone: from 4096, a request for 5000 makes 8192.
    // Leaves QuadArray bound.
    void EnsureQuadIndices(uint32_t quads) {
        if (quads <= IndexedQuads) return;
        uint32_t capacity = std::max<uint32_t>(IndexedQuads * 2, 4096);
        while (capacity < quads)
            capacity *= 2;
        std::vector<uint32_t> indices(size_t(capacity) * 6);
        for (uint32_t q = 0; q < capacity; ++q) {
            const uint32_t v = q * 4;
            // Two triangles over the quad's four corners, sharing the diagonal from the first to
            // the third. Quad 1 gets 4, 5, 6 and 6, 7, 4.
            const uint32_t pattern[6] = {v, v + 1, v + 2, v + 2, v + 3, v};
            std::memcpy(&indices[size_t(q) * 6], pattern, sizeof pattern);
        }
        // The index buffer binding belongs to the bound vertex array, so QuadArray must come first
        // or another array would take the binding.
        glBindVertexArray(QuadArray);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, QuadIndices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
        IndexedQuads = capacity;
    }
};

Device::Device() : state_(std::make_unique<State>()) {}

// The order matters: wait for the GPU, rescue pixels that only this context holds, then delete. It
// also runs for a device that Create gave up halfway, where GL ignores the names still at 0.
Device::~Device() {
    State& s = *state_;
    s.WaitForLastFrame();
    s.ReadBackGpuOnlyPixels();
    for (auto& [id, texture] : s.Textures)
        glDeleteTextures(1, &texture.Name);
    const GLuint buffers[] = {s.QuadBuffer, s.QuadIndices, s.LitBuffer};
    glDeleteBuffers(3, buffers);
    const GLuint arrays[] = {s.QuadArray, s.LitArray};
    glDeleteVertexArrays(2, arrays);
    glDeleteProgram(s.QuadProgram.Name);
    glDeleteProgram(s.LitProgram.Name);
}

// Needs a current context, as glGetString gives null without one. Any 3.x version passes. On
// failure it gives null with the reason in error, and the half-built device cleans up after
// itself.
std::unique_ptr<Device> Device::Create(std::string& error) {
    const GLubyte* version = glGetString(GL_VERSION);
    if (!version ||
        std::string_view(reinterpret_cast<const char*>(version)).find("OpenGL ES 3") == std::string_view::npos) {
        error = fmt::format("OpenGL ES 3 is not available (found {})",
                            version ? reinterpret_cast<const char*>(version) : "nothing");
        return nullptr;
    }
    std::unique_ptr<Device> device(new Device());
    State& s = *device->state_;

    const GLuint quad = Link(QuadVertexShader, QuadFragmentShader, error);
    if (!quad) return nullptr;
    s.QuadProgram.Load(quad);
    s.QuadTexture = glGetUniformLocation(quad, "u_texture");
    s.QuadEffect = glGetUniformLocation(quad, "u_effect");
    s.QuadParam = glGetUniformLocation(quad, "u_param");

    const GLuint lit = Link(LitVertexShader, LitFragmentShader, error);
    if (!lit) return nullptr;
    s.LitProgram.Load(lit);
    s.LitAmbient = glGetUniformLocation(lit, "u_ambient");
    s.LitCount = glGetUniformLocation(lit, "u_lightCount");
    s.LitPosition = glGetUniformLocation(lit, "u_lightPosition");
    s.LitColor = glGetUniformLocation(lit, "u_lightColor");
    s.LitRange = glGetUniformLocation(lit, "u_lightRange");

    glGenVertexArrays(1, &s.QuadArray);
    glGenBuffers(1, &s.QuadBuffer);
    glGenBuffers(1, &s.QuadIndices);
    glBindVertexArray(s.QuadArray);
    glBindBuffer(GL_ARRAY_BUFFER, s.QuadBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.QuadIndices);
    constexpr GLsizei quadStride = sizeof(QuadVertex);
    glEnableVertexAttribArray(0);
    // Colour is four bytes and the local position two 16-bit integers, both normalised, so the
    // shader sees 0 to 1: a colour byte of 255 reads as 1.0.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, quadStride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, quadStride, reinterpret_cast<void*>(offsetof(QuadVertex, Uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, quadStride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, Color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_UNSIGNED_SHORT, GL_TRUE, quadStride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, Local)));

    glGenVertexArrays(1, &s.LitArray);
    glGenBuffers(1, &s.LitBuffer);
    glBindVertexArray(s.LitArray);
    glBindBuffer(GL_ARRAY_BUFFER, s.LitBuffer);
    constexpr GLsizei litStride = sizeof(LitVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, litStride, reinterpret_cast<void*>(offsetof(LitVertex, Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, litStride, reinterpret_cast<void*>(offsetof(LitVertex, Normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, litStride,
                          reinterpret_cast<void*>(offsetof(LitVertex, Color)));
    glBindVertexArray(0);

    // Done after the unbinding above since it binds QuadArray itself. It gives the first frames
    // indices for 4096 quads, 98304 bytes, without a rebuild.
    s.EnsureQuadIndices(4096);
    return device;
}

// Starts a frame on the default framebuffer: resets the statistics, then sweeps only after the
// wait, when the previous frame's commands have had their chance to finish with the textures being
// deleted.
void Device::BeginFrame(glm::ivec2 framebufferSize, glm::vec4 clearColor) {
    stats_ = {};
    framebuffer_ = framebufferSize;
    // One frame in flight at most: a driver holds what each queued frame draws until it is done.
    state_->WaitForLastFrame();
    state_->Sweep();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, framebufferSize.x, framebufferSize.y);
    // glClear obeys the scissor box and the depth mask, so both are reset first; otherwise part of
    // the screen or the old depth would survive.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// Sends a pass's textures ahead of its draw. Runs of quads with the same texture are handled once;
// one that comes back later goes through Bind again, which sends nothing while its version is
// unchanged. The starting 0 means leading quads with texture id 0 are passed over.
void Device::Upload(const Pass& pass) {
    uint32_t last = 0;
    for (const QueuedQuad& quad : pass.Quads()) {
        if (quad.TextureId == last) continue;
        last = quad.TextureId;
        state_->Bind(pass.TextureById(quad.TextureId));
    }
}

void Device::Upload(const TextureRef& texture) {
    if (texture) state_->Bind(texture);
}

// Frees one texture now instead of at the next sweep. If its picture is used again, Bind starts a
// new entry and sends it afresh.
void Device::Forget(uint32_t textureId) {
    // One never sent up here has nothing here to let go.
    const auto found = state_->Textures.find(textureId);
    if (found == state_->Textures.end()) return;
    glDeleteTextures(1, &found->second.Name);
    state_->Textures.erase(found);
}

void Device::EndFrame() {
    State& s = *state_;
    // Those whose owner went during the frame too: the driver holds them until the next frame's sweep.
    for (const auto& [id, uploaded] : s.Textures) {
        ++stats_.Textures;
        stats_.TextureBytes += uploaded.Bytes;
    }
    // Six 4-byte indices per quad, counted by capacity rather than by what this frame drew.
    stats_.BufferBytes = s.QuadBufferBytes + s.LitBufferBytes + size_t(s.IndexedQuads) * 6 * sizeof(uint32_t);
    // A fence is still here if no BeginFrame came since the last EndFrame; it is deleted so that
    // replacing it does not leak it.
    if (s.LastFrame) glDeleteSync(s.LastFrame);
    s.LastFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // Hands the queued commands and the fence to the GPU now, so work proceeds before the next
    // frame waits.
    glFlush();
}

void Device::Clear(glm::vec4 color) {
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Clears to the depth set in BeginFrame, the farthest. Depth writes must be on, or the clear would
// do nothing.
void Device::ClearDepth() {
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

// Draws the pass's triangles as opaque geometry that tests and writes depth, so world quads drawn
// afterwards are hidden behind it. An empty pass leaves GL state and statistics untouched.
void Device::DrawLit(const LitPass& lit, const glm::mat4& viewProjection) {
    const auto vertices = lit.Vertices();
    if (vertices.empty()) return;
    State& s = *state_;
    glUseProgram(s.LitProgram.Name);
    s.LitProgram.ApplyGlobals();
    glUniformMatrix4fv(s.LitProgram.ViewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    const glm::vec3 ambient = lit.Ambient();
    glUniform3f(s.LitAmbient, ambient.r, ambient.g, ambient.b);
    const auto lights = lit.Lights();
    glm::vec3 positions[LitPass::MaxLights], colors[LitPass::MaxLights];
    float ranges[LitPass::MaxLights];
    // Lights beyond MaxLights are dropped from the end of the list, which keeps the local arrays
    // and the shader's loop in bounds.
    const int count = std::min<int>(int(lights.size()), LitPass::MaxLights);
    for (int i = 0; i < count; ++i) {
        positions[i] = lights[i].Position;
        colors[i] = lights[i].Color * lights[i].Intensity;
        // The shader divides by the range, so a range of zero or below is raised to a tiny
        // positive one, which lights next to nothing.
        ranges[i] = std::max(lights[i].Range, 0.001f);
    }
    glUniform1i(s.LitCount, count);
    // With no lights the arrays keep their old values, which is harmless because the shader's loop
    // runs u_lightCount times and leaves just the ambient light.
    if (count > 0) {
        glUniform3fv(s.LitPosition, count, &positions[0].x);
        glUniform3fv(s.LitColor, count, &colors[0].x);
        glUniform1fv(s.LitRange, count, ranges);
    }

    glBindVertexArray(s.LitArray);
    glBindBuffer(GL_ARRAY_BUFFER, s.LitBuffer);
    const size_t bytes = vertices.size_bytes();
    // Grows to at least double, and the old contents may go because the whole pass is written
    // next.
    if (bytes > s.LitBufferBytes) {
        s.LitBufferBytes = std::max(bytes, s.LitBufferBytes * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(s.LitBufferBytes), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices.data());

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size()));
    glBindVertexArray(0);
    ++stats_.DrawCalls;
    stats_.LitTriangles += int(vertices.size() / 3);
}

// Frees the memory that one large frame left behind. Each size goes to 0 together with its
// buffer's storage, so the next draw sees that it must allocate; a stale size would have it write
// into an empty buffer. Buffer names and vertex layouts stay valid.
void Device::GiveBackFrameStorage() {
    State& s = *state_;
    s.Batcher.GiveBackStorage();
    for (auto [buffer, bytes] : {std::pair{s.QuadBuffer, &s.QuadBufferBytes}, {s.LitBuffer, &s.LitBufferBytes}}) {
        if (*bytes == 0) continue;
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, 0, nullptr, GL_DYNAMIC_DRAW);
        *bytes = 0;
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // The indices regrow with the quads the next frames draw.
    if (s.IndexedQuads > 0) {
        glBindVertexArray(s.QuadArray);
        // Acts on the index buffer recorded in QuadArray, hence the binding just before.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, 0, nullptr, GL_STATIC_DRAW);
        glBindVertexArray(0);
        s.IndexedQuads = 0;
    }
}

// Draws a pass in the batcher's order, one draw call per batch, from a single vertex upload. GL
// state is changed only where a batch differs from the one before. Textures that Upload did not
// send go up here on first use.
void Device::DrawQuads(const Pass& pass) {
    State& s = *state_;
    s.Batcher.Prepare(pass);
    const auto vertices = s.Batcher.Vertices();
    if (vertices.empty()) return;

    glUseProgram(s.QuadProgram.Name);
    s.QuadProgram.ApplyGlobals();
    const glm::mat4& viewProjection = pass.ViewProjection();
    glUniformMatrix4fv(s.QuadProgram.ViewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    glUniform1i(s.QuadTexture, 0);
    glActiveTexture(GL_TEXTURE0);

    // Four vertices make a quad, so 40 vertices need indices for 10. This comes before the draws,
    // which would otherwise read past the index buffer.
    s.EnsureQuadIndices(uint32_t(vertices.size() / 4));
    glBindVertexArray(s.QuadArray);
    glBindBuffer(GL_ARRAY_BUFFER, s.QuadBuffer);
    const size_t bytes = vertices.size_bytes();
    if (bytes > s.QuadBufferBytes) {
        s.QuadBufferBytes = std::max(bytes, s.QuadBufferBytes * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(s.QuadBufferBytes), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices.data());

    const bool world = pass.Kind() == PassKind::World;
    // World quads are hidden by nearer geometry that wrote depth; other passes ignore depth
    // altogether. Neither kind writes it, so where quads overlap the later one blends over the
    // earlier.
    if (world) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);

    int currentEffect = -1;
    glm::vec4 currentParam(-1);
    uint16_t currentClip = 0;
    glDisable(GL_SCISSOR_TEST);
    for (const Batch& batch : s.Batcher.Batches()) {
        // A batch without a texture is skipped before any state changes, so the values tracked as
        // current still match what GL holds.
        if (!s.Bind(pass.TextureById(batch.TextureId))) continue;
        const Material& material = pass.MaterialAt(batch.MaterialIndex);
        if (int(material.Kind) != currentEffect) {
            if (material.Kind == Effect::Additive) {
                // Additive adds the source colour, scaled by its alpha, and leaves the target's
                // alpha alone. In the normal mode alpha accumulates instead: 0.5 over an opaque 1
                // gives 0.5 + 1 * 0.5 = 1, so an opaque target stays opaque.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            } else {
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            }
            // Additive differs in blending alone, so the shader is told 0, its normal shading. The
            // tracked effect keeps the real kind, so that a change between Normal and Additive
            // still switches the blend function.
            glUniform1i(s.QuadEffect, material.Kind == Effect::Additive ? 0 : int(material.Kind));
            currentEffect = int(material.Kind);
        }
        if (material.Param != currentParam) {
            glUniform4f(s.QuadParam, material.Param.x, material.Param.y, material.Param.z, material.Param.w);
            currentParam = material.Param;
        }
        // Clip index 0 means no clipping, which matches the scissor test being off before the
        // loop.
        if (batch.ClipIndex != currentClip) {
            if (batch.ClipIndex == 0) {
                glDisable(GL_SCISSOR_TEST);
            } else {
                const ClipRect& clip = pass.ClipAt(batch.ClipIndex);
                glEnable(GL_SCISSOR_TEST);
                // glScissor rejects negative sizes and would keep the previous box; clamped to 0,
                // an empty clip hides everything instead.
                glScissor(clip.X, clip.Y, std::max(clip.Width, 0), std::max(clip.Height, 0));
            }
            currentClip = batch.ClipIndex;
        }
        // The last argument is a byte offset into the index buffer: a batch starting at quad 10
        // begins at 10 * 6 * 4 = 240.
        glDrawElements(GL_TRIANGLES, GLsizei(batch.QuadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(uintptr_t(batch.FirstQuad) * 6 * sizeof(uint32_t)));
        ++stats_.DrawCalls;
        stats_.Quads += int(batch.QuadCount);
    }
    // Put back so that a later Clear or ClearDepth covers the whole framebuffer and takes effect
    // on depth.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Copies the bound framebuffer at the size given to BeginFrame, as RGBA with the top row first. It
// makes the CPU wait for the drawing to finish.
std::vector<uint8_t> Device::ReadPixels(glm::ivec2& size) const {
    size = framebuffer_;
    std::vector<uint8_t> pixels(size_t(size.x) * size_t(size.y) * 4);
    if (pixels.empty()) return pixels;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL reads from the bottom row up.
    const size_t row = size_t(size.x) * 4;
    std::vector<uint8_t> swap(row);
    // Swaps rows from the outside in: of 5 rows, 0 trades with 4 and 1 with 3, and row 2 stays in
    // place.
    for (int y = 0; y < size.y / 2; ++y) {
        uint8_t* top = &pixels[size_t(y) * row];
        uint8_t* bottom = &pixels[size_t(size.y - 1 - y) * row];
        std::memcpy(swap.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, swap.data(), row);
    }
    return pixels;
}

bool SavePng(const std::string& path, glm::ivec2 size, const std::vector<uint8_t>& rgba, std::string& error) {
    // The sign checks come first because a negative side would turn into a huge number when cast.
    // After them the buffer must match exactly, 24 bytes for 2x3, or SDL would read beyond it.
    if (size.x <= 0 || size.y <= 0 || rgba.size() != size_t(size.x) * size_t(size.y) * 4) {
        error = "no pixels to save";
        return false;
    }
    // The surface only borrows the pixels; IMG_SavePNG does not write to them.
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), size.x, size.y, 32, size.x * 4,
                                           SDL_PIXELFORMAT_RGBA32),
        &SDL_FreeSurface);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    const int result = IMG_SavePNG(surface.get(), path.c_str());
    if (result != 0) {
        error = fmt::format("cannot write {}: {}", path, IMG_GetError());
        return false;
    }
    return true;
}

} // namespace engine::render
