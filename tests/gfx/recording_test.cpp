/*
 * Checks the renderer's bookkeeping on the no-op back end, where no pixels are drawn. The tests of
 * the fixture bind state, submit draws and end the frame; only then do they read the recorded
 * draws and clears from lastFrame(), while liveHandles() tells what is still held. A result needed
 * after a further frame is copied first, because lastFrame() then describes the newer one. The
 * remaining tests start and end the renderer themselves, or check the matrix and image helpers,
 * which need no renderer.
 */
#include <bgfx/bgfx.h>
#include <bgfx/standin.h>
#include <bimg/bimg.h>
#include <bx/math.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using bgfx::standin::Matrix;
using bgfx::standin::Vec4;

constexpr Matrix identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Keeps the text of each fatal report and lets the run go on, so a test can count the misuses it
// provokes.
struct RecordingCallback : bgfx::CallbackI {
    std::vector<std::string> fatals;
    void fatal(const char*, uint16_t, bgfx::Fatal::Enum, const char* str) override {
        fatals.emplace_back(str);
    }
    void traceVargs(const char*, uint16_t, const char*, va_list) override {}
};

// Release callback for makeRef: user points at an int counter, which must live until the renderer
// lets the memory go.
void count_release(void*, void* user) {
    ++*static_cast<int*>(user);
}

class recording : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TAVRENK_RENDERER", "noop", 1);
        bgfx::Init init;
        init.callback = &callback;
        ASSERT_TRUE(bgfx::init(init));
        ASSERT_EQ(bgfx::getRendererType(), bgfx::RendererType::Noop);
        layout.begin()
            .add(bgfx::Attrib::Position, 2, bgfx::AttribType::Float)
            .add(bgfx::Attrib::TexCoord0, 2, bgfx::AttribType::Float)
            .end();
        program = make_program("bitmap");
        sampler = bgfx::createUniform("s_tex", bgfx::UniformType::Sampler);
        color = bgfx::createUniform("u_color", bgfx::UniformType::Vec4);
        // The program owns both shaders, yet they stay alive until the frame ends. The frame below
        // drops them, so no destruction is pending when a test begins.
        EXPECT_EQ(bgfx::standin::liveHandles().shaders, 2u) << "shaders given to a program go with the frame";
        bgfx::frame();
    }
    // The fixture's members still exist here, so buffers that refer to vertices can be released
    // and callback can still be reached.
    void TearDown() override { bgfx::shutdown(); }

    static bgfx::ProgramHandle make_program(std::string const& name) {
        std::string const source = "void main() {}";
        auto vs = bgfx::createShader(bgfx::copy(source.data(), uint32_t(source.size())));
        // Recorded draws name their program after its shaders without the stage suffix: bitmap.v
        // and bitmap.f appear as bitmap.
        bgfx::setName(vs, (name + ".v").c_str());
        auto fs = bgfx::createShader(bgfx::copy(source.data(), uint32_t(source.size())));
        bgfx::setName(fs, (name + ".f").c_str());
        return bgfx::createProgram(vs, fs, true);
    }

    // The buffer refers to the member vertices without copying them. Given a counter, it is raised
    // once the renderer releases them. The 64 bytes at 16 per vertex make 4 vertices.
    bgfx::VertexBufferHandle quad(int* released = nullptr) {
        return bgfx::createVertexBuffer(
            bgfx::makeRef(vertices.data(), sizeof(vertices), released ? count_release : nullptr, released),
            layout);
    }

    bgfx::IndexBufferHandle indices() { return bgfx::createIndexBuffer(bgfx::copy(index_data.data(), 12)); }

    std::array<float, 16> vertices{0, 1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0};
    std::array<uint16_t, 6> index_data{0, 1, 2, 0, 2, 3};
    RecordingCallback callback;
    bgfx::VertexLayout layout;
    bgfx::ProgramHandle program;
    bgfx::UniformHandle sampler, color;
};

