// The back end that draws nothing and records each frame for tests.
#include "context.hpp"

#include <cstring>

namespace bgfx::detail {

namespace {

// Turns each frame into plain data instead of GL calls. Textures keep their texels and the latest
// frame stays readable until the next render replaces it; programs and buffers need no storage
// here, as their details are read from the Context.
class NoopBackend : public Backend {
public:
    RendererType::Enum type() const override { return RendererType::Noop; }
    void reset(uint32_t, uint32_t, uint32_t) override {}

    bool create_program(uint16_t, const Shader&, const Shader&) override { return true; }
    void destroy_program(uint16_t) override {}

    void create_texture(uint16_t idx, const Texture& texture, const uint8_t* texels) override {
        // Indices may arrive with gaps: index 5 on an empty table makes six entries. Growing can
        // move the entries, so pointers from texture_data do not outlast it.
        if (textures_.size() <= idx) textures_.resize(size_t(idx) + 1);
        auto& data = textures_[idx];
        data.width = texture.width;
        data.height = texture.height;
        data.flags = texture.flags;
        // Four bytes per texel, so 2 by 3 texels take 24 bytes. Null texels give a zeroed image of
        // the same size.
        size_t const bytes = size_t(texture.width) * texture.height * 4;
        if (texels != nullptr)
            data.texels.assign(texels, texels + bytes);
        else
            data.texels.assign(bytes, 0);
    }
    void destroy_texture(uint16_t idx) override { textures_[idx] = {}; }

    void create_vertex_buffer(uint16_t, const Memory&, const VertexLayout&) override {}
    void destroy_vertex_buffer(uint16_t) override {}
    void create_index_buffer(uint16_t, const Memory&) override {}
    void destroy_index_buffer(uint16_t) override {}

    void render(Context& c, const FrameData& frame, uint32_t number) override {
        recorded_ = {};
        recorded_.number = number;
        recorded_.draws.reserve(frame.draws.size());
        // Groups draws by view and keeps submission order inside a view: draws for views 2, 0, 2
        // are recorded as 0, 2, 2. A view that was only touched still records its clear.
        for (ViewId id : c.used_views()) {
            View const& view = c.views[id];
            if (view.clear_flags != BGFX_CLEAR_NONE)
                recorded_.clears.push_back(
                    {id, view.clear_flags, view.clear_rgba, view.clear_depth, view.clear_stencil});
            for (Draw const& draw : frame.draws)
                if (draw.view == id) recorded_.draws.push_back(record(c, frame, draw));
        }
    }

    const standin::RecordedFrame* recorded() const override { return &recorded_; }
    const standin::TextureData* texture_data(uint16_t idx) const override {
        return idx < textures_.size() ? &textures_[idx] : nullptr;
    }

private:
    static standin::RecordedDraw record(const Context& c, const FrameData& frame, const Draw& draw) {
        standin::RecordedDraw r;
        r.view = draw.view;
        r.program = c.programs[draw.program].name;
        r.programHandle = {draw.program};
        r.texture = {draw.texture};
        r.samplerFlags = draw.sampler_flags;
        r.transform = draw.transform;
        r.uniforms.reserve(draw.uniform_end - draw.uniform_begin);
        // The range is half open and may be shared with other draws, so equal bounds mean no
        // uniforms.
        for (uint32_t i = draw.uniform_begin; i < draw.uniform_end; ++i) {
            auto const& value = frame.uniform_values[i];
            r.uniforms.emplace_back(c.uniforms[value.uniform].name, value.value);
        }
        r.state = draw.state;
        r.vertices = draw.vertex_buffer != kInvalidHandle ? c.vertex_buffers[draw.vertex_buffer].vertices : 0;
        r.indices = draw.index_buffer != kInvalidHandle ? c.index_buffers[draw.index_buffer].indices : 0;
        // Matrices come from the view as it stands at render time, so every draw of a view gets
        // the same pair.
        r.viewMatrix = c.views[draw.view].view;
        r.projMatrix = c.views[draw.view].proj;
        return r;
    }

    standin::RecordedFrame recorded_;
    std::vector<standin::TextureData> textures_;
};

} // namespace

std::unique_ptr<Backend> make_noop_backend() {
    return std::make_unique<NoopBackend>();
}

} // namespace bgfx::detail
