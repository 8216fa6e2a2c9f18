// renderer.cpp - shaders, batching, targets and frames of the ES 2.0 renderer.
#include "render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "core/log.h"

namespace kite {
namespace {

// Turns streams of quads and triangles into as few GL draw calls as submission order allows.
// submit() resolves the texture, cuts quads to its content box and appends vertices, indices and
// run records to shared queues; flush() uploads those queues once and draws run by run. Since
// projection, viewport and framebuffer are not stored per run, whatever changes them flushes
// first. Frames form a stack whose top decides where draws land, and a discard level swallows
// them. GL state goes through a cache that must be invalidated whenever the context is new.
Renderer* gActive = nullptr;

// The projection is packed as scale in xy and offset in zw, so one vec4 does the work of a matrix;
// applyFrame() fills it.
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

// Colours are premultiplied. An alpha-only texture counts as white with that alpha.
constexpr const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying lowp vec4 v_color;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";
// GL samples a GL_ALPHA texture as (0, 0, 0, a), so the colour shader would turn it black.
// Multiplying all four channels by .a keeps the result premultiplied.
constexpr const char* kAlphaFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying lowp vec4 v_color;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord).a;
}
)";

// linkProgram() binds these slots in both programs, so the attribute pointers stay valid when
// flush() switches between them.
enum Attribute : GLuint { kPosition = 0, kTexCoord = 1, kColor = 2 };

// 16-bit indices; a run never holds more vertices than they can address.
constexpr size_t kMaxBatchVertices = 65532;

// Throws with GL's log when a shader did not compile or a program did not link.
void check(GLuint object, bool program, const char* what) {
    GLint ok = 0;
    (program ? glGetProgramiv : glGetShaderiv)(object, program ? GL_LINK_STATUS : GL_COMPILE_STATUS,
                                               &ok);
    if (ok) return;
    // The log has to be read before the object is deleted; a longer one is cut to 511 characters.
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

GLuint linkProgram(const char* fragmentShader) {
    // glGetString returns null without a current context, which gives a clearer error here than a
    // failed compile would.
    if (!glGetString(GL_VERSION))
        throw std::runtime_error("renderer: no current OpenGL ES context");
    const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentShader);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Attribute locations take effect only at link time, so they are bound before glLinkProgram.
    glBindAttribLocation(program, kPosition, "a_position");
    glBindAttribLocation(program, kTexCoord, "a_texCoord");
    glBindAttribLocation(program, kColor, "a_color");
    glLinkProgram(program);
    // An attached shader is only marked for deletion here; GL frees it when the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    check(program, true, "shaders do not link");
    return program;
}

// Where a source of transparent black leaves the destination as it was.
bool keepsUnderTransparent(BlendFunc blend) {
    // Such a source adds 0 and the destination is multiplied by 1 (kOne, or 1 - 0), so leaving
    // those pixels out changes nothing. submit() trims only under these blends.
    return blend.dst == blend::kOne || blend.dst == blend::kOneMinusSrcAlpha;
}

// The range [lo, hi] of a quad side's parameter (0..1) where a texture coordinate
// going from a (at 0) to b (at 1) stays within [min, max]; false when it never does.
bool sideRange(float a, float b, float min, float max, float& lo, float& hi) {
    // A constant coordinate would divide by zero below: the whole side counts when the value is
    // inside the limits, none of it otherwise.
    if (a == b) {
        lo = 0, hi = 1;
        return a >= min && a <= max;
    }
    // Mirrored pictures have a > b, so p and q may come in either order. For a = 1, b = 0 and
    // limits 0.25 to 0.5, p = 0.75 and q = 0.5, giving the range 0.5 to 0.75.
    const float p = (min - a) / (b - a), q = (max - a) / (b - a);
    lo = std::max(0.0f, std::min(p, q));
    hi = std::min(1.0f, std::max(p, q));
    return lo < hi;
}

