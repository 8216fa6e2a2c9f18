// renderer.cpp - shaders, batching, targets and frames of the ES 2.0 renderer.
#include "render/renderer.h"

#include <cstddef>
#include <stdexcept>
#include <string>

#include "core/log.h"

namespace kite {
namespace {

Renderer* gActive = nullptr;

constexpr const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform vec4 u_projection;
varying vec2 v_texCoord;
varying lowp vec4 v_color;
void main() {
    gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

// Colours are premultiplied; an alpha-only texture counts as white with that alpha.
constexpr const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
uniform float u_alphaOnly;
varying vec2 v_texCoord;
varying lowp vec4 v_color;
void main() {
    vec4 texel = texture2D(u_texture, v_texCoord);
    gl_FragColor = v_color * mix(texel, vec4(texel.a), u_alphaOnly);
}
)";

enum Attribute : GLuint { kPosition = 0, kTexCoord = 1, kColor = 2 };

// 16-bit indices; a run never holds more vertices than they can address.
constexpr size_t kMaxBatchVertices = 65532;

// Throws with GL's log when a shader did not compile or a program did not link.
void check(GLuint object, bool program, const char* what) {
    GLint ok = 0;
    (program ? glGetProgramiv : glGetShaderiv)(object, program ? GL_LINK_STATUS : GL_COMPILE_STATUS,
                                               &ok);
    if (ok) return;
    char text[512] = {};
    (program ? glGetProgramInfoLog : glGetShaderInfoLog)(object, sizeof text, nullptr, text);
    (program ? glDeleteProgram : glDeleteShader)(object);
    throw std::runtime_error(std::string("renderer: ") + what + ": " + text);
}

GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    check(shader, false, "shader does not compile");
    return shader;
}

GLuint linkProgram() {
    if (!glGetString(GL_VERSION))
        throw std::runtime_error("renderer: no current OpenGL ES context");
    const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glBindAttribLocation(program, kPosition, "a_position");
    glBindAttribLocation(program, kTexCoord, "a_texCoord");
    glBindAttribLocation(program, kColor, "a_color");
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    check(program, true, "shaders do not link");
    return program;
}

}  // namespace

Renderer::Renderer() {
    createGlObjects();
    vertices_.reserve(4096);
    indices_.reserve(6144);
    gActive = this;
}

Renderer::~Renderer() {
    if (gActive == this) gActive = nullptr;
    for (auto& [texture, target] : targets_) {
        glDeleteFramebuffers(1, &target.framebuffer);
        glDeleteTextures(1, &texture->glName);
        texture->glName = 0;
        texture->uploadedVersion = 0;
    }
    for (auto& [texture, up] : uploaded_) glDeleteTextures(1, &up.name);
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteProgram(program_);
}

Renderer* Renderer::active() { return gActive; }

void Renderer::createGlObjects() {
    gl_.invalidate();
    program_ = linkProgram();
    projectionUniform_ = glGetUniformLocation(program_, "u_projection");
    alphaOnlyUniform_ = glGetUniformLocation(program_, "u_alphaOnly");
    gl_.useProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "u_texture"), 0);
    glUniform1f(alphaOnlyUniform_, 0.0f);
    alphaOnly_ = false;

    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    gl_.bindArrayBuffer(vertexBuffer_);
    gl_.bindElementBuffer(indexBuffer_);
    // The attribute layout is kite::Vertex itself, so submissions copy straight in.
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kTexCoord);
    glEnableVertexAttribArray(kColor);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));

    const uint8_t white[4] = {255, 255, 255, 255};
    glActiveTexture(GL_TEXTURE0);
    glGenTextures(1, &white_);
    gl_.bindTexture(white_);
    gl_.unpackAlignment(4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    gl_.colorMask(mask_);
    batchTexture_ = 0;
}

// --- frames and targets ---

void Renderer::applyFrame(const Frame& frame) {
    float projection[4];
    if (frame.texture) {
        // Target texel rows go top first: design top lands on GL row 0.
        gl_.bindFramebuffer(targets_[frame.texture].framebuffer);
        projection[0] = 2.0f / frame.width, projection[1] = -2.0f / frame.height;
        projection[2] = -1.0f, projection[3] = 1.0f;
    } else {
        gl_.bindFramebuffer(0);
        projection[0] = 2.0f / design_.width, projection[1] = 2.0f / design_.height;
        projection[2] = -1.0f, projection[3] = -1.0f;
    }
    gl_.viewport(0, 0, frame.width, frame.height);
    gl_.useProgram(program_);
    glUniform4fv(projectionUniform_, 1, projection);
}

