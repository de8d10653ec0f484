// Where the journal goes and what happens when it cannot be written: the
// write is stopped with the message, editing goes on, the target is
// unchanged; with DEXLON_JOURNAL=off no journal is written at all.
#include "journal/journal_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "edit/write_sector.h"
#include "sectors/sector_source.h"
#include "tests/support/editor_test.h"

namespace {

namespace fs = std::filesystem;
using platform::HeadlessHost;
using testing_support::Cells;
using testing_support::ReadBytes;
using testing_support::ScopedEnv;

class JournalPlace : public testing_support::EditorTest {
 protected:
  // One write of sector 0 by the whole program, with the settings as they are.
  void WriteOnce(const std::string& file, const std::function<void(HeadlessHost&)>& check) {
    testing_support::ResetProgramState();
    HeadlessHost h;
    h.Keys("F3 4 2 F4 y");
    check(h);
    h.Keys("Esc y");
    testing_support::RunProgram(h, {file});
    EXPECT_TRUE(h.ScriptDone());
  }

  static std::vector<fs::path> FilesUnder(const fs::path& top) {
    std::vector<fs::path> files;
    if (!fs::exists(top)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(top))
      if (entry.is_regular_file()) files.push_back(entry.path());
    return files;
  }

  static mode_t Mode(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
  }
};

TEST_F(JournalPlace, TheSettingsChooseTheDirectory) {
  struct Case {
    const char* what;
    std::optional<std::string> journal, xdg, home;
    std::string expected;  // under dir
  } cases[] = {
      {"DEXLON_JOURNAL", "named/journals", std::string(dir / "xdg"), std::string(dir / "home"),
       "named/journals"},
      {"XDG_STATE_HOME", std::nullopt, std::string(dir / "xdg"), std::string(dir / "home"),
       "xdg/dexlon"},
      {"a relative XDG_STATE_HOME is not used", std::nullopt, "relative", std::string(dir / "home"),
       "home/.local/state/dexlon"},
      {"HOME", "", std::nullopt, std::string(dir / "home"), "home/.local/state/dexlon"},
  };
  std::string file = PatternFile("placed.bin", 512);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::ResetProgramState();
    fs::remove_all(dir / "named");
    fs::remove_all(dir / "xdg");
    fs::remove_all(dir / "home");
    ScopedEnv journal("DEXLON_JOURNAL", c.journal);
    ScopedEnv xdg("XDG_STATE_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    // A relative DEXLON_JOURNAL is taken from where the program starts.
    fs::path start = fs::current_path();
    fs::current_path(dir.path());
    WriteOnce(file, [](HeadlessHost&) {});
    fs::current_path(start);
    std::vector<fs::path> all = FilesUnder(dir.path());
    std::vector<fs::path> journals;
    for (const fs::path& p : all)
      if (p.extension() == ".journal") journals.push_back(p);
    ASSERT_EQ(journals.size(), 1u);
    EXPECT_EQ(journals[0].parent_path(), fs::path(dir / c.expected));
    EXPECT_EQ(journals[0].filename().string().rfind("dexlon-", 0), 0u);
    EXPECT_EQ(Mode(journals[0]), 0600u);
    EXPECT_EQ(Mode(journals[0].parent_path()), 0700u);
    fs::remove(journals[0]);
  }
}

TEST_F(JournalPlace, OffWritesNoJournalAnywhere) {
  ScopedEnv journal("DEXLON_JOURNAL", "OFF");
  ScopedEnv xdg("XDG_STATE_HOME", std::string(dir / "state"));
  ScopedEnv home("HOME", std::string(dir / "home"));
  std::string file = PatternFile("unjournalled.bin", 512);
  WriteOnce(file, [](HeadlessHost&) {});
  EXPECT_EQ(ReadBytes(file)[0], 0x42);
  EXPECT_EQ(FilesUnder(dir.path()).size(), 1u);  // the target alone
}

// A journal that cannot be written stops the write: the user is told, edit
// mode goes on with the change, and the target is untouched.
TEST_F(JournalPlace, AJournalThatCannotBeWrittenStopsTheWrite) {
  testing_support::WriteBytes(dir / "plain-file", {1, 2, 3});
  struct Case {
    const char* what;
    std::string directory;
    const char* cause;
    bool onlyWithoutRoot;
  } cases[] = {
      {"a file where a directory should be", dir / "plain-file/journals", "Path not found", false},
      {"a directory the user may not write", dir / "locked/journals", "Access denied", true},
  };
  fs::create_directory(dir / "locked");
  fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.onlyWithoutRoot && geteuid() == 0) continue;  // root writes there anyway
    ScopedEnv journal("DEXLON_JOURNAL", c.directory);
    std::string file = PatternFile("kept.bin", 1024);
    const std::vector<uint8_t> original = ReadBytes(file);
    const std::string message =
        std::string("Sector 0 NOT written: Journal failed (") + c.cause + ")!";
    WriteOnce(file, [&](HeadlessHost& h) {
      h.Check([message] {
         EXPECT_NE(HeadlessHost::Line(12).find(message), std::string::npos)
             << HeadlessHost::Line(12);
       })
          .Pause(3500)
          .Check([] {
            EXPECT_EQ(Cells(2, 64, 6), " Edit ");
            EXPECT_EQ(sectors::SectorBuffer[0], 0x42);
            EXPECT_FALSE(edit::SectorWritten);
          })
          .Key("Esc");
    });
    EXPECT_EQ(ReadBytes(file), original);
  }
}

// A read-only file system under the journal (a tmpfs mounted read-only),
// where the test may mount one: root cannot write there either.
TEST_F(JournalPlace, AJournalOnAReadOnlyFileSystemStopsTheWrite) {
  std::string mount = dir / "ro";
  fs::create_directory(mount);
  if (testing_support::Run("mount -t tmpfs -o ro,size=64k tmpfs '" + mount + "' 2>/dev/null") != 0)
    GTEST_SKIP() << "no tmpfs can be mounted here (needs root and the right to mount)";
  struct Unmount {
    std::string path;
    ~Unmount() { testing_support::Run("umount '" + path + "'"); }
  } unmount{mount};
  ScopedEnv journal("DEXLON_JOURNAL", mount + "/journals");
  std::string file = PatternFile("kept.bin", 1024);
  const std::vector<uint8_t> original = ReadBytes(file);
  WriteOnce(file, [](HeadlessHost& h) {
    h.Check([] {
       EXPECT_NE(HeadlessHost::Line(12).find(
                     "Sector 0 NOT written: Journal failed (Disk write-protected)!"),
                 std::string::npos)
           << HeadlessHost::Line(12);
     }).Key("Esc");
  });
  EXPECT_EQ(ReadBytes(file), original);
}

}  // namespace