// The point at (s, t) of a parallelogram quad, exact at the corners.
Vertex cornerAt(const Vertex* q, float s, float t) {
    const float w0 = (1 - s) * (1 - t), w1 = s * (1 - t), w2 = (1 - s) * t, w3 = s * t;
    // The colour is taken from the first corner and not blended; trimQuad() gets here only when
    // all four corners share it.
    Vertex v = q[0];
    v.x = w0 * q[0].x + w1 * q[1].x + w2 * q[2].x + w3 * q[3].x;
    v.y = w0 * q[0].y + w1 * q[1].y + w2 * q[2].y + w3 * q[3].y;
    v.u = w0 * q[0].u + w1 * q[1].u + w2 * q[2].u + w3 * q[3].u;
    v.v = w0 * q[0].v + w1 * q[1].v + w2 * q[2].v + w3 * q[3].v;
    return v;
}

// Cuts quad `q` (bottom-left, bottom-right, top-left, top-right) to the texture
// coordinates [u0, u1] x [v0, v1]; appends nothing when it lies outside them. A quad
// that is not a plain picture rectangle (texture coordinates not along its sides,
// corners of several colours, not a parallelogram) is appended as it is.
void trimQuad(const Vertex* q, float u0, float u1, float v0, float v1, std::vector<Vertex>& out) {
    const auto same = [](Color4B a, Color4B b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    // s runs from left to right and t from bottom to top. Either u follows s and v follows t, or
    // the picture lies turned by a quarter and they swap.
    const bool uAlongS = q[0].v == q[1].v && q[2].v == q[3].v && q[0].u == q[2].u && q[1].u == q[3].u;
    const bool uAlongT = q[0].u == q[1].u && q[2].u == q[3].u && q[0].v == q[2].v && q[1].v == q[3].v;
    // Distance of the fourth corner from where the other three put it. Only on a parallelogram do
    // position and texture coordinates change evenly, so that a cut piece shows the same texels in
    // the same place.
    const float gapX = q[3].x - (q[1].x + q[2].x - q[0].x), gapY = q[3].y - (q[1].y + q[2].y - q[0].y);
    const bool parallelogram = std::abs(gapX) < 1e-3f && std::abs(gapY) < 1e-3f;
    // The two flags are equal when neither layout fits, or when both do because all texture
    // coordinates coincide; neither case gives a usable direction to cut along.
    if (uAlongS == uAlongT || !parallelogram || !same(q[0].color, q[1].color) ||
        !same(q[0].color, q[2].color) || !same(q[0].color, q[3].color)) {
        out.insert(out.end(), q, q + 4);
        return;
    }
    float s0, s1, t0, t1;
    const bool inside = uAlongS ? sideRange(q[0].u, q[1].u, u0, u1, s0, s1) &&
                                      sideRange(q[0].v, q[2].v, v0, v1, t0, t1)
                                : sideRange(q[0].v, q[1].v, v0, v1, s0, s1) &&
                                      sideRange(q[0].u, q[2].u, u0, u1, t0, t1);
    if (!inside) return;
    // Same corner order as the input, as submit() builds its indices from it. With u from 0 to 1
    // over x from 0 to 100 and a box from 0.25 to 0.75, the new quad spans x from 25 to 75.
    out.push_back(cornerAt(q, s0, t0));
    out.push_back(cornerAt(q, s1, t0));
    out.push_back(cornerAt(q, s0, t1));
    out.push_back(cornerAt(q, s1, t1));
}

}  // namespace

Renderer::Renderer() {
    createGlObjects();
    // Room for 4096 quads: 4 vertices and 6 indices each. Larger batches still grow the vectors.
    vertices_.reserve(16384);
    indices_.reserve(24576);
    // Set last, so a constructor that throws leaves the previous active renderer in place.
    gActive = this;
}

Renderer::~Renderer() {
    // A renderer made later may already have taken over as active; it must stay so.
    if (gActive == this) gActive = nullptr;
    for (auto& [texture, target] : targets_) {
        glDeleteFramebuffers(1, &target.framebuffer);
        glDeleteTextures(1, &texture->glName);
        // Target textures can outlive the renderer, so their GL slots are reset and no deleted
        // name stays in them.
        texture->glName = 0;
        texture->uploadedVersion = 0;
    }
    // Only the stored names are used here: the key may point to a texture that no longer exists.
    for (auto& [texture, up] : uploaded_) glDeleteTextures(1, &up.name);
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    for (Program& program : programs_) glDeleteProgram(program.id);
}

