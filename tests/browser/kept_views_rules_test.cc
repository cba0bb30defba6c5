// Which identities keep their web view in the background, and how drawing is chosen, as tables.
#include <gtest/gtest.h>

#include "browser/kept_view_order.h"
#include "browser/render_choice.h"

namespace kivo {
namespace {

Uuid id(int n) {
    std::array<std::uint8_t, 16> bytes{};
    bytes[15] = static_cast<std::uint8_t>(n);
    return Uuid(bytes);
}

// One step of a run: the identity shown, then what the rule says and keeps.
struct Step {
    int show;
    bool reuse;
    std::vector<int> discard;
    std::vector<int> keptAfter;  // most recent first
};

std::vector<int> numbers(const std::vector<Uuid>& ids) {
    std::vector<int> out;
    for (const Uuid& u : ids) out.push_back(u.bytes()[15]);
    return out;
}

TEST(KeptViewOrder, KeepsTheMostRecentlyShownBeforeTheCurrent) {
    struct Run {
        int k;
        std::vector<Step> steps;
    };
    const Run runs[] = {
        // Nothing is ever kept with k = 0: every switch builds anew.
        {0, {{1, false, {}, {}}, {2, false, {}, {}}, {1, false, {}, {}}}},
        // k = 2: back and forth between two reuses; a fourth identity pushes out the oldest.
        {2,
         {{1, false, {}, {}},
          {2, false, {}, {1}},
          {1, true, {}, {2}},
          {2, true, {}, {1}},
          {3, false, {}, {2, 1}},
          {4, false, {1}, {3, 2}},
          {2, true, {}, {4, 3}},
          {2, false, {}, {4, 3}}}},  // the identity on screen again: no change
        // k = 1 cycling over three: never a reuse, one discard per switch once full.
        {1, {{1, false, {}, {}}, {2, false, {}, {1}}, {3, false, {1}, {2}}, {1, false, {2}, {3}}}},
        // Out-of-range k is clamped to 0…4.
        {-3, {{1, false, {}, {}}, {2, false, {}, {}}}},
        {9, {{1, false, {}, {}}, {2, false, {}, {1}}, {3, false, {}, {2, 1}}, {4, false, {}, {3, 2, 1}},
             {5, false, {}, {4, 3, 2, 1}}, {6, false, {1}, {5, 4, 3, 2}}}},
    };
    for (const auto& run : runs) {
        KeptViewOrder order(run.k);
        for (const auto& step : run.steps) {
            const auto result = order.show(id(step.show));
            SCOPED_TRACE("k " + std::to_string(run.k) + ", show " + std::to_string(step.show));
            EXPECT_EQ(result.reuse, step.reuse);
            EXPECT_EQ(numbers(result.discard), step.discard);
            EXPECT_EQ(numbers(order.kept()), step.keptAfter);
            EXPECT_EQ(order.current(), id(step.show));
        }
    }
}

TEST(KeptViewOrder, DiscardsOnRequestAndWhenKShrinks) {
    KeptViewOrder order(3);
    for (int n : {1, 2, 3, 4}) order.show(id(n));
    ASSERT_EQ(numbers(order.kept()), (std::vector<int>{3, 2, 1}));

    EXPECT_FALSE(order.discard(id(4)));  // the identity on screen keeps its view
    EXPECT_TRUE(order.discard(id(2)));
    EXPECT_FALSE(order.discard(id(2)));
    EXPECT_EQ(numbers(order.kept()), (std::vector<int>{3, 1}));
    // Shown again after its discard, it is built anew.
    EXPECT_FALSE(order.show(id(2)).reuse);
    EXPECT_EQ(numbers(order.kept()), (std::vector<int>{4, 3, 1}));

    EXPECT_EQ(numbers(order.setCapacity(1)), (std::vector<int>{1, 3}));  // oldest first
    EXPECT_EQ(numbers(order.kept()), (std::vector<int>{4}));
    EXPECT_EQ(numbers(order.discardAll()), (std::vector<int>{4}));
    EXPECT_TRUE(order.kept().empty());

    // No identity left on screen: the next one shown keeps nothing of the last.
    order.setCapacity(2);
    order.showNothing();
    const auto step = order.show(id(5));
    EXPECT_FALSE(step.keep);
    EXPECT_TRUE(order.kept().empty());
}

TEST(RenderChoice, SoftwareOpenGLSwitchesToCairoUnlessTheUserChose) {
    using Env = RenderEnvironment;
    struct Row {
        Env env;
        std::optional<std::string> renderer;
        bool software, set;
    };
    const Row rows[] = {
        {{}, "llvmpipe (LLVM 15.0.6, 256 bits)", true, true},
        {{}, "softpipe", true, true},
        {{}, "Software Rasterizer", true, true},
        {{}, "Mesa X11 swrast", true, true},
        {{}, std::nullopt, true, true},  // no OpenGL at all
        {{}, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false, false},
        {{}, "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false, false},
        {{}, "NVIDIA GeForce GTX 1650/PCIe/SSE2", false, false},
        {{"gl", std::nullopt}, "llvmpipe (LLVM 15.0.6, 256 bits)", true, false},
        {{std::nullopt, "0"}, "llvmpipe (LLVM 15.0.6, 256 bits)", true, false},
        {{"cairo", std::nullopt}, std::nullopt, true, false},
        {{"gl", std::nullopt}, "Mesa Intel(R) UHD Graphics 620", false, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.renderer.value_or("no GL"));
        const RenderChoice choice = chooseRendering(r.env, r.renderer);
        EXPECT_EQ(choice.software, r.software);
        EXPECT_EQ(choice.setEnvironment, r.set);
    }
    EXPECT_FALSE(needsRendererProbe({"cairo", std::nullopt}));
    EXPECT_TRUE(needsRendererProbe({"gl", std::nullopt}));
    EXPECT_STREQ(renderingLine(true), "渲染：软件");
    EXPECT_STREQ(renderingLine(false), "渲染：GPU");
}

}  // namespace
}  // namespace kivo
