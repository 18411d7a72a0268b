// The facts of the demo scene that its pictures depend on: the camera, the
// axis map, the places of the cube and the spot light, and the sizes and
// colours of the jacks drawn on them. tarnview's demo builds its scene from
// these, and the tests find the jacks' handles in its pictures by them.
#pragma once

#include <cmath>

#include "tarn/camera.h"
#include "tarn/geometry.h"

namespace tarnview::demo {

// The camera's own frame has its up vector along -z at elevation 0: the axis
// map turns it half round x so that the world's z points up.
inline constexpr CUnitV3f kAxisMap[3] = {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}};

// The demo's camera for a picture of height / width `aspect`: perspective,
// looking at a point 0.7 above the floor from the south-west and above.
inline void Camera(CTarnCamera& camera, float aspect) {
  camera.Name(L"demo view");
  camera.CamType(0x00000040);                  // perspective, looking at the target
  camera.Target(CPoint3f(0.1f, 0.0f, -0.7f));  // in the camera's frame
  camera.Plan(CAngle(CAngle::degrees, 30.0f));
  camera.Elevation(CAngle(CAngle::degrees, 28.0f));
  camera.EyeDistance(9.0f);
  camera.Width(6.5f);
  camera.Aspect(aspect);
  camera.Hither(-6.0f);
  camera.Yon(12.0f);
}

// The cube: half-size 0.6 about (-0.9, -0.4, 0.6); its jack, of size 1.1,
// reaches out of it.
inline constexpr float kCubeHalf = 0.6f;
inline constexpr float kCubeJackSize = 1.1f;
inline CXfm4x4f CubeXfm() {
  CXfm4x4f m;
  m.Translate(-0.9f, -0.4f, 0.6f);
  return m;
}

// The spot light: at (2.3, -1.3, 1.9), shining along its local x axis
// towards a point between the cube and the pyramid; its light jack has size
// 0.4 (the jack inside 0.8).
inline constexpr float kSpotJackSize = 0.4f;
inline CXfm4x4f SpotXfm() {
  const CPoint3f at(2.3f, -1.3f, 1.9f);
  const CPoint3f towards(0.1f, 0.1f, 0.4f);
  const float dx = towards.x - at.x, dy = towards.y - at.y, dz = towards.z - at.z;
  // The x row along the direction: turned up by the elevation about y, then
  // round by the azimuth about z.
  CXfm4x4f m;
  m.Rotate(1, CAngle(CAngle::radians, std::atan2(dz, std::sqrt(dx * dx + dy * dy))));
  m.Rotate(2, CAngle(CAngle::radians, -std::atan2(dy, dx)));
  m.Translate(at.x, at.y, at.z);
  return m;
}

// The jacks' material: lines and points of one bright yellow, unlit; the
// spot light's figure in orange.
inline constexpr CRGBf kJackColor(1.0f, 0.85f, 0.1f);
inline constexpr float kJackPointSize = 7.0f;
inline constexpr CRGBf kFigureColor(1.0f, 0.5f, 0.15f);

}  // namespace tarnview::demo
