// INI files: reading a value, and rewriting the file with one value set.
#include "plat/profile.h"

#include "plat/replace_file.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <strings.h>

namespace plat {
namespace {

// Reads or sets one value of an INI file by walking its lines. The parsing helpers return views
// into the line they are given, so a view must not outlive or survive a change of that line.
// Reading stops at the first match; writing loads the lines, replaces or inserts one entry and
// hands the full text to ReplaceFile, which keeps comments and unrelated entries in their order.
// Names are compared trimmed and without regard to case.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// "[name]" gives the name; false for other lines.
bool SectionOf(std::string_view line, std::string_view* name) {
  line = Trim(line);
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return false;
  *name = Trim(line.substr(1, line.size() - 2));
  return true;
}

// "key=value" gives both; false for other lines (comments start with ';').
bool EntryOf(std::string_view line, std::string_view* key, std::string_view* value) {
  line = Trim(line);
  if (line.empty() || line.front() == ';' || line.front() == '#' || line.front() == '[') return false;
  // The first '=' splits the line, so a value may contain more of them: "a=b=c" gives key "a" and
  // value "b=c".
  const auto eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  *key = Trim(line.substr(0, eq));
  *value = Trim(line.substr(eq + 1));
  return !key->empty();
}

bool ReadLines(const std::string& path, std::vector<std::string>* lines) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // getline leaves the '\r' of a CRLF line in place. Trim hides it from the parsers, and a line
  // that is not replaced is written back with it.
  std::string line;
  while (std::getline(in, line)) lines->push_back(line);
  return true;
}

// A line break inside a name or value would come back as separate lines on the next read.
bool Storable(std::string_view s) { return s.find_first_of("\r\n") == std::string_view::npos; }

bool ValidName(std::string_view name, bool isKey) {
  name = Trim(name);
  if (name.empty() || !Storable(name)) return false;
  if (name.find(']') != std::string_view::npos) return false;
  // These are the keys EntryOf could not give back: ";a" would be skipped as a comment, and "a=b"
  // would be split at its '='.
  return !isKey || (name.find('=') == std::string_view::npos && name.front() != ';' &&
                    name.front() != '#' && name.front() != '[');
}

// Writes the text in place of the file, through the platform's replacement.
bool ReplaceWith(const std::string& path, const std::string& text) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target(path);
  // The error_code form reports a failed creation without throwing; the result returned is
  // ReplaceFile's.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  return ReplaceFile(
      path, [&](CFile& file) { file.Write(text.data(), static_cast<UINT>(text.size())); }, nullptr);
}

}  // namespace

bool ReadIniValue(const std::string& path, std::string_view section, std::string_view key,
                  std::string* value) {
  std::vector<std::string> lines;
  if (!ReadLines(path, &lines)) return false;
  bool inSection = false;
  for (const std::string& line : lines) {
    std::string_view name, k, v;
    if (SectionOf(line, &name)) {
      // Set anew at each header, so a section that appears twice is searched in both places and
      // the earlier entry wins.
      inSection = SameName(name, Trim(section));
    } else if (inSection && EntryOf(line, &k, &v) && SameName(k, Trim(key))) {
      if (value) *value = std::string(v);
      return true;
    }
  }
  return false;
}

bool WriteIniValue(const std::string& path, std::string_view section, std::string_view key,
                   std::string_view value) {
  // Refused before the file is read or replaced, so a bad name or value leaves it as it was.
  if (!ValidName(section, false) || !ValidName(key, true) || !Storable(value)) return false;
  section = Trim(section);
  key = Trim(key);
  std::vector<std::string> lines;
  ReadLines(path, &lines);
  const std::string entry = std::string(key) + "=" + std::string(Trim(value));

  bool inSection = false;
  bool sectionFound = false;
  // Follows the last entry of the section, so a new key goes before trailing blanks and comments.
  // Adding y to section a of "[a]", "x=1", "", "[b]" moves it to 1, then 2; the loop ends at "[b]"
  // and y lands right below x.
  std::size_t insertAt = lines.size();
  bool done = false;
  for (std::size_t i = 0; i < lines.size() && !done; ++i) {
    std::string_view name, k, v;
    if (SectionOf(lines[i], &name)) {
      if (inSection) break;  // end of our section: insert after its last entry
      inSection = SameName(name, section);
      if (inSection) {
        sectionFound = true;
        insertAt = i + 1;
      }
    } else if (inSection && EntryOf(lines[i], &k, &v)) {
      if (SameName(k, key)) {
        lines[i] = entry;
        done = true;
      } else {
        insertAt = i + 1;
      }
    }
  }
  if (!done) {
    if (sectionFound) {
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
    } else {
      // A blank line sets the new section apart, unless the file is empty or already ends with
      // one.
      if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
      std::string header = "[";
      header.append(section);
      header += ']';
      lines.push_back(std::move(header));
      lines.push_back(entry);
    }
  }
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return ReplaceWith(path, text);
}

}  // namespace plat
