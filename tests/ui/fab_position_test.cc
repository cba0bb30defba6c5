// Where a drag of the floating paste button ends: tap or move, and the limits of a move.
#include <gtest/gtest.h>

#include "ui/fab_position.h"

namespace kivo {
namespace {

TEST(FabDragEnd, TapsBelowEightPointsInBothDirectionsAndKeepsMovesInTheWindow) {
    constexpr double W = 390, H = 844;  // limits: x in −240 … 10, y in −604 … −20
    struct Case {
        FabOffset translation;
        FabOffset stored;
        FabDragEnd end;
    };
    const Case cases[] = {
        // Taps leave the stored place alone.
        {{0, 0}, {-50, -100}, {true, {-50, -100}}},
        {{7.9, -7.9}, {0, 0}, {true, {0, 0}}},
        {{-7.9, 7.9}, {-50, -100}, {true, {-50, -100}}},
        // Eight points in either direction is a move.
        {{8, 0}, {-50, -100}, {false, {-42, -100}}},
        {{0, -8}, {-50, -100}, {false, {-50, -108}}},
        {{-8, 7}, {-50, -100}, {false, {-58, -93}}},
        // Left and top limits: −(W − 150) and −(H − 240), also exactly reached.
        {{-500, -900}, {-50, -100}, {false, {-240, -604}}},
        {{-190, -504}, {-50, -100}, {false, {-240, -604}}},
        {{-189, -503}, {-50, -100}, {false, {-239, -603}}},
        // Right and bottom limits: 10 and −20.
        {{75, 100}, {-50, -100}, {false, {10, -20}}},
        {{60, 80}, {-50, -100}, {false, {10, -20}}},
        {{59, 79}, {-50, -100}, {false, {9, -21}}},
        // A move that ends at y = 0 stores −20; so does one from the untouched default place.
        {{-30, 8}, {0, -8}, {false, {-30, -20}}},
        {{-30, 10}, {0, 0}, {false, {-30, -20}}},
    };
    for (const auto& c : cases) {
        const FabDragEnd end = fabDragEnd(c.translation, c.stored, W, H);
        EXPECT_EQ(end.tap, c.end.tap) << c.translation.x << "," << c.translation.y;
        EXPECT_DOUBLE_EQ(end.offset.x, c.end.offset.x) << c.translation.x << "," << c.translation.y;
        EXPECT_DOUBLE_EQ(end.offset.y, c.end.offset.y) << c.translation.x << "," << c.translation.y;
    }
}

TEST(FabDragEnd, ASmallWindowLetsTheRightAndBottomLimitsWin) {
    // 100 × 200: the left limit −(100 − 150) = 50 lies right of 10, the top one 40 below −20.
    EXPECT_EQ(fabDragEnd({-300, -300}, {0, 0}, 100, 200), (FabDragEnd{false, {10, -20}}));
    EXPECT_EQ(fabDragEnd({300, 300}, {0, 0}, 100, 200), (FabDragEnd{false, {10, -20}}));
}

}  // namespace
}  // namespace kivo
