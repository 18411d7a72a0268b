// The string table of the support library: the unit suffixes and the messages
// of the length reader, the tokenizer and the line reader.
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
};
const std::size_t kStringCount = std::size(kStrings);

}  // namespace scp3d::res