Renderer* Renderer::active() { return gActive; }

void Renderer::createGlObjects() {
    // Also runs for a recreated context, where cached values describe the old one and would make
    // the cache skip calls that are needed.
    gl_.invalidate();
    const char* fragmentShaders[2] = {kFragmentShader, kAlphaFragmentShader};
    for (int i = 0; i < 2; ++i) {
        Program& program = programs_[i];
        program.id = linkProgram(fragmentShaders[i]);
        program.projection = glGetUniformLocation(program.id, "u_projection");
        // The renderer's own version starts at 1 and only rises, so 0 makes flush() send the
        // projection before the program's first draw.
        program.projectionVersion = 0;
        // glUniform1i writes to the program in use, so it has to be selected first. Sampler 0
        // matches GL_TEXTURE0, the unit textures are bound on.
        gl_.useProgram(program.id);
        glUniform1i(glGetUniformLocation(program.id, "u_texture"), 0);
    }

    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kTexCoord);
    glEnableVertexAttribArray(kColor);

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
}

// The attribute layout is kite::Vertex itself, so submissions copy straight in.
void Renderer::pointAttributes(uint32_t baseVertex) {
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    // ES 2.0 draw calls take no base vertex, so the offset goes into the pointers: with baseVertex
    // 65532, index 0 reads vertex 65532. The pointers refer to the array buffer bound at this
    // moment, which flush() sees to.
    const size_t base = baseVertex * sizeof(Vertex);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(Vertex, x)));
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(Vertex, u)));
    // Normalised: bytes 0 to 255 reach the shader as 0.0 to 1.0.
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(base + offsetof(Vertex, color)));
}

// --- frames and targets ---

void Renderer::applyFrame(const Frame& frame) {
    if (frame.texture) {
        // Target texel rows go top first: design top lands on GL row 0.
        gl_.bindFramebuffer(targets_[frame.texture].framebuffer);
        // In a target 256 high, y = 0 maps to +1 and y = 256 to -1, the edge where GL row 0 lies.
        projection_[0] = 2.0f / frame.width, projection_[1] = -2.0f / frame.height;
        projection_[2] = -1.0f, projection_[3] = 1.0f;
    } else {
        gl_.bindFramebuffer(0);
        // With a 1024 x 768 design, (0, 0) maps to (-1, -1) and (512, 384) to the centre, whatever
        // the pixel size. A new design size counts from the next time a screen level is applied.
        projection_[0] = 2.0f / design_.width, projection_[1] = 2.0f / design_.height;
        projection_[2] = -1.0f, projection_[3] = -1.0f;
    }
    // Marks the copy in both programs as outdated; flush() sends the new one to a program only
    // when it next draws.
    ++projectionVersion_;
    gl_.viewport(0, 0, frame.width, frame.height);
}

void Renderer::beginFrame(int width, int height) {
    // Leftover draws still go to the old target and count in the old stats, so this comes before
    // both are replaced.
    flush();
    stats_ = {};
    // Replaces the whole stack, dropping target levels that were never popped.
    frames_.assign(1, Frame{nullptr, width, height});
    applyFrame(frames_.back());
}

void Renderer::pushTarget(Texture& target) {
    flush();
    if (!target.renderTarget || target.empty()) {
        // Still a level, so that the matching popTarget() stays balanced; draws vanish.
        reportAssert("pushTarget needs a non-empty render-target texture", __func__, __LINE__);
        frames_.push_back(Frame{nullptr, 0, 0, true});
        return;
    }
    // Must come before applyFrame(), which looks the framebuffer up in targets_ and would find 0,
    // the screen, for a target not yet made.
    ensureTarget(target);
    frames_.push_back(Frame{&target, target.width, target.height});
    applyFrame(frames_.back());
}

void Renderer::popTarget() {
    flush();
    if (frames_.empty()) return;
    frames_.pop_back();
    if (!frames_.empty() && !frames_.back().discard)
        applyFrame(frames_.back());
    else
        gl_.bindFramebuffer(0);  // a target drawn outside any frame
}

