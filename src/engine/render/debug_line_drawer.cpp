/*
 * Turns a span of debug lines into one vertex upload and at most two GL_LINES draws, the
 * depth-tested lines first and the rest after them. Draw goes through EnsureObjects, which makes
 * the program, vertex array and buffer on first use and remembers a failed build so that it is not
 * tried again. The destructor deletes those objects, so the context they were made in must still
 * be current then.
 */
#include "engine/render/debug_line_drawer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "engine/core/log.h"

namespace engine::render {

namespace {

constexpr const char* LineVertexShader = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
uniform mat4 u_viewProjection;
out vec4 v_color;
void main() {
    v_color = a_color;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

constexpr const char* LineFragmentShader = R"(#version 300 es
precision mediump float;
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)";

// The linked program, or 0 with the compiler's or linker's complaint.
GLuint BuildProgram(std::string& error) {
    const GLuint program = glCreateProgram();
    for (auto [kind, source] :
         {std::pair{GL_VERTEX_SHADER, LineVertexShader}, {GL_FRAGMENT_SHADER, LineFragmentShader}}) {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader); // freed with the program
    }
    // Compile results are not queried one by one: a shader that failed to compile makes the link
    // fail, so the link status covers both.
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = log;
    glDeleteProgram(program);
    return 0;
}

} // namespace

DebugLineDrawer::~DebugLineDrawer() {
    // program_ is non-zero only once the vertex array and buffer exist too, so a drawer that never
    // drew makes no GL call here.
    if (!program_) return;
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &array_);
    glDeleteProgram(program_);
}

bool DebugLineDrawer::EnsureObjects() {
    if (program_) return true;
    if (failed_) return false;
    std::string error;
    program_ = BuildProgram(error);
    if (!program_) {
        failed_ = true;
        Log::Error("[Render] debug lines cannot be drawn: {}", error);
        return false;
    }
    viewProjection_ = glGetUniformLocation(program_, "u_viewProjection");
    glGenVertexArrays(1, &array_);
    glGenBuffers(1, &buffer_);
    // The vertex array records the layout and the buffer it reads from, so Draw only binds it
    // again; giving the same buffer name larger storage later keeps this valid.
    glBindVertexArray(array_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, Color)));
    glBindVertexArray(0);
    return true;
}

int DebugLineDrawer::Draw(std::span<const DebugLine> lines, const glm::mat4& viewProjection) {
    if (lines.empty() || !EnsureObjects()) return 0;
    vertices_.clear();
    size_t tested = 0; // vertices of the depth-tested lines, which come first
    // Two passes over the input group the lines without reordering them inside a group. For lines
    // tested, untested, tested, the vertices 0 to 3 are the tested ones, 4 and 5 the other, and
    // tested is 4.
    for (bool depthTested : {true, false}) {
        for (const DebugLine& line : lines)
            if (line.DepthTest == depthTested) {
                vertices_.push_back({line.From, line.Color});
                vertices_.push_back({line.To, line.Color});
            }
        if (depthTested) tested = vertices_.size();
    }

    glUseProgram(program_);
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, &viewProjection[0][0]);
    glBindVertexArray(array_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const size_t bytes = vertices_.size() * sizeof(Vertex);
    // Storage at least doubles when it grows, so a slowly rising line count does not reallocate on
    // each draw: 560 bytes held and 616 needed gives 1120.
    if (bytes > bufferBytes_) {
        bufferBytes_ = std::max(bytes, bufferBytes_ * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bufferBytes_), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices_.data());

    glDepthMask(GL_FALSE); // lines hide nothing
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    int calls = 0;
    if (tested > 0) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDrawArrays(GL_LINES, 0, GLsizei(tested));
        ++calls;
    }
    if (vertices_.size() > tested) {
        glDisable(GL_DEPTH_TEST);
        glDrawArrays(GL_LINES, GLint(tested), GLsizei(vertices_.size() - tested));
        ++calls;
    }
    // Depth writes go back on because clearing the depth buffer obeys this mask as well.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    return calls;
}

} // namespace engine::render
