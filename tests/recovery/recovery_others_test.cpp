// The recovery file against other files and other programs: a file with a
// partial last record keeps its tail when appended to, the question lets Esc
// out, the run's journal is refused like the target, and a recovery file
// another program removed, replaced or cut is never written blindly.
#include <gtest/gtest.h>

#include <filesystem>

#include "journal/journal_writer.h"
#include "recovery/recovery_state.h"
#include "tests/recovery/recovery_fixture.h"

namespace recovery_tests {
namespace {

namespace fs = std::filesystem;
using platform::HeadlessHost;
using testing_support::ReadBytes;

class RecoveryOthers : public RecoveryTest {};

// A 700-byte file: Append writes the first record after byte 700, all of
// the old bytes kept.
TEST_F(RecoveryOthers, AppendKeepsAPartialTail) {
  const uint64_t size = 3 * 512;
  std::string target = PatternFile("target.bin", size);
  std::vector<uint8_t> old(700);
  for (size_t i = 0; i < old.size(); ++i) old[i] = static_cast<uint8_t>(0x40 + i % 7);
  BytesFile("tail.rec", old);
  host.Key("PgDn");
  OpenByName("tail.rec").Type("a").Key("F2").Pause(5).Check([] {
    EXPECT_TRUE(Shows(12, "Sector #1 written to TAIL.REC")) << HeadlessHost::ScreenText();
  });
  Run({target});
  EXPECT_EQ(ReadBytes(dir / "tail.rec"), Joined({old, PatternSector(1, size)}));
}

// Esc leaves the Append/Overwrite question with nothing opened: the file
// stays as it was, and F2 then asks for a name again.
TEST_F(RecoveryOthers, EscLeavesTheAppendQuestionWithNothingOpened) {
  std::string target = PatternFile("target.bin", 1024);
  const std::vector<uint8_t> old(512, 0x5A);
  BytesFile("kept.rec", old);
  OpenByName("kept.rec").Key("Esc").Pause(5).Check([] {
    EXPECT_FALSE(Shows(12, "File found:"));
    EXPECT_FALSE(recovery::RecoveryOpen);
    EXPECT_EQ(recovery::RecoveryFile, platform::NoFile);
  });
  host.Key("F2").Pause(5).Check([] {
    EXPECT_TRUE(HeadlessHost::ScreenText().find("Open a Recovery File") != std::string::npos);
  });
  host.Key("Esc");
  Run({target});
  EXPECT_EQ(ReadBytes(dir / "kept.rec"), old);
}

// The run's journal named as the recovery file is refused like the target:
// one record in it would leave every write of the run lost to --undo.
TEST_F(RecoveryOthers, TheRunsJournalIsRefused) {
  testing_support::ScopedEnv journals("DEXLON_JOURNAL", dir / "journals");
  std::string target = PatternFile("target.bin", 1024);
  // The journal is made at the first write; a link to it gives it a name
  // the script can type.
  host.Keys("F3 1 1 F4 y").Pause(5).Check([] {
    ASSERT_FALSE(journal::Journal.Path.empty());
    fs::create_symlink(journal::Journal.Path, "j.rec");
  });
  std::vector<uint8_t> journalBytes;
  std::string journalPath;
  OpenByName("j.rec").Check([&] {
    EXPECT_TRUE(Shows(12, "Cannot save into this run's write journal!"))
        << HeadlessHost::ScreenText();
    journalPath = journal::Journal.Path;
    journalBytes = ReadBytes(journalPath);
  });
  host.Pause(MessageTime).Key("Esc").Pause(5).Check([] { EXPECT_FALSE(recovery::RecoveryOpen); });
  host.Key("F2").Pause(5).Key("Esc").Keys("Esc y");
  Run({target});
  EXPECT_EQ(ReadBytes(journalPath), journalBytes) << "nothing was saved into the journal";
}

// Between two F2: the recovery file removed, replaced by rename, or cut by
// another program. The second F2 writes nothing, says why, and closes it.
TEST_F(RecoveryOthers, ARecoveryFileChangedByAnotherProgramIsNotWrittenBlindly) {
  for (const char* how : {"removed", "replaced", "cut"}) {
    SCOPED_TRACE(how);
    testing_support::ResetProgramState();
    fs::remove("saved.rec");
    fs::remove("saved.rec.new");
    std::string target = PatternFile("target.bin", 2048);
    const std::string way = how;
    HeadlessHost h;
    h.Key("F1").Pause(5).Type("saved.rec").Key("Enter").Pause(5).Key("F2").Pause(MessageTime);
    h.Check([&] {
      if (way == "removed") fs::remove("saved.rec");
      if (way == "replaced") {
        testing_support::WriteBytes("saved.rec.new", ReadBytes("saved.rec"));
        fs::rename("saved.rec.new", "saved.rec");
      }
      if (way == "cut") fs::resize_file("saved.rec", 100);
    });
    h.Key("PgDn").Key("F2").Pause(5).Check([] {
      const std::string screen = HeadlessHost::ScreenText();
      EXPECT_NE(screen.find("Save file removed or changed by another program: nothing"),
                std::string::npos)
          << screen;
      EXPECT_FALSE(recovery::RecoveryOpen);
    });
    h.Pause(MessageTime).Keys("Esc y");
    testing_support::RunProgram(h, {target});
    EXPECT_TRUE(h.ScriptDone());
    if (way == "removed") {
      EXPECT_FALSE(fs::exists("saved.rec"));
    } else {
      EXPECT_EQ(fs::file_size("saved.rec"), way == "cut" ? 100u : 512u);
    }
  }
}

}  // namespace
}  // namespace recovery_tests