TEST_F(recording, destruction_and_release_wait_for_the_end_of_the_frame) {
    int released = 0;
    std::array<uint8_t, 16> texels{};
    auto vb = quad(&released);
    auto ib = indices();
    auto tex = bgfx::createTexture2D(2, 2, false, 1, bgfx::TextureFormat::RGBA8, BGFX_SAMPLER_POINT,
                                     bgfx::makeRef(texels.data(), 16, count_release, &released));
    auto live = bgfx::standin::liveHandles();
    EXPECT_EQ(live.vertexBuffers, 1u);
    EXPECT_EQ(live.indexBuffers, 1u);
    EXPECT_EQ(live.textures, 1u);
    // One block each for the vertices, indices and texels, held until the frame ends.
    EXPECT_EQ(live.memories, 3u);

    // Per-frame buffers are destroyed after binding and before the submit.
    bgfx::setVertexBuffer(0, vb);
    bgfx::setIndexBuffer(ib);
    bgfx::setTexture(0, sampler, tex);
    bgfx::destroy(vb);
    bgfx::destroy(ib);
    bgfx::destroy(tex);
    bgfx::submit(0, program);
    EXPECT_EQ(released, 0);
    EXPECT_EQ(bgfx::standin::liveHandles().vertexBuffers, 1u);

    bgfx::frame();
    // The vertices and the texels share this counter; the indices were copied and have no
    // callback.
    EXPECT_EQ(released, 2);
    live = bgfx::standin::liveHandles();
    EXPECT_EQ(live.vertexBuffers + live.indexBuffers + live.textures + live.memories, 0u);
    EXPECT_EQ(live.programs, 1u);
    auto const& frame = bgfx::standin::lastFrame();
    ASSERT_EQ(frame.draws.size(), 1u);
    EXPECT_EQ(frame.draws[0].program, "bitmap");
    EXPECT_EQ(frame.draws[0].vertices, 4u);
    EXPECT_EQ(frame.draws[0].indices, 6u);
    EXPECT_EQ(frame.draws[0].texture.idx, tex.idx);
    // This value stands for no flags given to setTexture, so the texture's own sampler flags
    // apply.
    EXPECT_EQ(frame.draws[0].samplerFlags, UINT32_MAX);

    // Once the frame is over the handles are gone: using or destroying them again is reported and ignored.
    EXPECT_TRUE(callback.fatals.empty());
    bgfx::setVertexBuffer(0, vb);
    bgfx::destroy(ib);
    EXPECT_EQ(callback.fatals.size(), 2u);
    bgfx::submit(0, program);
    bgfx::frame();
    // The draw is still recorded, but the refused buffer was not bound to it.
    EXPECT_EQ(bgfx::standin::lastFrame().draws.at(0).vertices, 0u);
}

TEST_F(recording, submit_resets_the_per_draw_state) {
    Matrix transform = identity;
    transform[12] = 5;
    std::array<uint8_t, 4> texel{1, 2, 3, 4};
    auto tex = bgfx::createTexture2D(1, 1, false, 1, bgfx::TextureFormat::RGBA8, BGFX_SAMPLER_POINT,
                                     bgfx::copy(texel.data(), 4));
    auto vb = quad();
    auto ib = indices();
    uint64_t const state = BGFX_STATE_WRITE_RGB | BGFX_STATE_BLEND_ALPHA;

    bgfx::setTransform(transform.data());
    bgfx::setState(state);
    bgfx::setTexture(0, sampler, tex);
    bgfx::setVertexBuffer(0, vb);
    bgfx::setIndexBuffer(ib);
    bgfx::submit(0, program);
    // Nothing is set between the two submits, so this draw shows what the first one left behind.
    bgfx::submit(0, program);
    bgfx::setState(state); // set but never submitted: dropped with the frame
    bgfx::frame();
    bgfx::submit(0, program);
    auto const first = bgfx::standin::lastFrame();
    bgfx::frame();

    ASSERT_EQ(first.draws.size(), 2u);
    auto const& set = first.draws[0];
    EXPECT_EQ(set.transform, transform);
    EXPECT_EQ(set.state, state);
    EXPECT_EQ(set.texture.idx, tex.idx);
    EXPECT_EQ(set.vertices, 4u);
    EXPECT_EQ(set.indices, 6u);
    // The second draw of the first frame and the sole draw of the next must both show the
    // defaults. The latter also proves that the state set just before frame() did not leak into
    // the next frame.
    for (auto const& fresh : {first.draws[1], bgfx::standin::lastFrame().draws.at(0)}) {
        EXPECT_EQ(fresh.transform, identity);
        EXPECT_EQ(fresh.state, BGFX_STATE_DEFAULT);
        EXPECT_FALSE(bgfx::isValid(fresh.texture));
        EXPECT_EQ(fresh.vertices, 0u);
        EXPECT_EQ(fresh.indices, 0u);
    }

    auto const* data = bgfx::standin::textureData(tex);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->width, 1);
    EXPECT_EQ(data->flags, BGFX_SAMPLER_POINT);
    EXPECT_EQ(data->texels, std::vector<uint8_t>(texel.begin(), texel.end()));
}

