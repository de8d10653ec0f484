// The customization screen and the file that stores the settings: what S
// writes (and only that), what Q and Esc leave alone, Ctrl-Z from the main
// screen, how the executable is found or asked for, the files refused, and
// saves that fail. Real files throughout, copies of the built program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <filesystem>

#include "config/colour_scheme.h"
#include "config/config_block.h"
#include "config/customize_state.h"
#include "platform/system.h"
#include "platform/video.h"
#include "tests/config/customize_fixture.h"
#include "tests/support/screen_golden.h"
#include "ui/windows.h"

namespace {

namespace fs = std::filesystem;
using namespace customize_testing;
using testing_support::Attrs;

// Opening must never wait for a FIFO's other end.
struct HangGuard {
  HangGuard() { alarm(20); }
  ~HangGuard() { alarm(0); }
};

bool CustomizationShown() {
  return Cells(1, 26, 28) == "Customization for Dexlon 7.0";
}
bool SettingsShown() {
  return Cells(4, 5, 25) == "Confirm Disk/File Writes?";
}
bool PromptShown() {
  return Cells(5, 5, 43) == "Enter the filename you use for Dexlon 7.0: ";
}
std::string Field() {
  return Cells(5, 48, 22);
}

class CustomizeFiles : public CustomizeCopyTest {};

TEST_F(CustomizeFiles, SaveWritesOnlyTheRecordAndKeepsTheMode) {
  // An option byte of 2 shows as "No " and is written back as 0; bytes 4
  // and 16-19 go back as they were read.
  std::vector<uint8_t> record = RecordOf(copy);
  record[0] = 2;
  record[2] = 1;
  record[4] = 0x5A;
  record[16] = 0xA1, record[17] = 0xB2, record[18] = 0xC3, record[19] = 0xD4;
  SetRecordOf(copy, record);
  fs::permissions(copy, fs::perms(0751));
  Remember();

  host.Pause(5)
      .Check([] {
        EXPECT_EQ(Cells(4, 33, 3), "No ");
        EXPECT_EQ(Cells(6, 33, 3), "Yes");
      })
      // Option 4 on; role 3 (1Fh) picked one row up: 0Fh.
      .Keys("Down Down Down Y Down Down Down Enter Up Enter Esc S")
      // What the save did, said for two seconds.
      .Check([&] {
        EXPECT_NE(platform::HeadlessHost::ScreenText().find("Settings saved in"), std::string::npos)
            << platform::HeadlessHost::ScreenText();
      });
  auto run = Run({"/I"});
  EXPECT_EQ(run.exitCode, 0);

  std::vector<uint8_t> expected = {0,    0,    1,    1,    0x5A, 0x4F, 0x4E, 0x0F, 0x1E, 0x2F,
                                   0x1D, 0x01, 0x9A, 0x1B, 0x1E, 0x4F, 0xA1, 0xB2, 0xC3, 0xD4};
  EXPECT_EQ(RecordOf(copy), expected);
  EXPECT_EQ(ChangedBytes(), RecordPositions({0, 3, 7}));
  EXPECT_EQ(fs::status(copy).permissions(), fs::perms(0751));
  EXPECT_TRUE(LeftoverTemporaries(dir.path()).empty());
  // The patched copy is still a program that runs.
  EXPECT_EQ(testing_support::Run("'" + copy + "' --version >/dev/null"), 0);
}

TEST_F(CustomizeFiles, MonochromeSavedIsTheNextStartsColourTable) {
  host.Keys("F3 Esc s");
  Run({"/I"});
  std::vector<uint8_t> record = RecordOf(copy);
  EXPECT_EQ(std::vector<uint8_t>(record.begin() + 5, record.begin() + 16), FactoryMono);
  // What the loader brings into memory from that file, the next start uses
  // without /B.
  std::vector<uint8_t> saved(record);
  std::string file = PatternFile("next.bin", 1000);
  host.Pause(5).Check([] { EXPECT_EQ(HeadlessHost::Attr(2, 5), 0x0F); }).Keys("Esc y");
  testing_support::RunOptions options;
  options.beforeStart = [saved] { std::copy(saved.begin(), saved.end(), config::ConfigRecord()); };
  auto run = Run({file}, options);
  EXPECT_EQ(run.exitCode, 0);
}

TEST_F(CustomizeFiles, QuitKeepsTheFileAndBringsTheChangesIntoUse) {
  host.Keys("Down y F3 Esc q");
  auto run = Run({"/I"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(ChangedBytes().empty()) << "Q writes nothing";
  EXPECT_TRUE(LeftoverTemporaries(dir.path()).empty());
  // In use for the rest of the run, in the block in memory and the flags.
  EXPECT_TRUE(config::ExitWithoutConfirm);
  EXPECT_TRUE(config::ConfirmWrites);
  EXPECT_EQ(config::ConfigRecord()[1], 1);
  for (int role = 1; role <= 11; ++role)
    EXPECT_EQ(config::SavedColourAttr(role), FactoryMono[role - 1]) << "role " << role;
  EXPECT_EQ(ui::OpenWindowCount(), 0);
}

TEST_F(CustomizeFiles, CtrlZReturnsToTheMainScreenInColour) {
  // Started in monochrome; role 1 picked one column left (4Eh).
  std::string file = PatternFile("t1000.bin", 1000);
  host.Pause(5)
      .Check([] { EXPECT_EQ(HeadlessHost::Attr(2, 5), 0x0F); })
      .Key("C-z")
      .Pause(5)
      .Check([] { EXPECT_TRUE(SettingsShown()); })
      .Keys("Down Down Down Down Enter Left Enter Esc q")
      .Pause(5)
      .Check([] {
        testing_support::ExpectScreen("view/screens/file_1000_sector_0.txt");
        EXPECT_EQ(HeadlessHost::Attr(2, 5), 0x4E) << "the name in the edited colour";
        EXPECT_EQ(HeadlessHost::Attr(1, 1), 0x1E) << "the frame in colour mode";
        EXPECT_EQ(Attrs(2, 27, 8), std::vector<uint8_t>(8, 0x4E)) << "status line";
        EXPECT_EQ(platform::Video.colourSelect, 0x01) << "the border of role 7";
        EXPECT_TRUE(platform::CursorHidden());
      })
      .Keys("Esc y");
  auto run = Run({file, "/B"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(ChangedBytes().empty());
}

TEST_F(CustomizeFiles, EscAtThePromptChangesNothingAndCtrlZStillEndsInColour) {
  unsetenv("DEXLON");
  std::string file = PatternFile("t1000.bin", 1000);
  host.Key("C-z")
      .Pause(5)
      .Check([] {
        EXPECT_TRUE(PromptShown()) << "no name is known: the user is asked";
        EXPECT_EQ(Field(), "DEXLON70.EXE          ");
        EXPECT_EQ(Attrs(5, 5, 43), std::vector<uint8_t>(43, 0x07));
        EXPECT_EQ(HeadlessHost::Attr(5, 48), 0x70);
      })
      .Key("Esc")
      .Pause(5)
      .Check([] {
        testing_support::ExpectScreen("view/screens/file_1000_sector_0.txt");
        EXPECT_EQ(HeadlessHost::Attr(2, 5), 0x4F);
        EXPECT_EQ(ui::OpenWindowCount(), 0);
        EXPECT_EQ(config::ConfigRecord()[0], 1);
        EXPECT_TRUE(config::ConfirmWrites);
      })
      .Keys("Esc y");
  auto run = Run({file, "/B"});
  EXPECT_EQ(run.exitCode, 0);
}

TEST_F(CustomizeFiles, SwitchIOnlyAsTheFirstParameterInEitherCase) {
  for (const char* spelling : {"/I", "/i"}) {
    platform::HeadlessHost runHost;
    runHost.Pause(5).Check([] { EXPECT_TRUE(SettingsShown()); }).Keys("Esc q");
    auto run = testing_support::RunProgram(runHost, {spelling, "ignored"});
    EXPECT_EQ(run.exitCode, 0) << spelling;
    EXPECT_TRUE(runHost.ScriptDone()) << spelling;
  }
  // Second, it is not a switch: the first parameter is the target.
  std::string file = PatternFile("first.bin", 512);
  host.Pause(5).Check([] { EXPECT_FALSE(CustomizationShown()); }).Keys("Esc y");
  EXPECT_EQ(Run({file, "/I"}).exitCode, 0);
}

TEST_F(CustomizeFiles, ProgramPathIsTheNameWhenDexlonIsUnset) {
  unsetenv("DEXLON");
  std::string path = copy;
  host.Pause(5).Check([] { EXPECT_TRUE(SettingsShown()); }).Keys("Down y Esc s");
  testing_support::RunOptions options;
  options.beforeStart = [path] { platform::SetProgramPath(path); };
  EXPECT_EQ(Run({"/I"}, options).exitCode, 0);
  EXPECT_EQ(RecordOf(copy)[1], 1);
}

TEST_F(CustomizeFiles, AnAutomaticNameThatFailsIsToldOnceThenTheUserIsAsked) {
  setenv("DEXLON", (dir / "missing").c_str(), 1);
  // The name as given: upper-cased, a Linux name would name another one.
  const std::string expected = " Cannot find or open " + dir / "missing" + " - try again! ";
  const int length = static_cast<int>(expected.size());
  host.Pause(5)
      .Check([=] {
        EXPECT_EQ(Cells(7, 5, length), expected);
        EXPECT_EQ(Attrs(7, 5, length), std::vector<uint8_t>(static_cast<size_t>(length), 0xF0));
      })
      .Pause(2000)
      .Check([=] {
        EXPECT_EQ(Attrs(7, 5, length), std::vector<uint8_t>(static_cast<size_t>(length), 0x70));
      })
      .Pause(2000)
      .Check([] {
        EXPECT_EQ(Attrs(7, 5, 70), std::vector<uint8_t>(70, 0x00)) << "the message is gone";
        EXPECT_TRUE(PromptShown());
        EXPECT_EQ(Field(), "DEXLON70.EXE          ");
      })
      // A typed name that fails: the message, then the prompt with that name.
      .Type("nope")
      .Key("Enter")
      .Pause(MessageTime)
      .Check([] {
        EXPECT_TRUE(PromptShown());
        EXPECT_EQ(Field(), "nope                  ");
      })
      .Key("Esc");
  auto run = Run({"/I"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(ui::OpenWindowCount(), 0);
}

// DEXLON names a text file: it is told as no copy of the program, by the
// name as given. A key ends the whole message and is not typed into the
// field; a shorter message after a longer one shows no tail of it.
TEST_F(CustomizeFiles, AFileThatIsNoCopyIsToldByItsNameAndAKeyEndsTheMessage) {
  std::string letter = dir / "Letter.txt";
  testing_support::WriteBytes(letter, std::vector<uint8_t>(300, 'a'));
  setenv("DEXLON", letter.c_str(), 1);
  const std::string told = " Not a copy of Dexlon: " + letter + " - try again! ";
  const std::string longName = std::string(40, 'x');
  const std::string shortTold = " Cannot find or open nope - try again! ";
  host.Pause(5)
      .Check([&] { EXPECT_EQ(Cells(7, 5, static_cast<int>(told.size())), told); })
      .Key("z")
      .Pause(5)
      .Check([] {
        EXPECT_EQ(Cells(7, 5, 70), std::string(70, ' ')) << "one key ends the message";
        EXPECT_TRUE(PromptShown());
        EXPECT_EQ(Field(), "DEXLON70.EXE          ") << "the key was not typed into the field";
      })
      .Key("C-e")
      .Type(longName)
      .Key("Enter")
      .Pause(500)
      .Key("Enter")  // during the second half of the message
      .Pause(2000)
      .Check([&] {
        EXPECT_EQ(Cells(7, 5, 70), std::string(70, ' '));
        EXPECT_EQ(Field().substr(0, 21), longName.substr(longName.size() - 21));
      })
      .Key("C-e")
      .Type("nope")
      .Key("Enter")
      .Pause(5)
      .Check([&] {
        EXPECT_EQ(Cells(7, 5, 70), shortTold + std::string(70 - shortTold.size(), ' '))
            << "no tail of the longer message";
      })
      .Pause(MessageTime)
      .Key("Esc");
  auto run = Run({"/I"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(testing_support::ReadBytes(letter), std::vector<uint8_t>(300, 'a'));
}

TEST_F(CustomizeFiles, LongNamesScrollInTheFieldAndAreNeverCut) {
  // A directory name long enough that the path passes the field and the row.
  std::string deep = dir / std::string(120, 'd');
  fs::create_directory(deep);
  std::string longCopy = deep + "/dexlon";
  fs::copy_file(copy, longCopy);
  ASSERT_GT(longCopy.size(), 130u);
  unsetenv("DEXLON");
  host.Pause(5)
      .Key("C-e")  // the field emptied, then the whole path typed
      .Type(longCopy.substr(0, longCopy.size() - 1))
      .Type("X")
      .Pause(5)
      .Check([=] {
        std::string typed = longCopy.substr(0, longCopy.size() - 1) + "X";
        EXPECT_EQ(Field().substr(0, 21), typed.substr(typed.size() - 21)) << "the end is in view";
      })
      .Key("Enter")
      .Pause(5)
      .Check([=] {
        // Shown cut to the row, as given; the name itself is whole.
        EXPECT_EQ(config::ExecutableName, longCopy.substr(0, longCopy.size() - 1) + "X");
        EXPECT_EQ(Cells(7, 5, 21), " Cannot find or open ");
        EXPECT_EQ(HeadlessHost::Char(7, 75), ' ');
        EXPECT_EQ(HeadlessHost::Char(7, 80), 0xB3) << "the frame stays";
      })
      .Pause(MessageTime)
      .Key("C-e")
      .Type(longCopy)
      .Key("Enter")
      .Pause(5)
      .Check([=] {
        EXPECT_TRUE(SettingsShown());
        EXPECT_EQ(config::ExecutableName, longCopy);
        EXPECT_EQ(Cells(5, 33, 3), "No ") << "the prompt's rows are cleared for the options";
      })
      .Keys("Esc q");
  EXPECT_EQ(Run({"/I"}).exitCode, 0);
}

TEST_F(CustomizeFiles, FilesThatAreNotACopyAreRefused) {
  HangGuard guard;
  std::string plain = PatternFile("plain.bin", 70000);
  std::string directory = dir / "sub";
  fs::create_directory(directory);
  std::string fifo = dir / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string foreign = dir / "true";
  fs::copy_file("/bin/true", foreign);  // an ELF file without the section
  std::string marked = dir / "marked";
  fs::copy_file(copy, marked);
  {
    // One byte of the marker text before the record changed.
    std::vector<uint8_t> bytes = testing_support::ReadBytes(marked);
    bytes[*RecordOffsetOf(marked) - 10] ^= 0x20;
    testing_support::WriteBytes(marked, bytes);
  }
  std::string readOnly = dir / "readonly";
  fs::copy_file(copy, readOnly);
  fs::permissions(readOnly, fs::perms(0555));

  // What is there but holds no record is not a copy; what the user may not
  // replace (or that is no plain file) is denied.
  const std::string notACopy = " Not a copy of Dexlon: ", denied = " Access denied: ";
  struct Case {
    std::string name, told;
  } cases[] = {{plain, notACopy},   {directory, denied}, {fifo, denied},
               {foreign, notACopy}, {marked, notACopy},  {readOnly, denied}};
  for (const Case& c : cases) {
    const std::string& name = c.name;
    SCOPED_TRACE(name);
    std::vector<uint8_t> before =
        fs::is_regular_file(name) ? testing_support::ReadBytes(name) : std::vector<uint8_t>{};
    setenv("DEXLON", name.c_str(), 1);
    platform::HeadlessHost runHost;
    const std::string expected = c.told + name + " - try again! ";
    runHost.Pause(5)
        .Check([&] { EXPECT_EQ(Cells(7, 5, static_cast<int>(expected.size())), expected); })
        .Pause(MessageTime)
        .Check([] { EXPECT_TRUE(PromptShown()); })
        .Key("Esc");
    auto run = testing_support::RunProgram(runHost, {"/I"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(runHost.ScriptDone());
    if (fs::is_regular_file(name)) {
      EXPECT_EQ(testing_support::ReadBytes(name), before);
    }
  }
  EXPECT_TRUE(LeftoverTemporaries(dir.path()).empty());
}

TEST_F(CustomizeFiles, ASymlinkedCopyIsPatchedAndTheLinkKept) {
  std::string link = dir / "link";
  fs::create_symlink(copy, link);
  setenv("DEXLON", link.c_str(), 1);
  host.Keys("Down y Esc s");
  EXPECT_EQ(Run({"/I"}).exitCode, 0);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::read_symlink(link), copy);
  EXPECT_EQ(ChangedBytes(), RecordPositions({1}));
  EXPECT_TRUE(LeftoverTemporaries(dir.path()).empty());
}

TEST_F(CustomizeFiles, ADirectoryTheUserMayNotWriteIsRefused) {
  // The test's directory is private; the user of the child must reach it.
  fs::permissions(dir.path(), fs::perms(0755));
  struct Case {
    const char* directory;
    fs::perms mode;
    bool opens;
  } cases[] = {
      {"open", fs::perms(0777), true},
      {"locked", fs::perms(0555), false},
      // In a sticky directory (as /tmp is) only the owner of a file may
      // replace it: the user's own file opens, another's (root's) does not.
      {"sticky", fs::perms(01777), geteuid() != 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.directory);
    std::string sub = dir / c.directory;
    fs::create_directory(sub);
    std::string file = sub + "/dexlon";
    fs::copy_file(copy, file);
    fs::permissions(file, fs::perms(0666));  // the file itself the user may write
    fs::permissions(sub, c.mode);
    const std::vector<uint8_t> before = testing_support::ReadBytes(file);
    setenv("DEXLON", file.c_str(), 1);
    const bool opens = c.opens;
    RunInChild(
        [opens] {
          platform::HeadlessHost runHost;
          if (opens) {
            runHost.Pause(5).Check([] { EXPECT_TRUE(SettingsShown()); }).Keys("Esc q");
          } else {
            runHost.Pause(5)
                .Check([] { EXPECT_EQ(Cells(7, 5, 16), " Access denied: "); })
                .Pause(MessageTime)
                .Key("Esc");
          }
          auto run = testing_support::RunProgram(runHost, {"/I"});
          EXPECT_EQ(run.exitCode, 0);
          EXPECT_TRUE(runHost.ScriptDone());
        },
        true);
    EXPECT_EQ(testing_support::ReadBytes(file), before);
    EXPECT_TRUE(LeftoverTemporaries(sub).empty());
  }
}

TEST_F(CustomizeFiles, ASaveThatFailsIsToldAndTheFileKept) {
  // Under a file-size limit of half the executable the copy cannot be made.
  const uint64_t limit = original.size() / 2;
  RunInChild(
      [] {
        platform::HeadlessHost runHost;
        runHost.Keys("Down y Esc S")
            .Pause(5)
            .Check([] {
              EXPECT_NE(HeadlessHost::Line(10).find("[ I/O Error ]"), std::string::npos);
              EXPECT_NE(HeadlessHost::Line(12).find("Disk write error"), std::string::npos);
            })
            .Pause(ErrorTime)
            .Check([] { EXPECT_EQ(Cells(10, 14, 15), "<S>ave changes,") << "the box asks again"; })
            .Key("Q");
        auto run = testing_support::RunProgram(runHost, {"/I"});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(runHost.ScriptDone());
        // Not saved, but in use for the rest of the run.
        EXPECT_TRUE(config::ExitWithoutConfirm);
      },
      false, limit);
  EXPECT_TRUE(ChangedBytes().empty());
  EXPECT_TRUE(LeftoverTemporaries(dir.path()).empty());
}

TEST_F(CustomizeFiles, AFileCutShortWhileOpenIsToldOnReadAndRefusedOnSave) {
  std::string file = copy;
  const uint64_t cut = *RecordOffsetOf(copy) + 5;
  host.Keys("Down y Esc")
      .Pause(5)
      .Check([file, cut] { fs::resize_file(file, cut); })
      .Key("Esc")
      .Pause(5)
      .Check([] { EXPECT_NE(HeadlessHost::Line(12).find("Disk read error"), std::string::npos); })
      .Pause(ErrorTime)
      .Check([] {
        EXPECT_TRUE(SettingsShown());
        EXPECT_EQ(Cells(5, 33, 3), "No ") << "the record read before";
      })
      .Keys("Down y Esc S")
      .Pause(5)
      .Check([] { EXPECT_NE(HeadlessHost::Line(12).find("Invalid format"), std::string::npos); })
      .Pause(ErrorTime)
      .Key("q");
  EXPECT_EQ(Run({"/I"}).exitCode, 0);
  EXPECT_EQ(fs::file_size(copy), cut) << "nothing written";
  EXPECT_TRUE(LeftoverTemporaries(dir.path()).empty());
}

}  // namespace

namespace {

std::string Capabilities(const std::string& path) {
  std::string out;
  FILE* p = popen(("getcap '" + path + "' 2>/dev/null").c_str(), "r");
  if (!p) return out;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, p)) out += buffer;
  pclose(p);
  return out;
}

bool SetCapability(const std::string& path) {
  return testing_support::Run("setcap cap_net_raw+ep '" + path + "' 2>/dev/null") == 0 &&
         Capabilities(path).find("cap_net_raw") != std::string::npos;
}

// A copy of the program given a file capability (setcap) and an extended
// attribute of the user's: a save keeps both; a user who may not set a
// capability (nobody) is told what the save would drop, and nothing is
// saved. Hard links of the file keep the old settings, and the user is told.
TEST_F(CustomizeFiles, ASaveKeepsCapabilitiesAndAttributesOrRefusesToDropThem) {
  if (geteuid() != 0) GTEST_SKIP() << "setcap needs root";
  if (!SetCapability(copy)) GTEST_SKIP() << "setcap is missing or refused here";
  ASSERT_EQ(setxattr(copy.c_str(), "user.note", "kept", 4, 0), 0) << strerror(errno);
  host.Keys("Down y Esc S");
  EXPECT_EQ(Run({"/I"}).exitCode, 0);
  EXPECT_EQ(ChangedBytes().size(), 1u) << "saved";
  EXPECT_NE(Capabilities(copy).find("cap_net_raw"), std::string::npos) << Capabilities(copy);
  char note[8] = {};
  EXPECT_EQ(getxattr(copy.c_str(), "user.note", note, sizeof note), 4);
  EXPECT_STREQ(note, "kept");

  // nobody's own copy with a capability root gave it: nobody may not give it again.
  chmod(dir.path().c_str(), 0755);
  const std::string sub = dir / "nobody";
  fs::create_directory(sub);
  const std::string file = sub + "/dexlon";
  fs::copy_file(copy, file);
  ASSERT_EQ(chown(sub.c_str(), 65534, 65534), 0);
  ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
  ASSERT_TRUE(SetCapability(file));
  const std::vector<uint8_t> before = testing_support::ReadBytes(file);
  setenv("DEXLON", file.c_str(), 1);
  RunInChild(
      [] {
        platform::HeadlessHost runHost;
        runHost.Keys("Down y Esc S")
            .Pause(5)
            .Check([] {
              EXPECT_NE(HeadlessHost::ScreenText().find(
                            "The copy would lose its file capabilities (security.capability)"),
                        std::string::npos)
                  << HeadlessHost::ScreenText();
            })
            .Pause(ErrorTime)
            .Key("Q");
        EXPECT_EQ(testing_support::RunProgram(runHost, {"/I"}).exitCode, 0);
        EXPECT_TRUE(runHost.ScriptDone());
      },
      true);
  EXPECT_EQ(testing_support::ReadBytes(file), before);
  EXPECT_NE(Capabilities(file).find("cap_net_raw"), std::string::npos);
  EXPECT_TRUE(LeftoverTemporaries(sub).empty());
  chmod(dir.path().c_str(), 0700);
}

TEST_F(CustomizeFiles, OtherHardLinksAreToldToKeepTheOldSettings) {
  const std::string link = dir / "dexlon-link";
  ASSERT_EQ(::link(copy.c_str(), link.c_str()), 0);
  const std::vector<uint8_t> old = RecordOf(link);
  host.Keys("Down y Esc S").Pause(5).Check([] {
    EXPECT_NE(
        HeadlessHost::ScreenText().find("Other hard links of the file (1) keep the old settings"),
        std::string::npos)
        << HeadlessHost::ScreenText();
  });
  EXPECT_EQ(Run({"/I"}).exitCode, 0);
  EXPECT_NE(RecordOf(copy), old);
  EXPECT_EQ(RecordOf(link), old);
}

// An interrupted save left its copy behind: the next save removes it, and
// only it (not a file of the pattern that is no copy of the program, nor a
// copy too new to be left over).
TEST_F(CustomizeFiles, ASaveRemovesCopiesAnInterruptedSaveLeft) {
  const std::string stale = copy + ".dexlon-save-AAAAAA", other = copy + ".dexlon-save-BBBBBB",
                    fresh = copy + ".dexlon-save-CCCCCC";
  fs::copy_file(copy, stale);
  fs::copy_file(copy, fresh);
  testing_support::WriteBytes(other, std::vector<uint8_t>(4096, 0x41));
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
  fs::last_write_time(stale, old);
  fs::last_write_time(other, old);
  host.Keys("Down y Esc S");
  EXPECT_EQ(Run({"/I"}).exitCode, 0);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(other));
  EXPECT_TRUE(fs::exists(fresh));
  fs::remove(other);
  fs::remove(fresh);
}

}  // namespace

namespace {

// The program's copy open as the target: Ctrl-Z refuses to make it the
// store (a saved copy renamed over it would leave the editor on the old
// file); the loop device over it is refused in the loop devices' test.
TEST_F(CustomizeFiles, TheOpenTargetIsNeverTheStore) {
  host.Key("C-z").Pause(5).Check([] {
    EXPECT_EQ(Cells(7, 5, 16), " Access denied: ") << HeadlessHost::ScreenText();
    EXPECT_FALSE(SettingsShown());
  });
  host.Pause(MessageTime).Key("Esc").Pause(5).Keys("Esc y");
  EXPECT_EQ(Run({copy}).exitCode, 0);
  EXPECT_TRUE(ChangedBytes().empty());
}

}  // namespace
