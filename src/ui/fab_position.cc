/*
 * Decides whether a drag was a tap, and otherwise clamps the new offset.
 */
#include "ui/fab_position.h"

#include <cmath>

namespace kivo {

FabDragEnd fabDragEnd(FabOffset translation, FabOffset stored, double width, double height) {
    if (std::abs(translation.x) < kFabTapDistance && std::abs(translation.y) < kFabTapDistance)
        return {true, stored};
    // For example, stored x -20 plus translation -400 is -420, which becomes -150 in a 300-wide
    // window because -(300 - 150) is -150.
    double x = stored.x + translation.x;
    if (x <= -(width - kFabLeadingRoom)) x = -(width - kFabLeadingRoom);
    if (x > kFabMaxX) x = kFabMaxX;
    double y = stored.y + translation.y;
    if (y <= -(height - kFabTopRoom)) y = -(height - kFabTopRoom);
    if (y > kFabMaxY) y = kFabMaxY;
    return {false, {x, y}};
}

}  // namespace kivo
