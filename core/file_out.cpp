// The replacement of a file by a complete new one, through the platform's
// file replacement.
#include "file_out.h"

#include "plat/file.h"
#include "plat/replace_file.h"

namespace tarn {

bool ReplaceFile(const std::string& path, const std::function<bool(CFile&, std::string&)>& write,
                 std::string* error) {
  plat::CFileReplacement out(path);
  if (!out.Begin()) {
    if (error) *error = out.Error();
    return false;
  }
  std::string reason;
  try {
    if (!write(out.File(), reason)) {
      out.Abandon();
      if (error) *error = reason.empty() ? "it could not be written" : reason;
      return false;
    }
  } catch (const CException& e) {
    out.Abandon();
    if (error) *error = "cannot be written: " + plat::FailureReason(e);
    return false;
  }
  if (!out.Commit()) {
    if (error) *error = out.Error();
    return false;
  }
  return true;
}

}  // namespace tarn