TEST_F(recording, uniforms_keep_their_value_at_each_submit_and_across_frames) {
    Vec4 const a{1, 0, 0, 1}, b{0, 0.5f, 0, 0.25f};
    bgfx::submit(0, program); // before any value
    bgfx::setUniform(color, a.data());
    bgfx::submit(0, program);
    bgfx::setUniform(color, b.data());
    bgfx::submit(0, program);
    bgfx::submit(0, program);
    bgfx::frame();
    auto const first = bgfx::standin::lastFrame();
    bgfx::submit(0, program);
    bgfx::frame();

    ASSERT_EQ(first.draws.size(), 4u);
    // A uniform that has no value yet is reported as null, not as zeros.
    EXPECT_EQ(first.draws[0].uniform("u_color"), nullptr);
    EXPECT_EQ(first.draws[0].uniform("s_tex"), nullptr);
    std::vector<Vec4> seen;
    for (auto const& draw :
         {first.draws[1], first.draws[2], first.draws[3], bgfx::standin::lastFrame().draws.at(0)}) {
        ASSERT_NE(draw.uniform("u_color"), nullptr);
        seen.push_back(*draw.uniform("u_color"));
    }
    // Each draw keeps the value current at its submit, so setting b later leaves the draw that saw
    // a unchanged. Unlike the transform or the buffers, b survives both a submit and the end of
    // the frame.
    EXPECT_EQ(seen, (std::vector<Vec4>{a, b, b, b}));
}

TEST_F(recording, views_clear_once_per_frame_and_draw_in_view_order) {
    bgfx::setViewClear(0, BGFX_CLEAR_COLOR | BGFX_CLEAR_DEPTH, 0, 1.0f, 0);
    bgfx::setViewClear(1, BGFX_CLEAR_DEPTH);
    bgfx::setViewMode(0, bgfx::ViewMode::Sequential);
    auto other = make_program("color");

    bgfx::touch(0);
    bgfx::touch(0);
    // Submitted before the draws of view 0 but drawn after them, since views go by number. Within
    // view 0 the sequential mode keeps the order of the submits.
    bgfx::submit(1, other);
    bgfx::submit(0, program);
    bgfx::submit(0, other);
    // The view transform of a frame is the last one set in it.
    Matrix view = identity, proj = identity;
    view[14] = 3;
    proj[0] = 2;
    bgfx::setViewTransform(0, view.data(), proj.data());
    bgfx::frame();
    auto const& frame = bgfx::standin::lastFrame();
    // View 0 was touched twice and drawn to twice, yet clears once; view 1 clears because of its
    // draw alone.
    ASSERT_EQ(frame.clears.size(), 2u);
    EXPECT_EQ(frame.clears[0].view, 0);
    EXPECT_EQ(frame.clears[0].flags, BGFX_CLEAR_COLOR | BGFX_CLEAR_DEPTH);
    EXPECT_EQ(frame.clears[1].view, 1);
    std::vector<std::pair<int, std::string>> order;
    for (auto const& draw : frame.draws)
        order.emplace_back(draw.view, draw.program);
    EXPECT_EQ(order, (std::vector<std::pair<int, std::string>>{{0, "bitmap"}, {0, "color"}, {1, "color"}}));
    EXPECT_EQ(frame.draws[0].viewMatrix, view);
    EXPECT_EQ(frame.draws[0].projMatrix, proj);

    bgfx::frame();
    EXPECT_TRUE(bgfx::standin::lastFrame().clears.empty()) << "an unused view is not cleared";
    bgfx::touch(0);
    bgfx::frame();
    // A touch without a draw is enough to clear the view.
    EXPECT_EQ(bgfx::standin::lastFrame().clears.size(), 1u);
}

