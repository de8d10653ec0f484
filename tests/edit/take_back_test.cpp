// Ctrl-U on the real program: two writes taken back one after the other
// leave the file as it was, each asked first and journalled, so --undo then
// finds nothing left; a sector another program changed after the write is
// refused with the reason; the write question tells of Ctrl-U once a run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>

#include "journal/journal_writer.h"
#include "journal/undo.h"
#include "tests/edit/edit_screen_fixture.h"

namespace edit_tests {
namespace {

using platform::HeadlessHost;
using testing_support::PatternBytes;
using testing_support::ReadBytes;

class TakeBack : public EditScreenTest {
 protected:
  static bool Shows(const std::string& text) {
    return HeadlessHost::ScreenText().find(text) != std::string::npos;
  }
};

TEST_F(TakeBack, TwoWritesTwoRestoresAndNothingLeftForUndo) {
  const std::string file = PatternFile("two.bin", 4096);
  std::string journalPath;
  host.Keys("F3 1 2 F4")
      .Check([] { EXPECT_TRUE(Shows("(Ctrl-U takes a write back later)")); })
      .Key("y")
      .Keys("PgDn PgDn F3 3 4 F4")
      .Check([] { EXPECT_FALSE(Shows("Ctrl-U takes")) << "said once a run"; })
      .Key("y")
      .Check([&] { journalPath = journal::Journal.Path; })
      .Key("C-u")
      .Check([] {
        EXPECT_TRUE(Shows("TAKE BACK a Write"));
        EXPECT_TRUE(Shows("Put back what sector 2"));
      })
      .Key("y")
      .Check([] { EXPECT_TRUE(Shows("Sector 2 taken back")); })
      .Pause(2100)
      .Check([] { EXPECT_EQ(sectors::SectorBuffer[0], PatternBytes(4096)[1024]); })
      // Declined: nothing changes; then the older write.
      .Keys("C-u n")
      .Keys("C-u")
      .Check([] { EXPECT_TRUE(Shows("Put back what sector 0")); })
      .Key("y")
      .Pause(2100)
      .Key("C-u")
      .Check([] { EXPECT_TRUE(Shows("No write of this run is left to take back")); })
      .Pause(3100)
      .Keys("Esc y");
  Run({file});
  EXPECT_EQ(ReadBytes(file), PatternBytes(4096));
  ASSERT_FALSE(journalPath.empty());
  std::ostringstream out, err;
  EXPECT_EQ(journal::RunUndo({journalPath}, out, err), journal::UndoComplete) << err.str();
  EXPECT_NE(out.str().find("Nothing to take back"), std::string::npos) << out.str();
}

TEST_F(TakeBack, ASectorChangedByAnotherProgramIsRefusedWithTheReason) {
  const std::string file = PatternFile("changed.bin", 2048);
  host.Keys("F3 5 5 F4 y")
      .Check([&] {
        // Another program writes into the sector after the editor did.
        const int fd = open(file.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(pwrite(fd, "zz", 2, 100), 2);
        close(fd);
      })
      .Keys("C-u y")
      .Check([] {
        EXPECT_TRUE(Shows("Sector 0 NOT taken back"));
        EXPECT_TRUE(Shows("changed since it was written"));
      })
      .Pause(3100)
      .Keys("Esc y");
  Run({file});
  std::vector<uint8_t> expected = PatternBytes(2048);
  expected[0] = 0x55;
  expected[100] = 'z';
  expected[101] = 'z';
  EXPECT_EQ(ReadBytes(file), expected) << "the other program's bytes are kept";
}

TEST_F(TakeBack, NothingWrittenYet) {
  const std::string file = PatternFile("none.bin", 1024);
  host.Key("C-u")
      .Check([] { EXPECT_TRUE(Shows("No write of this run is left to take back")); })
      .Pause(3100)
      .Keys("Esc y");
  Run({file});
  EXPECT_EQ(ReadBytes(file), PatternBytes(1024));
}

}  // namespace
}  // namespace edit_tests
