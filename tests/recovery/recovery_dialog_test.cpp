// F1: the name window, a new file, an existing file appended to or written
// over, the close question, and the names that are refused.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "recovery/recovery_state.h"
#include "sectors/sector_source.h"
#include "tests/recovery/recovery_fixture.h"
#include "ui/screen.h"

namespace {

namespace fs = std::filesystem;
using platform::HeadlessHost;
using recovery_tests::BeepTone;
using recovery_tests::MessageTime;
using recovery_tests::Role1;
using recovery_tests::Role2;
using testing_support::Attrs;
using testing_support::Cells;
using testing_support::ReadBytes;

class RecoveryDialog : public recovery_tests::RecoveryTest {
 protected:
  static bool NameWindowShown() {
    return Cells(9, 6, 38) == "File to use for saving (Esc to close):";
  }
  static std::string Field() { return Cells(9, 45, 20); }
};

TEST_F(RecoveryDialog, NameWindowLooksRightAndEscOpensNothing) {
  std::string target = PatternFile("target.bin", 2048);
  std::string before;
  host.Pause(5)
      .Check([&] { before = HeadlessHost::ScreenText(); })
      .Key("F1")
      .Pause(5)
      .Check([] {
        EXPECT_TRUE(NameWindowShown());
        EXPECT_NE(HeadlessHost::Line(7).find("[ Open a Recovery File ]"), std::string::npos);
        EXPECT_EQ(HeadlessHost::Attr(7, 4), Role2);  // the frame
        EXPECT_EQ(Attrs(7, 31, 4), std::vector<uint8_t>(4, Role1)) << "the title";
        EXPECT_EQ(Attrs(9, 30, 3), std::vector<uint8_t>(3, Role1)) << "Esc";
        EXPECT_EQ(HeadlessHost::Attr(9, 45), 0x70) << "the field while it is edited";
      })
      .Key("Enter")  // an empty name is asked for again
      .Pause(5)
      .Check([] { EXPECT_TRUE(NameWindowShown()); })
      .Type("kept.rec")
      .Key("Esc")
      .Pause(5)
      .Check([&] {
        EXPECT_EQ(HeadlessHost::ScreenText(), before);
        EXPECT_FALSE(recovery::RecoveryOpen);
        EXPECT_FALSE(fs::exists(dir / "kept.rec"));
      })
      .Key("F1")
      .Pause(5)
      .Check(
          [] { EXPECT_EQ(Field(), "kept.rec            ") << "what was typed is offered again"; })
      .Key("Esc");
  Run({target});
}

TEST_F(RecoveryDialog, NewFileGetsTheNameAsTypedAndTheIndicator) {
  std::string target = PatternFile("target.bin", 2048);
  OpenByName("Save.Rec").Check([&] {
    EXPECT_TRUE(recovery::RecoveryOpen);
    EXPECT_EQ(recovery::RecoveryName, "SAVE.REC");
    EXPECT_EQ(recovery::RecordCounter, -1);
    ASSERT_TRUE(fs::exists(dir / "Save.Rec")) << "created under the name as typed";
    EXPECT_EQ(fs::file_size(dir / "Save.Rec"), 0u);
    EXPECT_EQ(Cells(2, 76, 3), "[S]");
    EXPECT_EQ(Attrs(2, 76, 3), (std::vector<uint8_t>{Role2, Role1, Role2}));
  });
  Run({target});
  EXPECT_TRUE(host.Tones().empty()) << "a new file is not asked about";
}

// The same file of three records, appended to in one run and written over
// in the next.
TEST_F(RecoveryDialog, ExistingFileIsAppendedToOrWrittenOver) {
  const uint64_t size = 6 * 512;
  std::string target = PatternFile("target.bin", size);
  const std::vector<uint8_t> a(512, 0xAA), b(512, 0xBB), c(512, 0xCC);
  BytesFile("old.rec", Joined({a, b, c}));

  // Append: keys other than A and O are ignored, Alt-A is an A.
  host.Keys("PgDn PgDn PgDn PgDn");
  OpenByName("old.rec")
      .Check([&] {
        EXPECT_EQ(Cells(12, 18, 44), "File found:  <A>ppend or <O>verwrite? (A/O):");
        EXPECT_EQ(HeadlessHost::Attr(12, 32), Role1);
        EXPECT_EQ(HeadlessHost::Attr(12, 33), Role2);
        EXPECT_EQ(host.Tones(), std::vector<platform::ToneRecord>{BeepTone});
      })
      .Keys("x Enter F1")
      .Pause(5)
      .Check([] { EXPECT_TRUE(Shows(12, "File found:")) << "still asking"; })
      .Key("A-a")
      .Pause(5)
      .Check([] {
        EXPECT_FALSE(Shows(12, "File found:"));
        EXPECT_EQ(recovery::RecordCounter, 2);
      })
      .Key("F2")
      .Pause(5)
      .Check([] { EXPECT_TRUE(Shows(12, "Sector #3 written to OLD.REC")); });
  Run({target});
  EXPECT_EQ(ReadBytes(dir / "old.rec"), Joined({a, b, c, PatternSector(4, size)}));

  // Overwrite: writing starts at record 0, the file keeps its length.
  testing_support::ResetProgramState();
  platform::HeadlessHost second;
  second.Key("PgDn").Key("F1").Pause(5).Type("old.rec").Key("Enter").Pause(5).Type("O").Key("F2");
  second.Pause(5).Check([] { EXPECT_TRUE(Shows(12, "Sector #0 written to OLD.REC")); });
  testing_support::RunProgram(second, {target});
  EXPECT_EQ(ReadBytes(dir / "old.rec"),
            Joined({PatternSector(1, size), b, c, PatternSector(4, size)}));
}

TEST_F(RecoveryDialog, CloseQuestionKeepsTheFileOnNoAndClosesOnYes) {
  std::string target = PatternFile("target.bin", 2048);
  const std::string question = "Do you want to close SAVE.REC? (Y/N):";  // 37 cells
  const int w = static_cast<int>(question.size());
  OpenByName("save.rec")
      .Key("F1")
      .Pause(5)
      .Check([&] {
        EXPECT_EQ(Cells(10, 40 - w / 2, w), question);
        EXPECT_EQ(Attrs(10, 40 - w / 2 + 32, 3), (std::vector<uint8_t>{Role1, Role2, Role1}));
        // The title reads "Yes or No", the Y and the N in role 1.
        const int title = (37 - w / 2) + (w + 8) / 2 - 13 / 2;
        EXPECT_EQ(Cells(9, title, 13), "[ Yes or No ]");
        EXPECT_EQ(Attrs(9, title + 2, 9), (std::vector<uint8_t>{Role1, Role2, Role2, Role2, Role2,
                                                                Role2, Role2, Role1, Role2}));
      })
      .Key("n")
      .Pause(5)
      .Check([&] { EXPECT_EQ(Cells(10, w / 2 + 41, 3), "No "); })
      .Pause(200)
      .Check([] {
        EXPECT_TRUE(recovery::RecoveryOpen);
        EXPECT_EQ(Cells(2, 76, 3), "[S]");
      })
      .Key("F1")
      .Pause(5)
      .Key("Y")
      .Pause(5)
      .Check([&] { EXPECT_EQ(Cells(10, w / 2 + 41, 3), "Yes"); })
      .Pause(200)
      .Check([] {
        EXPECT_FALSE(recovery::RecoveryOpen);
        EXPECT_EQ(recovery::RecoveryFile, platform::NoFile);
        EXPECT_EQ(Cells(2, 76, 3), "   ");
      });
  Run({target});
}

// A name longer than the field: it scrolls, and the question and the
// message cut it so that their windows stay on the screen.
TEST_F(RecoveryDialog, LongNamesAreKeptWholeAndShownCut) {
  std::string target = PatternFile("target.bin", 2048);
  const std::string name = "a-recovery-file-with-a-name-far-longer-than-its-field.rec";
  OpenByName(name)
      .Check([&] { EXPECT_TRUE(fs::exists(dir / name)); })
      .Key("F2")
      .Pause(5)
      .Check([] {
        EXPECT_TRUE(Shows(12, "Sector #0 written to ...")) << HeadlessHost::Line(12);
        EXPECT_TRUE(Shows(12, "THAN-ITS-FIELD.REC"));
      })
      .Pause(MessageTime)
      .Key("F1")
      .Pause(5)
      .Check([] {
        EXPECT_TRUE(Shows(10, "Do you want to close ...")) << HeadlessHost::Line(10);
        EXPECT_TRUE(Shows(10, "FIELD.REC? (Y/N):"));
        // The widest window: its frame from column 2 to 80, the shadow in column 1.
        EXPECT_EQ(HeadlessHost::Char(9, 2), 0xDA);
        EXPECT_EQ(HeadlessHost::Char(9, 80), 0xBF);
      })
      .Key("n");
  Run({target});
  EXPECT_EQ(ReadBytes(dir / name), PatternSector(0, 2048));
}

// The target is never its own recovery file, by any name for it; nor is
// anything but a plain file. Each is refused with a message and the name
// window comes back; the target is left as it was.
TEST_F(RecoveryDialog, TheTargetAndFilesThatAreNotPlainAreRefused) {
  const std::string targetRefused = "Cannot save into the file/disk being edited!";
  const std::string notPlain = "Not a plain file:  cannot save there!";
  std::string target = PatternFile("target.bin", 4096);
  ASSERT_EQ(symlink("target.bin", (dir / "link.rec").c_str()), 0);
  ASSERT_EQ(link(target.c_str(), (dir / "hard.rec").c_str()), 0);
  ASSERT_EQ(mkfifo((dir / "pipe.rec").c_str(), 0666), 0);
  struct Case {
    std::string name;
    std::string message;  // empty: refused without one, like a name that cannot be created
  } cases[] = {
      {"target.bin", targetRefused},
      {target, targetRefused},
      {"link.rec", targetRefused},
      {"hard.rec", targetRefused},
      {"pipe.rec", notPlain},
      {"/dev/null", notPlain},
      {dir.path(), ""},
      {"no-such-dir/x.rec", ""},
  };
  for (const Case& c : cases) {
    host.Key("F1").Pause(5).Type(c.name).Key("Enter").Pause(5).Check([&] {
      SCOPED_TRACE(c.name);
      if (!c.message.empty()) {
        EXPECT_TRUE(Shows(12, c.message));
      } else {
        EXPECT_TRUE(NameWindowShown()) << "back at once, no message";
      }
      EXPECT_FALSE(recovery::RecoveryOpen);
    });
    if (!c.message.empty()) host.Pause(MessageTime);
    host.Check([&] {
      SCOPED_TRACE(c.name);
      EXPECT_TRUE(NameWindowShown());
      EXPECT_EQ(recovery::RecoveryNameAsGiven, c.name) << "the name stays in the field";
    });
    host.Key("Esc").Pause(5);
  }
  Run({target});
  std::vector<uint8_t> expected;
  for (uint64_t i = 0; i < 4096; ++i) expected.push_back(testing_support::PatternByte(i));
  EXPECT_EQ(ReadBytes(target), expected) << "the target is unchanged";
  EXPECT_TRUE(fs::is_fifo(dir / "pipe.rec"));
  EXPECT_FALSE(fs::exists(dir / "no-such-dir"));
}

// A drive's image is the target as well when the drive is open.
TEST_F(RecoveryDialog, ADrivesImageIsRefusedWhileTheDriveIsTheTarget) {
  testing_support::MakeFatImage(dir / "floppy.img", 1440);
  const std::vector<uint8_t> image = ReadBytes(dir / "floppy.img");
  testing_support::ScopedEnv drive("DEXLON_DRIVE_A", dir / "floppy.img");
  host.Pause(5).Check([] { ASSERT_TRUE(sectors::DiskMode); });
  OpenByName("floppy.img")
      .Check([] { EXPECT_TRUE(Shows(12, "Cannot save into the file/disk being edited!")); })
      .Pause(MessageTime)
      .Key("Esc")
      .Pause(5)
      .Check([] { EXPECT_FALSE(recovery::RecoveryOpen); });
  Run({"A:"});
  EXPECT_EQ(ReadBytes(dir / "floppy.img"), image);
}

}  // namespace