TEST_F(recording, refused_input_gives_invalid_handles) {
    EXPECT_FALSE(bgfx::isValid(bgfx::createShader(bgfx::copy("", 0))));
    std::array<uint8_t, 4> texel{};
    EXPECT_FALSE(bgfx::isValid(
        bgfx::createTexture2D(0, 4, false, 1, bgfx::TextureFormat::RGBA8, 0, bgfx::copy(texel.data(), 4))));
    // Four texels of 4 bytes need 16 bytes, and only 4 are given.
    EXPECT_FALSE(bgfx::isValid(
        bgfx::createTexture2D(2, 2, false, 1, bgfx::TextureFormat::RGBA8, 0, bgfx::copy(texel.data(), 4))))
        << "too few bytes";
    bgfx::frame();
    // The refused calls took over their memory all the same, and none of it may outlast the frame.
    EXPECT_EQ(bgfx::standin::liveHandles().memories, 0u);
}

// An owner released at exit finds nothing to do, however the renderer ended: shut down, it released
// the memory it held; abandoned at the end of the process, it releases nothing.
TEST(renderer_lifetime, later_destroys_are_harmless_however_the_renderer_ended) {
    setenv("TAVRENK_RENDERER", "noop", 1);
    struct way {
        char const* name;
        void (*end)();
        int released;
    };
    for (auto const& w : {way{"shutdown", &bgfx::shutdown, 1}, way{"abandon", &bgfx::standin::abandon, 0}}) {
        ASSERT_TRUE(bgfx::init()) << w.name;
        int released = 0;
        std::array<uint8_t, 4> texel{};
        auto tex = bgfx::createTexture2D(1, 1, false, 1, bgfx::TextureFormat::RGBA8, 0,
                                         bgfx::makeRef(texel.data(), 4, count_release, &released));
        w.end();
        bgfx::destroy(tex);
        // A second shutdown in the first case and the first one in the second. Neither may add a
        // release, so the counts stay at 1 and 0.
        bgfx::shutdown();
        EXPECT_EQ(released, w.released) << w.name;
        EXPECT_EQ(bgfx::standin::liveHandles().textures, 0u) << w.name;
    }
}

TEST(renderer_lifetime, choice_of_back_end) {
    struct Case {
        char const* env;
        bool starts;
    };
    // Without a window no OpenGL context can be made.
    for (auto const& c : {Case{"noop", true}, Case{"", true}, Case{"opengl", false}}) {
        setenv("TAVRENK_RENDERER", c.env, 1);
        EXPECT_EQ(bgfx::init(), c.starts) << c.env;
        if (c.starts) {
            EXPECT_EQ(bgfx::getRendererType(), bgfx::RendererType::Noop) << c.env;
        }
        // Runs after a failed init as well, so each case begins without a renderer.
        bgfx::shutdown();
    }
}

