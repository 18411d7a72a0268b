// Writing a whole file in place of another through the platform's file
// replacement (plat/replace_file.h), for writers that can refuse with a
// reason of their own: a failed export leaves an existing file as it was.
#pragma once

#include <functional>
#include <string>

class CFile;

namespace tarn {
// Replaces `path` with what `write` writes into the file it is given. False
// with the reason in `error` when the file cannot be made, `write` throws a
// platform exception (its message is the reason) or returns false (the
// reason is what it left in `error`), or the rename fails.
bool ReplaceFile(const std::string& path, const std::function<bool(CFile&, std::string&)>& write,
                 std::string* error);
}  // namespace tarn
