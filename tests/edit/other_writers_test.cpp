// Another program acting on the target while it is edited: a file or a
// drive's image replaced by rename (as editors, sed -i and rsync save), the
// sector being edited written by someone else, the journal removed or cut
// between two writes, and a name too long to be recorded. Nothing may be
// written in the dark, nothing another writer put there overruled unasked.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "config/config_block.h"
#include "journal/journal_writer.h"
#include "journal/undo.h"
#include "tests/edit/edit_screen_fixture.h"

namespace edit_tests {
namespace {

namespace fs = std::filesystem;
using platform::HeadlessHost;
using testing_support::Cells;
using testing_support::PatternBytes;
using testing_support::Poke;
using testing_support::ReadBytes;
using testing_support::ScopedEnv;

// Whether the screen shows the text, on one row or broken at a blank onto
// the next (a message too long for one line is).
bool OnScreen(const std::string& text) {
  const std::string screen = HeadlessHost::ScreenText();
  if (screen.find(text) != std::string::npos) return true;
  // A broken message: its second line starts where the first ends.
  for (size_t blank = text.find(' '); blank != std::string::npos; blank = text.find(' ', blank + 1))
    if (screen.find(text.substr(0, blank)) != std::string::npos &&
        screen.find(text.substr(blank + 1)) != std::string::npos)
      return true;
  return false;
}

// What `cp x x.new; ...; mv x.new x` does: the name gets a new inode.
void ReplaceByRename(const std::string& path) {
  const std::string fresh = path + ".new";
  fs::copy_file(path, fresh);
  fs::rename(fresh, path);
}

class OtherWriters : public EditScreenTest {
 protected:
  void SetUp() override {
    EditScreenTest::SetUp();
    journalSetting.emplace("DEXLON_JOURNAL", journals);
  }
  void TearDown() override {
    journalSetting.reset();
    EditScreenTest::TearDown();
  }
  size_t JournalCount() {
    size_t n = 0;
    if (fs::exists(journals))
      for (const auto& entry : fs::directory_iterator(journals)) n += entry.is_regular_file();
    return n;
  }
  std::string journals = dir / "journals";
  std::optional<ScopedEnv> journalSetting;
};

// F4 y after the file (or the drive's image) was replaced: nothing written
// into the old inode nor the new file, the cause said, editing goes on
// with the change kept, and nothing is journalled.
TEST_F(OtherWriters, AReplacedFileOrImageIsNotWrittenAndTheEditStays) {
  for (bool drive : {false, true}) {
    SCOPED_TRACE(drive ? "a drive's image" : "a file");
    testing_support::ResetProgramState();
    fs::remove_all(journals);
    std::string file = PatternFile("replaced.img", 2048);
    std::optional<ScopedEnv> mapping;
    if (drive) mapping.emplace("DEXLON_DRIVE_A", file);
    HeadlessHost h;
    h.Keys("F3 5 5").Check([&] { ReplaceByRename(file); }).Keys("F4 y").Pause(5).Check([] {
      EXPECT_TRUE(OnScreen("NOT written: The file was replaced or removed since it was opened!"))
          << HeadlessHost::ScreenText();
    });
    h.Pause(5000).Check([] {
      EXPECT_EQ(Cells(2, 64, 6), " Edit ") << "editing goes on";
      EXPECT_EQ(ByteCells(0).substr(0, 2), "55") << "the change is kept";
    });
    h.Keys("Esc Esc y");
    testing_support::RunProgram(h, {drive ? "A:" : file});
    EXPECT_TRUE(h.ScriptDone());
    EXPECT_EQ(ReadBytes(file), PatternBytes(2048));
    EXPECT_EQ(JournalCount(), 0u) << "a write that was not made is not journalled";
  }
}

// Another program wrote byte 100 of the sector while byte 0 was being
// edited. The write asks first; W writes over it, D throws the edit away
// and shows the disk's bytes, Esc goes on editing with nothing written.
TEST_F(OtherWriters, ASectorChangedOnDiskIsWrittenOnlyWhenTheUserSaysSo) {
  struct Case {
    const char* answer;
    const char* modeAfter;
    bool edited;      // byte 0 holds the edit on disk afterwards
    bool theirsKept;  // byte 100 holds the other program's byte
    bool journalled;
  } cases[] = {
      {"w", " Read ", true, false, true},
      {"d", " Read ", false, true, false},
      {"Esc", " Edit ", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    testing_support::ResetProgramState();
    fs::remove_all(journals);
    std::string file = PatternFile("shared.bin", 1024);
    HeadlessHost h;
    h.Keys("F3 1 1").Check([&] { Poke(file, 100, 0xEE); }).Keys("F4 y").Check([] {
      EXPECT_TRUE(OnScreen("Sector 0 changed on disk since it was read:"))
          << HeadlessHost::ScreenText();
    });
    h.Keys(c.answer).Pause(5).Check([&] {
      EXPECT_EQ(Cells(2, 64, 6), c.modeAfter);
      // D shows what the disk holds now: the other program's byte.
      if (std::string(c.answer) == "d") {
        EXPECT_EQ(ByteCells(100).substr(0, 2), "EE");
      }
    });
    h.Keys(std::string(c.modeAfter) == " Edit " ? "Esc Esc y" : "Esc y");
    testing_support::RunProgram(h, {file});
    EXPECT_TRUE(h.ScriptDone());
    std::vector<uint8_t> bytes = ReadBytes(file);
    EXPECT_EQ(bytes[0], c.edited ? 0x11 : PatternBytes(1)[0]);
    EXPECT_EQ(bytes[100], c.theirsKept ? 0xEE : PatternBytes(101)[100]);
    EXPECT_EQ(JournalCount(), c.journalled ? 1u : 0u);
  }
}

// The other program writes again while the question is up: what the user
// agreed to write over is not what the disk holds now, so the write asks
// again, and the journal records the bytes really written over (--undo
// brings both of the other program's bytes back).
TEST_F(OtherWriters, ASectorChangedAgainDuringTheQuestionIsAskedAboutAgain) {
  std::string file = PatternFile("shared.bin", 1024);
  host.Keys("F3 1 1").Check([&] { Poke(file, 100, 0xEE); }).Keys("F4 y").Check([&] {
    EXPECT_TRUE(OnScreen("Sector 0 changed on disk since it was read:"));
    Poke(file, 101, 0xEF);
  });
  host.Keys("w").Check([] {
    EXPECT_TRUE(OnScreen("Sector 0 changed on disk since it was read:"))
        << "asked again: " << HeadlessHost::ScreenText();
  });
  host.Keys("w").Pause(5).Check([] { EXPECT_EQ(Cells(2, 64, 6), " Read "); });
  host.Keys("Esc y");
  Run({file});
  std::vector<uint8_t> bytes = ReadBytes(file);
  EXPECT_EQ(bytes[0], 0x11);
  EXPECT_EQ(bytes[100], PatternBytes(101)[100]) << "written over, as the user chose";
  std::ostringstream out, err;
  EXPECT_EQ(journal::RunUndo({}, out, err), journal::UndoComplete) << out.str() << err.str();
  std::vector<uint8_t> theirs = PatternBytes(1024);
  theirs[100] = 0xEE;
  theirs[101] = 0xEF;
  EXPECT_EQ(ReadBytes(file), theirs);
}

// The question comes with the write confirmation turned off as well (a
// global replacement asks nothing else): nobody's bytes go unasked.
TEST_F(OtherWriters, TheQuestionComesWithoutTheWriteConfirmationToo) {
  std::string file = PatternFile("noconfirm.bin", 512);
  host.Check([] { config::ConfirmWrites = false; });
  host.Keys("F3 2 2").Check([&] { Poke(file, 7, 0x77); }).Keys("F4").Check([] {
    EXPECT_TRUE(OnScreen("changed on disk since it was read")) << HeadlessHost::ScreenText();
  });
  host.Keys("Esc Esc Esc y");
  Run({file});
  EXPECT_EQ(ReadBytes(file)[0], PatternBytes(1)[0]);
  EXPECT_EQ(ReadBytes(file)[7], 0x77);
}

// The journal removed (its whole directory, even) or cut by another
// program between two writes: the second write is refused and says why,
// as a record there could never be found again to take it back; the next
// write starts a new journal, and every write made is in a journal.
TEST_F(OtherWriters, AJournalRemovedOrCutBetweenWritesRefusesTheWriteThenStartsAnew) {
  for (const char* how : {"directory removed", "file removed", "file cut"}) {
    SCOPED_TRACE(how);
    testing_support::ResetProgramState();
    fs::remove_all(journals);
    std::string file = PatternFile("journalled.bin", 1024);
    const std::string way = how;
    HeadlessHost h;
    h.Keys("F3 1 1 F4 y").Check([&] {
      ASSERT_EQ(JournalCount(), 1u);
      if (way == "directory removed") fs::remove_all(journals);
      if (way == "file removed") fs::remove(journal::Journal.Path);
      if (way == "file cut") fs::resize_file(journal::Journal.Path, 10);
    });
    h.Keys("PgDn F3 2 2 F4 y").Pause(5).Check([] {
      EXPECT_TRUE(OnScreen("NOT written: Journal failed (Removed or changed by another"))
          << HeadlessHost::ScreenText();
    });
    h.Pause(5000).Keys("F4 y").Pause(5).Check([] { EXPECT_EQ(Cells(2, 64, 6), " Read "); });
    h.Keys("Esc y");
    testing_support::RunProgram(h, {file});
    EXPECT_TRUE(h.ScriptDone());
    EXPECT_EQ(ReadBytes(file)[512], 0x22) << "the second try is written";
    EXPECT_EQ(JournalCount(), way == "file cut" ? 2u : 1u) << "a new journal holds it";
  }
}

// A target reached by a name longer than the system hands over cannot be
// named in the journal: the write says so instead of "Disk read error".
TEST_F(OtherWriters, ANameTooLongToRecordSaysSo) {
  testing_support::DeepDirectory deep(dir.path());
  testing_support::WritePatternFile("long.bin", 512);
  host.Keys("F3 3 3 F4 y").Pause(5).Check([] {
    EXPECT_TRUE(OnScreen("NOT written: Journal failed (the name is too long to be recorded)!"))
        << HeadlessHost::ScreenText();
  });
  host.Pause(5000).Keys("Esc Esc y");
  Run({"long.bin"});
  EXPECT_EQ(ReadBytes("long.bin"), PatternBytes(512));
}

// With the journal off, a target whose absolute name is longer than the
// system takes is still checked before each write (its name followed a
// directory at a time): written while the name names it, refused once
// another program replaced it by rename. For a file and a drive's image.
TEST_F(OtherWriters, ANameTooLongIsStillCheckedForAReplacementWithTheJournalOff) {
  for (bool drive : {false, true})
    for (bool replaced : {false, true}) {
      SCOPED_TRACE(std::string(drive ? "a drive's image" : "a file") +
                   (replaced ? ", replaced" : ", in place"));
      testing_support::ResetProgramState();
      testing_support::DeepDirectory deep(dir.path());
      ScopedEnv off("DEXLON_JOURNAL", "off");
      std::optional<ScopedEnv> mapping;
      if (drive) mapping.emplace("DEXLON_DRIVE_A", "long.bin");
      testing_support::WritePatternFile("long.bin", 1024);
      HeadlessHost h;
      h.Keys("F3 3 3").Check([&] {
        if (replaced) ReplaceByRename("long.bin");
      });
      h.Keys("F4 y").Pause(5).Check([&] {
        EXPECT_EQ(OnScreen("NOT written: The file was replaced or removed since it was opened!"),
                  replaced)
            << HeadlessHost::ScreenText();
      });
      h.Pause(5000).Keys(replaced ? "Esc Esc y" : "Esc y");
      testing_support::RunProgram(h, {drive ? "A:" : "long.bin"});
      EXPECT_TRUE(h.ScriptDone());
      std::vector<uint8_t> expected = PatternBytes(1024);
      if (!replaced) expected[0] = 0x33;
      EXPECT_EQ(ReadBytes("long.bin"), expected);
    }
}

}  // namespace
}  // namespace edit_tests
