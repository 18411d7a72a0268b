// The declared counts of a model file checked against its size before
// Assimp reads it: the readers of OFF and PLY make room for as many elements
// as the header declares, so a header that declares more than the file holds
// would have them ask for all the memory there is.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "model_impl.h"

namespace tarn_interchange {

namespace {

constexpr std::size_t kHeaderBytes = 64 * 1024;  // enough for any header we look at

// Reads a decimal count; false when it is missing or longer than 18 digits.
bool ReadCount(std::istream& in, std::uint64_t& value) {
  std::string token;
  if (!(in >> token) || token.empty() || token.size() > 18) return false;
  value = 0;
  for (char c : token) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return true;
}

std::string TooMany(std::uint64_t declared, const char* what, std::uint64_t size) {
  return "the header declares " + std::to_string(declared) + " " + what + ", more than the file's " +
         std::to_string(size) + " bytes can hold";
}

// OFF: "[ST][C][N][4]OFF", then vertex, face and edge counts; every vertex
// takes at least 6 bytes ("0 0 0\n"), every face at least 4 ("1 0\n").
bool CheckOff(const std::string& head, std::uint64_t size, std::string& problem) {
  std::istringstream in(head);
  std::string keyword;
  std::string line;
  while (std::getline(in, line)) {
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream words(line.substr(first));
    words >> keyword;
    break;
  }
  if (keyword.size() < 3 || keyword.compare(keyword.size() - 3, 3, "OFF") != 0) return true;
  // The counts follow the keyword, on its line or the next ones.
  std::istringstream rest(head.substr(head.find(keyword) + keyword.size()));
  std::string counts;
  for (std::string l; std::getline(rest, l);) {
    const auto first = l.find_first_not_of(" \t\r");
    if (first == std::string::npos || l[first] == '#') continue;
    counts += l + " ";
    if (counts.find_first_of("0123456789") != std::string::npos) break;
  }
  std::istringstream numbers(counts);
  std::uint64_t vertices = 0;
  std::uint64_t faces = 0;
  if (!ReadCount(numbers, vertices) || !ReadCount(numbers, faces)) {
    if (counts.find_first_of("0123456789") != std::string::npos) {
      problem = "the header's vertex and face counts are not numbers of at most 18 digits";
      return false;
    }
    return true;
  }
  if (vertices > size / 6) {
    problem = TooMany(vertices, "vertices", size);
    return false;
  }
  if (faces > size / 4 || vertices * 6 + faces * 4 > size) {
    problem = TooMany(faces, "faces", size);
    return false;
  }
  return true;
}

// PLY: each "element NAME COUNT" with its properties takes at least, per
// element, 2 bytes a property in text ("0 "), or in binary the scalar's size
// (a list: the size of its count).
int PlyTypeSize(const std::string& type) {
  if (type == "char" || type == "uchar" || type == "int8" || type == "uint8") return 1;
  if (type == "short" || type == "ushort" || type == "int16" || type == "uint16") return 2;
  if (type == "int" || type == "uint" || type == "float" || type == "int32" || type == "uint32" ||
      type == "float32")
    return 4;
  if (type == "double" || type == "float64") return 8;
  return 1;
}

bool CheckPly(const std::string& head, std::uint64_t size, std::string& problem) {
  std::istringstream in(head);
  std::string line;
  bool text = true;
  struct Element {
    std::string name;
    std::uint64_t count = 0;
    std::uint64_t bytes = 0;  // at least, per element
  };
  std::vector<Element> elements;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word == "end_header") break;
    if (word == "format") {
      std::string format;
      words >> format;
      text = format == "ascii";
    } else if (word == "element") {
      Element e;
      words >> e.name;
      if (!ReadCount(words, e.count)) {
        problem = "the header's count of element \"" + e.name + "\" is not a number of at most 18 digits";
        return false;
      }
      elements.push_back(e);
    } else if (word == "property" && !elements.empty()) {
      std::string type;
      words >> type;
      if (type == "list") words >> type;  // the count's type
      elements.back().bytes += text ? 2 : static_cast<std::uint64_t>(PlyTypeSize(type));
    }
  }
  std::uint64_t needed = 0;
  for (const Element& e : elements) {
    const std::uint64_t per = e.bytes ? e.bytes : 1;
    if (e.count > size / per || needed + e.count * per > size) {
      problem = TooMany(e.count, ("\"" + e.name + "\" elements").c_str(), size);
      return false;
    }
    needed += e.count * per;
  }
  return true;
}

}  // namespace

bool CheckDeclaredCounts(const std::string& path, std::string& problem) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return true;  // Assimp says why
  std::ifstream in(path, std::ios::binary);
  std::string head(kHeaderBytes, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  const auto size = static_cast<std::uint64_t>(st.st_size);
  if (head.compare(0, 3, "ply") == 0 && head.size() > 3 && (head[3] == '\n' || head[3] == '\r')) {
    return CheckPly(head, size, problem);
  }
  return CheckOff(head, size, problem);
}

}  // namespace tarn_interchange
