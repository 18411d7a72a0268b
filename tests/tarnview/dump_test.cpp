// tarnview dump, run as a program on files the tests write: the records of
// an exported picture one per line with their main values, the environment
// after the stream, and the one-line message with exit code 2 for files that
// are no T3D stream or are damaged.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../common/recording_device.h"
#include "../common/temp_file.h"
#include "plat/afx.h"
#include "tarn/config.h"
#include "tarn/renddevx.h"
#include "tarn/rendenv.h"
#include "tarn/save_tbl.h"
#include "tarn/t3d_stream.h"

namespace {

using namespace t3d;
using tarn_test::TempPath;

// The whole file as one string. A file that cannot be opened gives an empty string rather than an
// error, so a caller sees a missing file and an empty one alike.
std::string ReadText(const TempPath& path) {
  std::ifstream in(path.path());
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The text cut at its newlines. A final newline adds no empty last element ("a\nb\n" gives two
// lines) and empty text gives an empty vector, so the size of a captured error stream is its
// number of messages.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// One run of the program: its exit code and what it wrote.
struct ProgramRun {
  // Exit codes run from 0 to 255, so -1 cannot be mistaken for one; it stands for a run that did
  // not end by exiting.
  int code = -1;
  std::vector<std::string> out;
  std::vector<std::string> err;
};

// Runs the dump through the shell with both output streams sent to temporary files, then reads
// them back as lines. The paths stand in single quotes, so they may hold spaces but no single
// quote.
ProgramRun Dump(const std::string& file) {
  TempPath out("dump-out"), err("dump-err");
  const std::string command =
      std::string("'") + TARNVIEW + "' dump '" + file + "' >'" + out.c_str() + "' 2>'" + err.c_str() + "'";
  const int status = std::system(command.c_str());
  ProgramRun run;
  // system() returns a wait status, not the exit code itself, so the code has to be unpacked, and
  // that is valid just for a program that exited by itself.
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = Lines(ReadText(out));
  run.err = Lines(ReadText(err));
  return run;
}

// Creates the file and lets the callback store into it through an archive. The archive buffers
// what it is given, so it is closed before the file under it; in the other order the last records
// would have no file to go to.
void WriteFile(const TempPath& path, const std::function<void(CArchive&)>& write) {
  CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
  CArchive ar(&file, CArchive::store);
  write(ar);
  ar.Close();
  file.Close();
}

// A record with an id and no entries. It takes 14 bytes in the file, which is why the damaged
// second records below are reported at offset 14.
void Put(CArchive& ar, DWORD id) { ar << CSaveTable(id, 0, nullptr); }

TEST(TarnviewDump, ListsAnExportedPictureAndItsEnvironment) {
  tarn_test::RecordingDeviceRegistry registry;
  CTarnRenderEnv env;
  const CTarnLight* lamp = env.LightNew(CString("lamp"));
  const CTarnMaterial* fallback = env.LocalMaterial(CTarnRenderEnv::kObjectMaterial);
  // This material is not made through the environment, so the device writes it in full and the
  // dump can show its name. The lamp and the fallback material belong to the environment and
  // appear as references.
  CTarnMaterial own;
  own.Name(L"own");
  TempPath path("picture.t3d");
  WriteFile(path, [&](CArchive& ar) {
    IRenderDevX* device = TarnConfig->RenderDev(CTarnConfig::archiveDevice, 0);
    ASSERT_NE(device, nullptr);
    RenderDevAttach d;
    d.flags = 0x49;
    d.kind = RDX_KIND_ARCHIVE;
    d.archive = &ar;
    d.env = &env;
    ASSERT_EQ(device->Attach(&d), S_OK);
    const RECT r{0, 0, 640, 480};
    device->Viewport(&r);
    DWORD update = 0, draw = 0;
    device->BeginUpdate(&update, 1, 1, 0);
    const CRGBf background(0.5f, 0.25f, 1.0f);
    device->Clear(&background);
    device->BeginDraw(&draw);
    device->SetMaterial(fallback);
    device->PushMaterial(&own);
    device->AddLight(lamp);
    device->BeginGroup(L"Jack");
    const CPoint3f p(1, 2, 3);
    const CPoint3f* points[4] = {&p, &p, &p, &p};
    const CRGBf red(1, 0, 0);
    // The null pointer ends the colours early: three pointers are passed for four points, and the
    // dump is expected to report 2 colours.
    const CRGBf* colours[3] = {&red, &red, nullptr};
    device->Polygon(4, points, colours, nullptr, nullptr);
    device->EndGroup(L"Jack");
    device->EndDraw(draw);
    device->EndUpdate(update);
    // Releasing the device writes the Detach record that ends the stream. It must happen before
    // the environment is stored, because the environment follows the stream in the file.
    device->Release();
    Put(ar, kEnvStart);
    env.Serialize(ar);
    Put(ar, kEnvEnd);
  });
  const ProgramRun run = Dump(path.c_str());
  EXPECT_EQ(run.code, 0);
  EXPECT_TRUE(run.err.empty());
  // Identities are known at run time, so the lines with references are built here. The longest
  // text is 46 characters, which fits the buffer with its terminator.
  char reference[64];
  std::snprintf(reference, sizeof reference, "0x80000482 SetMaterial material ref 0x%08X", fallback->Identity());
  const std::vector<std::string> expected = {
      "0x80000450 Attach",
      "0x80000453 Viewport rect (0, 0, 640, 480)",
      "0x80000456 BeginUpdate values 1 1 0",
      "0x80000458 Clear colour (0.5, 0.25, 1)",
      "0x80000454 BeginDraw",
      reference,
      "0x80000480 PushMaterial material \"own\"",
      "0x80000492 AddLight light ref 0x" + [&] {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%08X", lamp->Identity());
        return std::string(hex);
      }(),
      "0x80000461 BeginGroup \"Jack\"",
      "0x80000555 Polygon points 4, colours 2, normals 0, extra points 0",
      "0x80000462 EndGroup \"Jack\"",
      "0x80000455 EndDraw",
      "0x80000457 EndUpdate",
      "0x80000451 Detach",
      "environment",
      "  materials 4: \"axis, world\", \"gridlines, major\", \"gridlines, minor\", \"default\"",
      "  lights 1: \"lamp\"",
      "  cameras 0:",
      "  grids 0:",
  };
  EXPECT_EQ(run.out, expected);
  // LightNew and LocalMaterial handed out references that belong to the test, so it gives them
  // back once the identities are no longer needed.
  lamp->TarnRelease();
  fallback->TarnRelease();
}

// The records come in no meaningful drawing order: a transform is pushed with no update around it,
// after an id the dump does not know. The dump still lists all four and succeeds, since it reports
// records and does not judge their sequence.
TEST(TarnviewDump, ListsUnknownRecordsAndAStreamWithoutEnvironment) {
  TempPath path("plain.t3d");
  WriteFile(path, [](CArchive& ar) {
    Put(ar, kAttach);
    Put(ar, 0x80000999);
    Put(ar, kPushXfm);
    Put(ar, kDetach);
  });
  const ProgramRun run = Dump(path.c_str());
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, (std::vector<std::string>{"0x80000450 Attach", "0x80000999 (unknown record)",
                                               "0x80000470 PushXfm", "0x80000451 Detach"}));
}

// A file that the dump refuses, and what its message says.
struct Refused {
  const char* what;
  // Writes the refused file at the path it is given.
  std::function<void(const TempPath&)> make;
  const char* problem;
};

// Shortens the file by rewriting it without its last `cut` bytes. `cut` must not exceed the file's
// size, because the subtraction is unsigned and would wrap.
void Truncate(const TempPath& path, std::size_t cut) {
  std::ifstream in(path.path(), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Closed before the same file is opened again for writing, which empties it; the bytes are in
  // memory by then.
  in.close();
  std::ofstream out(path.path(), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size() - cut));
}

// Overwrites the last bytes of the file.
void PatchLastBytes(const TempPath& path, const std::vector<unsigned char>& last) {
  // Opening for both reading and writing keeps the existing contents; writing alone would empty
  // the file.
  std::fstream f(path.path(), std::ios::binary | std::ios::in | std::ios::out);
  // The size is made signed before it is negated, so that two bytes give an offset of -2 from the
  // end.
  f.seekp(-static_cast<std::streamoff>(last.size()), std::ios::end);
  f.write(reinterpret_cast<const char*>(last.data()), static_cast<std::streamsize>(last.size()));
}

TEST(TarnviewDump, AFileThatIsNoStreamOrIsDamagedGetsOneLineAndExitCodeTwo) {
  const Refused cases[] = {
      {"a text file", [](const TempPath& p) { std::ofstream(p.path()) << "just some text, no records here\n"; },
       "not a T3D stream (it does not start with a record)"},
      {"another kind of record first",
       [](const TempPath& p) { WriteFile(p, [](CArchive& ar) { Put(ar, 0x80000403); }); },
       "not a T3D stream (its first record is 0x80000403)"},
      {"no end record",
       [](const TempPath& p) {
         WriteFile(p, [](CArchive& ar) {
           Put(ar, kAttach);
           Put(ar, kPushXfm);
         });
       },
       "damaged: the stream ends without its end record"},
      {"cut inside a record",
       [](const TempPath& p) {
         WriteFile(p, [](CArchive& ar) {
           Put(ar, kAttach);
           DWORD options = 7;
           CSaveTable::Entry entries[] = {{EntryCode(kOptions, "options"), &options}};
           ar << CSaveTable(kOptions, 1, entries);
         });
         // The options record starts whole at offset 14 and loses its last three bytes, so its id
         // can still be named in the message while its data cannot be read.
         Truncate(p, 3);
       },
       "damaged: record 0x80000452 Options at offset 14: malformed data"},
      {"a mesh with fewer points than rows x columns",
       [](const TempPath& p) {
         WriteFile(p, [](CArchive& ar) {
           Put(ar, kAttach);
           // Three rows by three columns call for nine points, but the array below holds two. The
           // record itself is well formed; the contradiction lies between its entries.
           WORD rows = 3, columns = 3;
           CPoint3f points[2];
           CSaveArray desc{2, points};
           CSaveTable::Entry entries[] = {{EntryCode(kMesh, "rows"), &rows},
                                          {EntryCode(kMesh, "columns"), &columns},
                                          {EntryCode(kMesh, "points"), &desc}};
           ar << CSaveTable(kMesh, 3, entries);
           Put(ar, kDetach);
         });
       },
       "damaged: record 0x80000557 Mesh at offset 14: malformed data"},
      {"an environment without its end marker",
       [](const TempPath& p) {
         WriteFile(p, [](CArchive& ar) {
           Put(ar, kAttach);
           Put(ar, kDetach);
           // The stream before this marker is complete, so the missing end marker is the one thing
           // wrong with the file.
           Put(ar, kEnvStart);
           CTarnRenderEnv env;
           env.Serialize(ar);
         });
       },
       "damaged: the environment has no end marker"},
      {"an environment end marker without its terminator",
       [](const TempPath& p) {
         WriteFile(p, [](CArchive& ar) {
           Put(ar, kAttach);
           Put(ar, kDetach);
           Put(ar, kEnvStart);
           CTarnRenderEnv env;
           env.Serialize(ar);
           Put(ar, kEnvEnd);
         });
         // Clears the last two bytes of the end marker without changing the file's length, so the
         // marker is still found at its offset but does not end properly.
         PatchLastBytes(p, {0x00, 0x00});
       },
       "damaged: the environment's end marker at offset @END has no terminator"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.what);
    TempPath path("refused.t3d");
    c.make(path);
    // "@END": the offset of the file's last record, the 14-byte end marker.
    std::string problem = c.problem;
    // The environment's size is not fixed here, so the offset is worked out from the finished
    // file: a file of 1000 bytes would give 986.
    if (const auto at = problem.find("@END"); at != std::string::npos)
      problem.replace(at, 4, std::to_string(std::filesystem::file_size(path.path()) - 14));
    const ProgramRun run = Dump(path.c_str());
    EXPECT_EQ(run.code, 2);
    // Stops here on any other count, because the next line reads the first message.
    ASSERT_EQ(run.err.size(), 1u);
    EXPECT_EQ(run.err[0], std::string("tarnview: ") + path.c_str() + ": " + problem);
  }
  TempPath missing("missing.t3d");
  const ProgramRun run = Dump(missing.c_str());
  EXPECT_EQ(run.code, 2);
  ASSERT_EQ(run.err.size(), 1u);
  EXPECT_EQ(run.err[0], std::string("tarnview: ") + missing.c_str() + ": cannot be opened: No such file or directory");
  // The variable must be set: a std::string cannot be made from the null pointer getenv returns
  // otherwise.
  const std::string dir = std::getenv("TARN_TEST_DIR");
  const ProgramRun ofDir = Dump(dir);
  EXPECT_EQ(ofDir.code, 2);
  ASSERT_EQ(ofDir.err.size(), 1u);
  EXPECT_EQ(ofDir.err[0], "tarnview: " + dir + ": is a directory");
}

}  // namespace
