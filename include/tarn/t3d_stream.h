// The T3D stream, the 3D metafile of the system: one save-table record per
// render device call, in the order of the calls, between a start record
// (attach) and an end record (detach). An exported file follows the stream
// with the render environment's body between two empty marker records.
// Shared by the recording device that writes the stream, the T3D database
// that reads and plays it, and the viewer that lists it.
#pragma once

#include "plat/types.h"
#include "tarn/save_tbl.h"

namespace t3d {

// Record identifiers, with the device call that each stands for.
enum RecordId : DWORD {
  kAttach = 0x80000450,        // Attach: the start of the stream
  kDetach = 0x80000451,        // the device detached: the end of the stream
  kOptions = 0x80000452,       // 1: 0x06 options
  kViewport = 0x80000453,      // 1: 0x0e rectangle (left, top, right, bottom)
  kBeginDraw = 0x80000454,
  kEndDraw = 0x80000455,
  kBeginUpdate = 0x80000456,   // 1, 2, 3: 0x02 the three 16-bit values
  kEndUpdate = 0x80000457,
  kClear = 0x80000458,         // 1: 0x2c background colour
  kCamera = 0x80000459,        // 1: 0xfc camera; 2: 0x72 axis map (3 vectors)
  kBeginGroup = 0x80000461,    // 1: 0x6c name
  kEndGroup = 0x80000462,      // 1: 0x6c name
  kBeginSection = 0x80000463,  // 1..4: 0x06 the four values; 5: 0x06 the section number
  kEndSection = 0x80000464,    // 1: 0x06 the key
  kPushXfm = 0x80000470,
  kPopXfm = 0x80000471,
  kConcatXfm = 0x80000472,     // 1: 0x2e matrix
  kPushAxes = 0x80000473,      // 1: 0x72 the 3 axis vectors; 2: 0x02 orientation
  kSetXfm = 0x80000474,        // 1: 0x2e matrix
  kPushMaterial = 0x80000480,  // 1: 0xf8 material or null; 2: 0x06 reference
  kPopMaterial = 0x80000481,
  kSetMaterial = 0x80000482,   // 1: 0xf8 material or null; 2: 0x06 reference
  kBeginLights = 0x80000490,
  kEndLights = 0x80000491,
  kAddLight = 0x80000492,      // 1: 0xf6 light or null; 2: 0x06 reference
  kLightTag = 0x80000493,      // 1: 0x6c text
  kPoints = 0x80000550,        // 1: 0x6a points; 2: 0x72 colours
  kLines = 0x80000551,         // 1: 0x76 lines
  kHalflines = 0x80000552,     // 1: 0x76 lines
  kGrid = 0x80000553,          // 1: 0xfa grid; 2: 0x06 its reference; 3: 0x08 axis size;
                               // 4/6/8: 0xf8 the three materials; 5/7/9: 0x06 their references
  kPolyline = 0x80000554,      // 1: 0x6a points; 2: 0x72 colours
  kPolygon = 0x80000555,       // 1: 0x6a points; 2: 0x72 colours; 3: 0x72 normals; 4: 0x6a extra points
  kPolygon2 = 0x80000556,      // as kPolygon
  kMesh = 0x80000557,          // 1: 0x02 rows; 2: 0x02 columns; 3..6 as 1..4 of kPolygon
};

// The empty records around the environment that follows the stream in an
// exported file.
constexpr DWORD kEnvStart = 0x80000401;
constexpr DWORD kEnvEnd = 0x80000402;

// The stream's entries use the save table's kind codes (tarn/save_tbl.h).

// The name of the device call of a record ("Viewport", "Polygon", ...), or
// null for an identifier that is not a record of the stream.
constexpr const char* RecordName(DWORD id) {
  switch (id) {
    case kAttach: return "Attach";
    case kDetach: return "Detach";
    case kOptions: return "Options";
    case kViewport: return "Viewport";
    case kBeginDraw: return "BeginDraw";
    case kEndDraw: return "EndDraw";
    case kBeginUpdate: return "BeginUpdate";
    case kEndUpdate: return "EndUpdate";
    case kClear: return "Clear";
    case kCamera: return "Camera";
    case kBeginGroup: return "BeginGroup";
    case kEndGroup: return "EndGroup";
    case kBeginSection: return "BeginSection";
    case kEndSection: return "EndSection";
    case kPushXfm: return "PushXfm";
    case kPopXfm: return "PopXfm";
    case kConcatXfm: return "ConcatXfm";
    case kPushAxes: return "PushAxes";
    case kSetXfm: return "SetXfm";
    case kPushMaterial: return "PushMaterial";
    case kPopMaterial: return "PopMaterial";
    case kSetMaterial: return "SetMaterial";
    case kBeginLights: return "BeginLights";
    case kEndLights: return "EndLights";
    case kAddLight: return "AddLight";
    case kLightTag: return "LightTag";
    case kPoints: return "Points";
    case kLines: return "Lines";
    case kHalflines: return "Halflines";
    case kGrid: return "Grid";
    case kPolyline: return "Polyline";
    case kPolygon: return "Polygon";
    case kPolygon2: return "Polygon2";
    case kMesh: return "Mesh";
    default: return nullptr;
  }
}

}  // namespace t3d
