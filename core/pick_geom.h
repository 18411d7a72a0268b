// The geometry behind the mouse's hit tests: a line clipped to a convex
// volume given by its bounding planes, the point of a line nearest a ray, and
// whether a point of a polygon's plane lies inside its outline. Computed in
// double precision; nothing here allocates.
#pragma once

#include "tarn/geometry.h"

namespace tarn_pick {

// Narrows [low, high] to the parameters s for which origin + s direction lies
// on the negative side of each of the `count` planes, or on it. False when no
// parameter is left. A plane of zero normal constrains nothing.
bool ClipLine(const CPlane3f* planes, int count, const CPoint3f& origin, const CUnitV3f& direction, double& low,
              double& high);

// The six planes of the box from `low` to `high`, the inside negative.
void BoxPlanes(const CPoint3f& low, const CPoint3f& high, CPlane3f planes[6]);

// The parameter s in [low, high] of the point origin + s direction nearest the
// line rayOrigin + t rayDir (rayDir of unit length). Where several are equally
// near (the lines parallel) the one with the smallest t; a zero direction
// gives 0 clamped into the range.
double NearestToRay(const CPoint3f& origin, const CUnitV3f& direction, double low, double high,
                    const CPoint3f& rayOrigin, const CUnitV3f& rayDir);

// Whether `point`, taken to lie in the plane of the polygon with the normal
// `normal`, lies inside the outline of the `count` vertices (even-odd rule,
// in the projection along the normal's largest component). A zero normal
// gives false.
bool InsidePolygon(const CPoint3f& point, int count, const CPoint3f* const* vertices, const CUnitV3f& normal);

}  // namespace tarn_pick
