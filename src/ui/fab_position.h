#pragma once
// Where the floating paste button rests: an offset from its bottom-trailing anchor, and what
// the end of a drag makes of it. Pure rules, in points (one point is one logical pixel).
namespace kivo {

// A press that moved less than this in both directions is a tap, not a move.
inline constexpr double kFabTapDistance = 8.0;
// Room kept between the button's anchor and the window's leading and top edges.
inline constexpr double kFabLeadingRoom = 150.0;
inline constexpr double kFabTopRoom = 240.0;
// How far right of and above its anchor a moved button may rest.
inline constexpr double kFabMaxX = 10.0;
inline constexpr double kFabMaxY = -20.0;
// Padding between the button and the anchor corner of the web area.
inline constexpr int kFabPadding = 14;

struct FabOffset {
    double x = 0.0;  // negative is to the left
    double y = 0.0;  // negative is upwards
    friend bool operator==(const FabOffset&, const FabOffset&) = default;
};

struct FabDragEnd {
    bool tap = false;
    FabOffset offset;  // the offset to store after a move; the stored one after a tap
    friend bool operator==(const FabDragEnd&, const FabDragEnd&) = default;
};

// The end of a drag with the given translation, from the stored offset, with the window
// `width` × `height` as bounds. A move keeps x within −(width − 150) … 10 and y within
// −(height − 240) … −20; the upper limit wins where a small window makes them cross.
FabDragEnd fabDragEnd(FabOffset translation, FabOffset stored, double width, double height);

}  // namespace kivo