void Renderer::beginFrame(int width, int height) {
    flush();
    stats_ = {};
    frames_.assign(1, Frame{nullptr, width, height});
    applyFrame(frames_.back());
}

void Renderer::pushTarget(Texture& target) {
    flush();
    if (!target.renderTarget || target.empty()) {
        reportAssert("pushTarget needs a non-empty render-target texture", __func__, __LINE__);
        return;
    }
    ensureTarget(target);
    frames_.push_back(Frame{&target, target.width, target.height});
    applyFrame(frames_.back());
}

void Renderer::popTarget() {
    flush();
    if (frames_.empty()) return;
    frames_.pop_back();
    if (!frames_.empty())
        applyFrame(frames_.back());
    else
        gl_.bindFramebuffer(0);  // a target drawn outside any frame
}

void Renderer::clear(Color4F color) {
    flush();
    gl_.colorMask(ColorMask{});
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
    gl_.colorMask(mask_);
}

void Renderer::setColorMask(ColorMask mask) {
    if (mask == mask_) return;
    flush();
    mask_ = mask;
    gl_.colorMask(mask_);
}

// --- batching ---

void Renderer::drawQuads(const Texture* texture, BlendFunc blend,
                         std::span<const Vertex> vertices) {
    submit(texture, blend, vertices, 4);
}

void Renderer::drawTriangles(const Texture* texture, BlendFunc blend,
                             std::span<const Vertex> vertices) {
    submit(texture, blend, vertices, 3);
}

void Renderer::submit(const Texture* texture, BlendFunc blend, std::span<const Vertex> vertices,
                      int perPrimitive) {
    if (texture && texture->empty()) return;  // a missing picture draws nothing
    const size_t per = static_cast<size_t>(perPrimitive);
    size_t count = vertices.size() - vertices.size() % per;
    if (count == 0) return;
    const GLuint name = texture ? textureName(*texture) : white_;
    if (name == 0) return;
    const bool alphaOnly = texture && texture->format == PixelFormat::A8;
    if (name != batchTexture_ || !(blend == batchBlend_)) {
        flush();
        batchTexture_ = name;
        batchAlphaOnly_ = alphaOnly;
        batchBlend_ = blend;
    }
    const Vertex* source = vertices.data();
    while (count > 0) {
        if (vertices_.size() + per > kMaxBatchVertices) flush();
        const size_t room = (kMaxBatchVertices - vertices_.size()) / per * per;
        const size_t take = count < room ? count : room;
        const auto base = static_cast<uint16_t>(vertices_.size());
        vertices_.insert(vertices_.end(), source, source + take);
        if (perPrimitive == 4) {
            // Corners come bottom-left, bottom-right, top-left, top-right.
            for (size_t q = 0; q < take; q += 4) {
                const auto i = static_cast<uint16_t>(base + q);
                const uint16_t quad[6] = {i, static_cast<uint16_t>(i + 1),
                                          static_cast<uint16_t>(i + 2),
                                          static_cast<uint16_t>(i + 2),
                                          static_cast<uint16_t>(i + 1),
                                          static_cast<uint16_t>(i + 3)};
                indices_.insert(indices_.end(), quad, quad + 6);
            }
        } else {
            for (size_t v = 0; v < take; ++v) indices_.push_back(static_cast<uint16_t>(base + v));
        }
        source += take;
        count -= take;
    }
}

void Renderer::flush() {
    if (indices_.empty()) return;
    gl_.useProgram(program_);
    if (batchAlphaOnly_ != alphaOnly_) {
        glUniform1f(alphaOnlyUniform_, batchAlphaOnly_ ? 1.0f : 0.0f);
        alphaOnly_ = batchAlphaOnly_;
    }
    gl_.bindTexture(batchTexture_);
    gl_.blendFunc(batchBlend_);
    gl_.bindArrayBuffer(vertexBuffer_);
    gl_.bindElementBuffer(indexBuffer_);
    // Fresh storage each run, so the driver never waits on the previous draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices_.size() * sizeof(uint16_t)), indices_.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_SHORT,
                   nullptr);
    ++stats_.drawCalls;
    stats_.vertices += static_cast<int>(vertices_.size());
    vertices_.clear();
    indices_.clear();
}

}  // namespace kite
