#include "screenfit.h"

#include <algorithm>

namespace {

int StartInside(int start, int length, int areaStart, int areaLength)
{
    // With an area from 0 to 1000, a length of 300 starting at 900 moves to 700; a length of 1200
    // gives -200, which the outer max raises to 0.
    const int latest = areaStart + areaLength - length;
    return std::max(areaStart, std::min(start, latest));
}

} // namespace

QPoint PlaceInside(const QRect &outer, const QRect &area)
{
    if (area.isEmpty())
        return outer.topLeft();
    return QPoint(StartInside(outer.x(), outer.width(), area.x(), area.width()),
                  StartInside(outer.y(), outer.height(), area.y(), area.height()));
}
