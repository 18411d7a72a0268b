// tarnview's command line: the table of commands with the options each
// takes, the parser that checks every argument before a command runs, the
// usage text and the exit codes.
//
// A command is added by one entry in the table (commands.cpp): its name,
// its synopsis for the usage text, its file arguments, the options it takes
// (and those it needs) and the function that runs it.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "picture.h"

namespace tarnview {

// Exit codes: done; the command line was wrong; the input was bad or an
// output could not be written.
constexpr int kExitDone = 0;
constexpr int kExitUsage = 1;
constexpr int kExitFailed = 2;

// The options of every command; each takes one value.
enum class Option { kOutput, kT3d, kSize };

// What the command line gave a command, checked.
struct Arguments {
  std::vector<std::string> files;  // the positional arguments; "-" is standard input
  std::optional<std::string> output;  // -o
  std::optional<std::string> t3d;     // --t3d
  PictureSize size;                   // --size, or the default
};

// Where a command writes its lines.
struct Streams {
  std::FILE* out;
  std::FILE* err;
};

struct Command {
  const char* name;
  const char* synopsis;      // after the name, in the usage text
  const char* summary;       // one line of what it does
  std::vector<const char*> files;  // the names of its positional arguments, in order
  std::vector<Option> options;     // the options it takes
  std::vector<Option> required;    // of those, the ones it needs
  int (*run)(const Arguments& args, const Streams& streams);
};

// The commands, in the order the usage text lists them.
const std::vector<Command>& Commands();

// Runs the command line (argv[0] the program): checks it, then runs the
// command. Returns the exit code.
int RunCommandLine(int argc, const char* const* argv, const Streams& streams);

// Parses "WxH", each a decimal number from 1 to 8192 and nothing else.
bool ParseSize(const std::string& text, PictureSize& size);

// The usage text.
void PrintUsage(std::FILE* to);

}  // namespace tarnview