void Renderer::clear(Color4F color) {
    // Draws queued earlier belong under the clear, so they go out first.
    flush();
    if (!frames_.empty() && frames_.back().discard) return;
    clearBound(color);
    if (!frames_.empty() && frames_.back().texture) {
        Texture& target = *frames_.back().texture;
        const bool transparent = color.r == 0 && color.g == 0 && color.b == 0 && color.a == 0;
        // The box restarts with the clear: empty for transparent black, the whole target for any
        // other colour. Storing the current version marks it as known.
        target.content = {0, 0, transparent ? 0 : target.width, transparent ? 0 : target.height,
                          target.version};
    }
}

// What is drawn into a target widens its content box: the vertices' bounds in texels
// (rows from the top, where target y = height is row 0), and the ring filtering reads.
void Renderer::growContent(Texture& target, std::span<const Vertex> vertices) {
    ContentBox& box = target.content;
    // A box with another version does not describe the present texels; it stays unknown until a
    // clear sets it anew.
    if (box.version != target.version || vertices.empty()) return;
    float x0 = vertices[0].x, x1 = x0, y0 = vertices[0].y, y1 = y0;
    for (const Vertex& v : vertices) {
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    }
    const auto h = static_cast<float>(target.height);
    // For x from 10 to 20 and y from 30 to 40 in a target 100 high, the box covers columns 9 to 21
    // and rows 59 to 71, with one texel of margin on each side.
    int left = static_cast<int>(std::floor(x0)) - 1, right = static_cast<int>(std::ceil(x1)) + 1;
    int top = static_cast<int>(std::floor(h - y1)) - 1, bottom = static_cast<int>(std::ceil(h - y0)) + 1;
    // An empty box has no place of its own; merging it would stretch the result to its corner.
    if (box.width > 0 && box.height > 0) {
        left = std::min(left, box.x), top = std::min(top, box.y);
        right = std::max(right, box.x + box.width), bottom = std::max(bottom, box.y + box.height);
    }
    left = std::clamp(left, 0, target.width), right = std::clamp(right, 0, target.width);
    top = std::clamp(top, 0, target.height), bottom = std::clamp(bottom, 0, target.height);
    box.x = left, box.y = top, box.width = right - left, box.height = bottom - top;
}

// Clears all channels of the bound framebuffer, whatever mask the draws use.
void Renderer::clearBound(Color4F color) {
    // glClear obeys the colour mask, so all channels are opened for it and the current mask is put
    // back after.
    gl_.colorMask(ColorMask{});
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
    gl_.colorMask(mask_);
}

