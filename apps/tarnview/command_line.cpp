// tarnview's command line: the parser of the arguments against the
// command's entry in the table, the messages of a wrong command line, and
// the usage text.
#include "command_line.h"

#include <cstring>
#include <string_view>

namespace tarnview {

namespace {

// Turns argv into a checked Arguments and hands it to the command's function. RunCommandLine
// answers requests for help first, then finds argv[1] in the table from Commands() and leaves the
// rest to Parse, which checks files and options against that command's entry. Parse works with
// rows of kOptionNames, and a row's position there is also its slot in the array of options
// already seen. A problem travels back as text and is printed through UsageError with exit code 1,
// so a command runs only after its whole line has passed.
constexpr int kMaxSide = 8192;

struct OptionName {
  Option option;
  const char* name;
  const char* value;  // what the value is, for messages and the usage text
};

// Rows may stand in any order, because Parse derives the index from a row's address. A new Option
// needs a row here and a case in TakeValue.
constexpr OptionName kOptionNames[] = {
    {Option::kOutput, "-o", "PICTURE"},
    {Option::kT3d, "--t3d", "FILE"},
    {Option::kSize, "--size", "WxH"},
};

// Gives a pointer into the table itself, not to a copy, since Parse subtracts the table's start
// from it. Null means the name is unknown.
const OptionName* FindOption(std::string_view name) {
  for (const OptionName& o : kOptionNames)
    if (name == o.name) return &o;
  return nullptr;
}

// Returns the table's own row for the same reason as FindOption. The first row is returned only
// for an option that has no row.
const OptionName& NameOf(Option option) {
  for (const OptionName& o : kOptionNames)
    if (o.option == option) return o;
  return kOptionNames[0];
}

bool Takes(const Command& command, Option option) {
  for (Option o : command.options)
    if (o == option) return true;
  return false;
}

// A wrong command line: one line naming what is wrong, exit code 1.
int UsageError(const Streams& streams, const std::string& what) {
  std::fprintf(streams.err, "tarnview: %s (tarnview --help shows the usage)\n", what.c_str());
  return kExitUsage;
}

bool IsHelp(std::string_view a) { return a == "--help" || a == "-h" || a == "help"; }

// Parses one option's value into `args`; false with the problem.
bool TakeValue(const OptionName& option, const std::string& value, Arguments& args, std::string& problem) {
  switch (option.option) {
    case Option::kSize:
      if (!ParseSize(value, args.size)) {
        // The 8192 in this message is plain text and has to change together with kMaxSide.
        problem = "--size '" + value + "': expected WIDTHxHEIGHT, each a decimal number from 1 to 8192";
        return false;
      }
      return true;
    case Option::kOutput:
    case Option::kT3d:
      // An empty value can arrive as "--t3d=" or as an empty argument after the option.
      if (value.empty()) {
        problem = std::string(option.name) + ": the file name is empty";
        return false;
      }
      (option.option == Option::kOutput ? args.output : args.t3d) = value;
      return true;
  }
  return false;
}

// Checks the arguments after the command's name against its entry.
bool Parse(const Command& command, int argc, const char* const* argv, Arguments& args, std::string& problem) {
  bool seen[std::size(kOptionNames)] = {};
  bool optionsEnd = false;
  // argv[0] is the program and argv[1] the command, so checking starts at 2.
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    // A lone "-" counts as a file, and so does everything after "--", which lets a file name start
    // with a dash.
    if (optionsEnd || a == "-" || a.empty() || a[0] != '-') {
      if (args.files.size() == command.files.size()) {
        problem = std::string(command.name) + ": unexpected argument '" + a + "'";
        return false;
      }
      args.files.push_back(a);
      continue;
    }
    if (a == "--") {
      optionsEnd = true;
      continue;
    }
    // "--name=value" as well as "--name value".
    const auto eq = a.rfind("--", 0) == 0 ? a.find('=') : std::string::npos;
    // Without '=' eq is npos and the whole argument is the name. "--size=64x48" gives "--size",
    // while "-o=a.bmp" is not split and ends up as an unknown option.
    const std::string name = a.substr(0, eq);
    const OptionName* option = FindOption(name);
    if (!option) {
      problem = "unknown option '" + name + "'";
      return false;
    }
    if (!Takes(command, option->option)) {
      problem = std::string(command.name) + " takes no option " + name;
      return false;
    }
    const std::size_t index = static_cast<std::size_t>(option - kOptionNames);
    if (seen[index]) {
      problem = name + " is given more than once";
      return false;
    }
    seen[index] = true;
    std::string value;
    if (eq != std::string::npos) {
      value = a.substr(eq + 1);
    } else if (i + 1 < argc) {
      // Advancing i keeps the loop from reading the value as an argument of its own. The value may
      // start with a dash, so "-o -" works.
      value = argv[++i];
    } else {
      problem = name + " needs a value (" + option->value + ")";
      return false;
    }
    if (!TakeValue(*option, value, args, problem)) return false;
  }
  // A file argument named in brackets ("[FILE]") may be left out.
  if (args.files.size() < command.files.size() && command.files[args.files.size()][0] != '[') {
    problem = std::string(command.name) + ": missing " + command.files[args.files.size()];
    return false;
  }
  // Options may come in any order, so a missing one is known only after the loop.
  for (Option needed : command.required) {
    const OptionName& n = NameOf(needed);
    if (!seen[static_cast<std::size_t>(&n - kOptionNames)]) {
      problem = std::string(command.name) + ": missing " + n.name + " " + n.value;
      return false;
    }
  }
  return true;
}

// A decimal number from 1 to kMaxSide, digits only.
bool ParseSide(std::string_view digits, int& side) {
  // Five digits reach at most 99999, so the sum below cannot overflow an int. Leading zeros count:
  // "00640" is 640, but "000640" is refused.
  if (digits.empty() || digits.size() > 5) return false;
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > kMaxSide) return false;
  side = value;
  return true;
}

}  // namespace

