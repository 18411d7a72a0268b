// The camera code's strings: the prompts of the camera commands (status-bar
// text, then the tool tip after the line break), the names of the projections
// and view kinds in their long and short forms, and the labels of the iso views.
#include "tables.h"

namespace tarn::res {

const plat::StringResource kCameraStrings[] = {
    {50000, "Set camera to translate move mode\nTranslate camera"},
    {50001, "Set camera to zoom move mode\nZoom camera"},
    {50002, "Reset camera to default\nReset camera"},
    {50003, "Start a grid dialog\nGrid dialog"},
    {50004, "Start a camera dialog\nCamera dialog"},
    {50005, "Set camera to rotate object move mode\nRotate object"},
    {50006, "Set camera to orbit mode mode\nOrbit camera"},
    {50007, "Set camera to approach move move\nApproach object"},
    {50008, "Set camera to turn camera mode mode\nTurn camera"},
    {50009, "Set camera to walk mode mode\nWalk camera"},
    {50010, "Set camera to aim (or look) move mode\nAim camera"},
    {50012, "Use left mouse button for camera control\ncamera on left"},

    // View kinds, short forms (rows 0..11).
    {50054, "Plan"},
    {50055, "Bottom"},
    {50056, "Front"},
    {50057, "Back"},
    {50058, "Left"},
    {50059, "Right"},
    {50060, "LookAt"},
    {50061, "LookAtCtr"},
    {50062, "Walk"},
    {50063, "Trackball"},
    {50064, "Isometric"},
    {50065, "Axon"},

    // Projections, long then short forms.
    {50066, "Perspective"},
    {50067, "Orthographic"},
    {50068, "Oblique"},
    {50069, "Persp"},
    {50070, "Ortho"},
    {50071, "Obl"},

    // View kinds whose long form differs (rows 6, 7, 8, 11).
    {50072, "Look at, screen centered"},
    {50073, "Look at, object centered"},
    {50074, "Walk with camera"},
    {50075, "Axonometric"},

    // Iso views: the signs of the viewing direction.
    {50076, "+x +y +z"},
    {50077, "-x +y +z"},
    {50078, "+x -y +z"},
    {50079, "-x -y +z"},
    {50080, "+x +y -z"},
    {50081, "-x +y -z"},
    {50082, "+x -y -z"},
    {50083, "-x -y -z"},
};
const std::size_t kCameraStringCount = std::size(kCameraStrings);

}  // namespace tarn::res