// Later submissions start a new run; those before keep the mask they were made with.
void Renderer::setColorMask(ColorMask mask) { mask_ = mask; }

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
    if (!frames_.empty() && frames_.back().discard) return;
    const size_t per = static_cast<size_t>(perPrimitive);
    // Leftover vertices of an incomplete primitive are dropped: 10 vertices sent as quads draw 8.
    size_t count = vertices.size() - vertices.size() % per;
    if (count == 0) return;
    // This may upload, flush the queue or create a target and reset its content box, so it runs
    // before the box is read and before a run is picked.
    const GLuint name = texture ? textureName(*texture) : white_;
    if (name == 0) return;
    const bool alphaOnly = texture && texture->format == PixelFormat::A8;
    if (perPrimitive == 4 && texture && texture->content.version == texture->version &&
        keepsUnderTransparent(blend)) {
        const ContentBox& box = texture->content;
        if (box.x != 0 || box.y != 0 || box.width != texture->width || box.height != texture->height) {
            const auto w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
            trimmed_.clear();
            // The box is in texels and the quads in 0..1: x = 64 and width 128 in a picture 256
            // wide give u from 0.25 to 0.75.
            for (size_t q = 0; q < count; q += 4)
                trimQuad(vertices.data() + q, static_cast<float>(box.x) / w,
                         static_cast<float>(box.x + box.width) / w, static_cast<float>(box.y) / h,
                         static_cast<float>(box.y + box.height) / h, trimmed_);
            vertices = trimmed_;
            count = trimmed_.size();
            if (count == 0) return;
        }
    }
    // Comes after trimming, so parts that were cut away do not widen the target's box.
    if (!frames_.empty() && frames_.back().texture) growContent(*frames_.back().texture, vertices.first(count));
    const Vertex* source = vertices.data();
    while (count > 0) {
        // Fetched anew on each pass, because push_back may move the commands.
        Command* run = commands_.empty() ? nullptr : &commands_.back();
        // Room left within 16-bit reach of the run's base vertex.
        auto room = [&](const Command& c) {
            // Rounded down to whole primitives, so none is split between runs. With 65525 vertices
            // in reach of the base 7 places are left: 4 for quads, 6 for triangles.
            return (kMaxBatchVertices - (vertices_.size() - c.baseVertex)) / per * per;
        };
        const bool same = run && run->texture == name && run->blend == blend &&
                          run->mask == mask_ && run->alphaOnly == alphaOnly;
        if (!same || room(*run) == 0) {
            Command next{name, blend, mask_, alphaOnly, static_cast<uint32_t>(vertices_.size()),
                         static_cast<uint32_t>(indices_.size()), 0};
            // A change of texture, blend or mask alone keeps the old base, so flush() need not set
            // the attribute pointers again.
            if (run && room(*run) > 0) next.baseVertex = run->baseVertex;  // no re-pointing
            commands_.push_back(next);
            run = &commands_.back();
        }
        // 70000 quad vertices go in two passes: 65532 into the first run of an empty queue, then
        // 4468 into a second one based at vertex 65532.
        const size_t take = std::min(count, room(*run));
        const auto first = static_cast<uint16_t>(vertices_.size() - run->baseVertex);
        vertices_.insert(vertices_.end(), source, source + take);
        const size_t before = indices_.size();
        if (perPrimitive == 4) {
            // Corners come bottom-left, bottom-right, top-left, top-right.
            indices_.resize(before + take / 4 * 6);
            uint16_t* out = indices_.data() + before;
            for (size_t q = 0; q < take; q += 4, out += 6) {
                const auto i = static_cast<uint16_t>(first + q);
                // Two triangles sharing the diagonal: a quad starting at index 4 gives 4, 5, 6 and
                // 6, 5, 7.
                out[0] = i, out[1] = out[4] = static_cast<uint16_t>(i + 1);
                out[2] = out[3] = static_cast<uint16_t>(i + 2), out[5] = static_cast<uint16_t>(i + 3);
            }
        } else {
            for (size_t v = 0; v < take; ++v) indices_.push_back(static_cast<uint16_t>(first + v));
        }
        // Only the last run ever grows, so its indices stay one unbroken range from firstIndex.
        run->indexCount += static_cast<uint32_t>(indices_.size() - before);
        source += take;
        count -= take;
    }
}

void Renderer::flush() {
    if (commands_.empty()) return;
    gl_.bindArrayBuffer(vertexBuffer_);
    gl_.bindElementBuffer(indexBuffer_);
    // Fresh storage each time, so the driver never waits on the previous draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices_.size() * sizeof(uint16_t)), indices_.data(),
                 GL_STREAM_DRAW);
    // No run has this base, so the first one always sets the pointers for the buffer just bound.
    uint32_t pointedAt = ~0u;
    for (const Command& c : commands_) {
        Program& program = programs_[c.alphaOnly ? 1 : 0];
        gl_.useProgram(program.id);
        if (program.projectionVersion != projectionVersion_) {
            glUniform4fv(program.projection, 1, projection_);
            program.projectionVersion = projectionVersion_;
        }
        if (c.baseVertex != pointedAt) pointAttributes(pointedAt = c.baseVertex);
        gl_.bindTexture(c.texture);
        gl_.blendFunc(c.blend);
        // Each run carries the mask it was submitted with, which may differ from mask_ by now.
        gl_.colorMask(c.mask);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(c.firstIndex * sizeof(uint16_t)));
        ++stats_.drawCalls;
    }
    stats_.vertices += static_cast<int>(vertices_.size());
    // clear() keeps the capacity, so later batches of this size need no new memory.
    vertices_.clear();
    indices_.clear();
    commands_.clear();
}

}  // namespace kite