bool ParseSize(const std::string& text, PictureSize& size) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  // Filled aside so that `size` keeps its old value when either side is wrong. In "640x480x2" the
  // split is at the first 'x', and "480x2" then fails as a height.
  PictureSize parsed;
  if (!ParseSide(std::string_view(text).substr(0, x), parsed.width) ||
      !ParseSide(std::string_view(text).substr(x + 1), parsed.height))
    return false;
  size = parsed;
  return true;
}

void PrintUsage(std::FILE* to) {
  std::fprintf(to, "usage:");
  // "usage:" and one space take seven columns, the same as the seven spaces that lead the later
  // lines.
  const char* lead = " ";
  for (const Command& c : Commands()) {
    std::fprintf(to, "%starnview %s %s\n", lead, c.name, c.synopsis);
    lead = "       ";
  }
  std::fprintf(to, "       tarnview --help\n\n");
  for (const Command& c : Commands()) std::fprintf(to, "  %-8s %s\n", c.name, c.summary);
  std::fprintf(to,
               "\n"
               "PICTURE is a bitmap file (.bmp), or, when its name ends in .png, a PNG image,\n"
               "or, when it ends in .emf, an enhanced metafile (the picture as one raster image).\n"
               "A file name '-' is standard input (to read) or standard output (to write;\n"
               "a picture there is a bitmap file). Outputs replace their files only when\n"
               "complete; devices and FIFOs are written directly, directories are refused.\n"
               "Exit codes: 0 done, 1 wrong command line, 2 bad input or failed output.\n");
}

int RunCommandLine(int argc, const char* const* argv, const Streams& streams) {
  if (argc < 2) {
    PrintUsage(streams.err);
    return kExitUsage;
  }
  // "help" as the command, or --help and -h anywhere among the options.
  bool help = IsHelp(argv[1]);
  // Looked for before Parse, so help is shown even when the rest of the line is wrong. The scan
  // stops at "--", after which "--help" is a file name.
  for (int i = 2; i < argc && !help && std::strcmp(argv[i], "--") != 0; ++i)
    help = std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0;
  if (help) {
    PrintUsage(streams.out);
    return kExitDone;
  }
  const std::string name = argv[1];
  const Command* command = nullptr;
  // The pointer stays valid because Commands() returns a reference to a static table.
  for (const Command& c : Commands())
    if (name == c.name) command = &c;
  if (!command) {
    if (!name.empty() && name[0] == '-') return UsageError(streams, "unknown option '" + name + "' before the command");
    return UsageError(streams, "unknown command '" + name + "'");
  }
  Arguments args;
  std::string problem;
  if (!Parse(*command, argc, argv, args, problem)) return UsageError(streams, problem);
  return command->run(args, streams);
}

}  // namespace tarnview