TEST(matrices, match_hand_computed_values) {
    struct Case {
        char const* name;
        Matrix expected;
        Matrix actual;
    };
    std::vector<Case> cases;
    // The last four elements bring the eye to the origin. For the eye (1, 2, 0.5) facing east, its
    // view coordinates before that move are (2, 0.5, 1), hence -2, -0.5 and -1.
    auto look_at = [](bx::Vec3 eye, bx::Vec3 at, bx::Vec3 up) {
        Matrix m;
        bx::mtxLookAt(m.data(), eye, at, up);
        return m;
    };
    // Half of 90 degrees has tangent 1, so y is scaled by 1 and x by 1 / 2 for the aspect. With
    // depth -1..1, z becomes (2z - 3) / z: the near plane at 1 gives -1 and the far plane at 3
    // gives 1.
    auto proj = [](bool homogeneous) {
        Matrix m;
        bx::mtxProj(m.data(), 90.0f, 2.0f, 1.0f, 3.0f, homogeneous);
        return m;
    };
    cases.push_back({"looking along +z from the origin", identity, look_at({0, 0, 0}, {0, 0, 1}, {0, 1, 0})});
    // Facing east (+x) with z up: view x is +y, view y is +z, view z is +x.
    cases.push_back({"facing east from (1, 2, 0.5)",
                     {0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, -2, -0.5f, -1, 1},
                     look_at({1, 2, 0.5f}, {2, 2, 0.5f}, {0, 0, 1})});
    // fovy 90, aspect 2, near 1, far 3.
    cases.push_back(
        {"projection, depth -1..1", {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 1, 0, 0, -3, 0}, proj(true)});
    // Here z becomes (1.5z - 1.5) / z, which is 0 at the near plane and 1 at the far plane.
    cases.push_back(
        {"projection, depth 0..1", {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1.5f, 1, 0, 0, -1.5f, 0}, proj(false)});
    for (auto const& c : cases)
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(c.actual[i], c.expected[i], 1e-6) << c.name << ", element " << i;
}

struct CountingAllocator : bx::AllocatorI {
    bx::DefaultAllocator heap;
    int live = 0;
    void* realloc(void* ptr, size_t size, size_t align, const char* file, uint32_t line) override {
        // Allocation, resizing and freeing all come through realloc. A null pointer with a size
        // adds 1, a block with size 0 takes 1 away, and a resize or the freeing of null changes
        // nothing.
        live += (ptr == nullptr) - (size == 0);
        return heap.realloc(ptr, size, align, file, line);
    }
};

TEST(images, allocate_find_mips_and_free) {
    CountingAllocator allocator;
    bimg::ImageContainer* image =
        bimg::imageAlloc(&allocator, bimg::TextureFormat::RGBA8, 4, 4, 1, 1, false, true);
    ASSERT_NE(image, nullptr);
    // Halving 4 by 4 down to 1 by 1 gives 3 levels of 16, 4 and 1 texels, at 4 bytes each 84 bytes
    // in all.
    EXPECT_EQ(image->m_numMips, 3);
    EXPECT_EQ(image->m_size, 4u * (16 + 4 + 1));
    struct Case {
        uint16_t side;
        uint8_t lod;
        bool found;
        uint32_t offset, width;
    };
    // Level 2 starts after 16 + 4 texels, at byte 80. The image has one side and levels 0 to 2, so
    // side 1 and level 3 are not found.
    for (auto const& c : {Case{0, 0, true, 0, 4}, Case{0, 2, true, 80, 1}, Case{1, 0, false, 0, 0},
                          Case{0, 3, false, 0, 0}}) {
        bimg::ImageMip mip{};
        ASSERT_EQ(bimg::imageGetRawData(*image, c.side, c.lod, image->m_data, image->m_size, mip), c.found);
        if (c.found) {
            EXPECT_EQ(mip.m_data, static_cast<uint8_t*>(image->m_data) + c.offset);
            EXPECT_EQ(mip.m_width, c.width);
        }
    }
    bimg::ImageMip mip{};
    // The first level alone takes 64 bytes.
    EXPECT_FALSE(bimg::imageGetRawData(*image, 0, 0, image->m_data, 10, mip)) << "data shorter than the mip";
    // The container and its pixels share one block, so a single free returns everything.
    EXPECT_EQ(allocator.live, 1);
    bimg::imageFree(image);
    EXPECT_EQ(allocator.live, 0);
}

} // namespace
