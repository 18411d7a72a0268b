// The string table of the support library: the unit suffixes, the messages
// of the length reader, the tokenizer and the line reader, and the texts of
// the jacks and their location dialogs.
#include "tables.h"

#include "tarn/scp3d_resource.h"

namespace scp3d::res {

const plat::StringResource kStrings[] = {
    {IDS_S3D_INCH, "\""},
    {IDS_S3D_FOOT, "'"},
    {IDS_S3D_MILE, "mi"},
    {IDS_S3D_MM, "mm"},
    {IDS_S3D_METER, "m"},
    {IDS_S3D_KM, "km"},
    {IDS_S3D_CONVERSION_ERROR, "Possible error converting <%1> to <%2>"},
    {IDS_S3D_CONVERSION_CAPTION, "Dimensioned String Info"},
    {IDS_S3D_TOKENS_EXCEEDED, "Token pointer buffer length exceeded;  Input string truncated !!"},
    {IDS_S3D_LINE_EXCEEDED, "Input buffer length exceeded !!"},
    {IDS_S3D_STATUS_CENTER, "center: %1, %2, %3"},
    {IDS_S3D_STATUS_ROTATION, "rotation: %1, %2, %3"},
    {IDS_S3D_LIGHT_LOCATION, "Light Location"},
    {IDS_S3D_DIRECTION_TOO_SMALL, "The specified direction vector is too close to zero for a reliable conversion."},
    {IDS_S3D_FLOAT_CONVERSION_CAPTION, "Floating Point Conversion Info"},
    {IDS_S3D_KEYPAD_CENTER_X, "Set X center"},
    {IDS_S3D_KEYPAD_CENTER_Y, "Set Y Center"},
    {IDS_S3D_KEYPAD_CENTER_Z, "Set Z Center"},
    {IDS_S3D_KEYPAD_ROTATION_X, "Set X Rotation"},
    {IDS_S3D_KEYPAD_ROTATION_Y, "Set Y Rotation"},
    {IDS_S3D_KEYPAD_ROTATION_Z, "Set Z Rotation"},
    {IDS_S3D_KEYPAD_DIRECTION_X, "X Direction Component"},
    {IDS_S3D_KEYPAD_DIRECTION_Y, "Y Direction Component"},
    {IDS_S3D_KEYPAD_DIRECTION_Z, "Z Direction Component"},
};
const std::size_t kStringCount = std::size(kStrings);

}  // namespace scp3d::res
