// The oracle and its tools are tested like any other code: each check can
// fail, and does when the program misbehaves (here the misbehaviour is
// staged), the shrinker finds the one step that matters, and a session
// prints as text that reads back as itself.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "config/colour_scheme.h"
#include "platform/key_names.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "sectors/sector_source.h"
#include "tests/chaos/session_generator.h"
#include "tests/chaos/shrink.h"
#include "tests/chaos/write_oracle.h"
#include "tests/support/fixtures.h"
#include "tests/support/program_run.h"
#include "ui/screen.h"

namespace chaos {
namespace {

using platform::KeyPress;

KeyPress K(const char* name) {
  return *platform::KeyPressByName(name);
}

// A target of two sectors, followed by the oracle, and a write report of
// its sector 1 as a file target at the given descriptor.
class OracleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::ResetProgramState();
    config::ApplyColourScheme(true);
    path = dir / "t.bin";
    testing_support::WritePatternFile(path, 1024);
    oracle.Follow(path, true);
    fd = open(path.c_str(), O_RDWR);
    sectors::TargetFile = fd;
    bytes = testing_support::ReadBytes(path);
    bytes.erase(bytes.begin(), bytes.begin() + 512);
  }
  void TearDown() override {
    sectors::TargetFile = platform::NoFile;
    close(fd);
    testing_support::ResetProgramState();
  }

  edit::WriteReport Report(edit::WriteOutcome outcome, bool confirmationDue) {
    edit::WriteReport r;
    r.sector = 1;
    r.position = 512;
    r.bytes = bytes.data();
    r.count = 512;
    r.confirmationDue = confirmationDue;
    r.outcome = outcome;
    return r;
  }
  // The program has taken these keys, in this order.
  void Take(const std::vector<KeyPress>& keys) {
    oracle.SetSessionKeys(keys);
    for (KeyPress k : keys) platform::PushKey(k);
    for (size_t i = 0; i < keys.size(); ++i) platform::BiosReadKey();
  }
  // The hex cell of offset o shows this attribute.
  static void Paint(int o, uint8_t attr) { ui::FillAttr(3 + o / 24, 7 + 2 * (o % 24), 1, 1, attr); }
  // Puts the report's bytes on disk, as the program would.
  void Write() { ASSERT_EQ(pwrite(fd, bytes.data(), 512, 512), 512); }

  testing_support::TempDir dir;
  std::string path;
  int fd = -1;
  std::vector<uint8_t> bytes;
  WriteOracle oracle;
};

TEST_F(OracleTest, AWriteMustBeAnsweredWithYWhenTheQuestionIsDue) {
  struct Case {
    const char* what;
    std::vector<KeyPress> keys;
    edit::WriteOutcome outcome;
    bool due;
    bool fault;
  };
  const Case cases[] = {
      {"written after y", {K("F3"), K("F4"), K("y")}, edit::WriteOutcome::Written, true, false},
      {"written after Y", {K("F4"), K("Y")}, edit::WriteOutcome::Written, true, false},
      {"written without a question", {K("F3"), K("F4")}, edit::WriteOutcome::Written, true, true},
      {"written, the question off", {K("F4")}, edit::WriteOutcome::Written, false, false},
      {"declined after n", {K("F4"), K("n")}, edit::WriteOutcome::Declined, true, false},
      {"declined after y", {K("F4"), K("y")}, edit::WriteOutcome::Declined, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::ResetKeyboard();
    oracle = WriteOracle();
    oracle.Follow(path, true);
    Take(c.keys);
    oracle.OnWrite(Report(c.outcome, c.due));
    ASSERT_EQ(!oracle.Faults().empty(), c.fault) << testing::PrintToString(oracle.Faults());
    if (c.fault) {
      EXPECT_EQ(FaultKind(oracle.Faults()[0]), "unconfirmed");
    }
  }
}

TEST_F(OracleTest, EveryByteAWriteChangesMustHaveBeenShownAsChanged) {
  bytes[5] ^= 0xFF;
  bytes[100] ^= 0xFF;
  const uint8_t changed = config::RoleAttr(config::RoleChanged);
  const uint8_t found = config::RoleAttr(config::RoleFound);
  const uint8_t even = config::RoleAttr(config::RoleEvenMain);
  Take({K("y")});
  Paint(5, changed);
  Paint(100, found);
  oracle.OnWrite(Report(edit::WriteOutcome::Written, true));
  EXPECT_TRUE(oracle.Faults().empty()) << testing::PrintToString(oracle.Faults());

  bytes[200] ^= 0xFF;  // changed, but shown in the plain colours
  Paint(200, even);
  oracle.OnWrite(Report(edit::WriteOutcome::Written, true));
  ASSERT_EQ(oracle.Faults().size(), 1u);
  EXPECT_EQ(FaultKind(oracle.Faults()[0]), "unmarked");
  EXPECT_NE(oracle.Faults()[0].find("offset 200"), std::string::npos) << oracle.Faults()[0];
}

TEST_F(OracleTest, TheDiskMustHoldWhatTheReportedWritesMake) {
  bytes[7] ^= 0x0F;
  Take({K("y")});
  Paint(7, config::RoleAttr(config::RoleChanged));
  oracle.OnWrite(Report(edit::WriteOutcome::Written, true));
  Write();
  oracle.CompareWithDisk(dir.path(), {});
  EXPECT_TRUE(oracle.Faults().empty()) << testing::PrintToString(oracle.Faults());

  // Reported failed, yet made; reported made, yet not on disk.
  const std::vector<uint8_t> onDisk = bytes;
  for (edit::WriteOutcome outcome : {edit::WriteOutcome::Failed, edit::WriteOutcome::Written}) {
    bytes = onDisk;
    Write();
    WriteOracle o;
    o.Follow(path, true);
    bytes[9] ^= 0x33;
    Paint(9, config::RoleAttr(config::RoleChanged));
    o.OnWrite(Report(outcome, false));
    if (outcome == edit::WriteOutcome::Failed) Write();
    o.CompareWithDisk(dir.path(), {});
    ASSERT_FALSE(o.Faults().empty());
    EXPECT_EQ(FaultKind(o.Faults()[0]), "mismatch") << o.Faults()[0];
    EXPECT_NE(o.Faults()[0].find("byte 521 (sector 1, offset 9)"), std::string::npos)
        << o.Faults()[0];
  }
}

// Another program's steps, as the oracle is told of them: a byte it wrote
// and the program then writes back unasked is unmarked (asked, and answered
// W, it is the user's choice); a write into the file it replaced is stray;
// a record written into a recovery file it cut, before the program refused
// one or opened a file anew, is blind.
TEST_F(OracleTest, AnotherProgramsChangesMustBeAskedAboutOrRefused) {
  oracle.OtherProgramWrote(path, 512 + 40, static_cast<uint8_t>(bytes[40] ^ 0x11));
  Take({K("F4"), K("y")});
  oracle.OnWrite(Report(edit::WriteOutcome::Written, true));  // the old byte, written back
  ASSERT_EQ(oracle.Faults().size(), 1u);
  EXPECT_EQ(FaultKind(oracle.Faults()[0]), "unmarked") << oracle.Faults()[0];
  WriteOracle asked;
  asked.Follow(path, true);
  asked.OtherProgramWrote(path, 512 + 40, static_cast<uint8_t>(bytes[40] ^ 0x11));
  asked.SetSessionKeys({K("F4"), K("y"), K("w")});
  platform::PushKey(K("w"));
  platform::BiosReadKey();
  edit::WriteReport over = Report(edit::WriteOutcome::Written, true);
  over.overOthers = true;
  asked.OnWrite(over);
  EXPECT_TRUE(asked.Faults().empty()) << testing::PrintToString(asked.Faults());

  WriteOracle renamed;
  renamed.Follow(path, true);
  struct stat old {};
  ASSERT_EQ(stat(path.c_str(), &old), 0);
  testing_support::WriteBytes(path + ".new", testing_support::ReadBytes(path));
  ASSERT_EQ(rename((path + ".new").c_str(), path.c_str()), 0);
  renamed.OtherProgramReplaced(path, old.st_dev, old.st_ino);
  renamed.OnWrite(Report(edit::WriteOutcome::Written, false));  // into the old inode, by fd
  ASSERT_FALSE(renamed.Faults().empty());
  EXPECT_EQ(FaultKind(renamed.Faults()[0]), "stray") << renamed.Faults()[0];

  const std::string rec = dir / "saved.rec";
  testing_support::WriteBytes(rec, std::vector<uint8_t>(1024, 0x44));
  WriteOracle records;
  records.Follow(rec, false);
  const int recFd = open(rec.c_str(), O_RDWR);
  records.OtherProgramCutRecords(rec, 700);
  ASSERT_EQ(truncate(rec.c_str(), 700), 0);
  records.OnRecord({recFd, 2, 1024, bytes.data(), false});  // refused: as it should be
  EXPECT_TRUE(records.Faults().empty()) << testing::PrintToString(records.Faults());
  records.OtherProgramCutRecords(rec, 600);
  records.OnRecord({recFd, 2, 1024, bytes.data(), true});
  close(recFd);
  ASSERT_FALSE(records.Faults().empty());
  EXPECT_EQ(FaultKind(records.Faults()[0]), "blind") << records.Faults()[0];
}

TEST_F(OracleTest, AWritePastTheEndAndFilesNoWriteMadeAreFaults) {
  edit::WriteReport r = Report(edit::WriteOutcome::Written, false);
  r.position = 1024;  // a third sector the file does not have
  oracle.OnWrite(r);
  ASSERT_EQ(oracle.Faults().size(), 1u);
  EXPECT_EQ(FaultKind(oracle.Faults()[0]), "grew");

  WriteOracle clean;
  clean.Follow(path, true);
  testing_support::WriteBytes(dir / "new.rec", {1, 2, 3});
  testing_support::WriteBytes(dir / "empty.rec", {});
  testing_support::WriteBytes(dir / "dexlon.tmp", {9});
  clean.CompareWithDisk(dir.path(), {"dexlon"});
  ASSERT_EQ(clean.Faults().size(), 1u) << testing::PrintToString(clean.Faults());
  EXPECT_EQ(clean.Faults()[0], "stray: new.rec holds 3 bytes that no reported write put there");
}

TEST(SessionText, ReadsBackAsTheSameSteps) {
  GeneratorSettings settings;
  settings.targetNames = {"odd.bin"};
  settings.recoveryNames = {"rec.bin"};
  settings.fileSelector = true;
  settings.customization = true;
  for (uint64_t seed : {1u, 2u, 77u}) {
    Session s = GenerateSession(seed, settings, seed == 2);
    auto back = ParseSession(SessionText(s));
    ASSERT_TRUE(back) << SessionText(s);
    EXPECT_EQ(*back, s) << "seed " << seed;
  }
  Action tamper;
  tamper.kind = Action::Kind::Tamper;
  Session odd = {Action{Action::Kind::Key, {0x00, 0xB1}}, tamper};
  odd.push_back(Action{Action::Kind::Key, platform::KeyPressForChar('"')});
  odd.push_back(Action{Action::Kind::Key, platform::KeyPressForChar('\\')});
  EXPECT_EQ(SessionText(odd), R"(x:00B1 tamper "\"\\")");
  EXPECT_EQ(*ParseSession(SessionText(odd)), odd);
  EXPECT_FALSE(ParseSession("F3 nokey"));
  EXPECT_FALSE(ParseSession("\"open"));
}

TEST(SessionGenerator, ASeedAlwaysGivesTheSameSessionAndSeedsDiffer) {
  SessionSpec a = SpecFromSeed(5, 30), b = SpecFromSeed(5, 30), c = SpecFromSeed(6, 30);
  EXPECT_EQ(a.session, b.session);
  EXPECT_EQ(a.args, b.args);
  EXPECT_EQ(a.limitFileSizes, b.limitFileSizes);
  EXPECT_NE(a.session, c.session);
}

// A target changed behind the program's back is what a lost or corrupted
// write looks like to the oracle: the session fails with a mismatch, and
// shrinking finds the one step that did it.
TEST(RandomSessionRun, ATamperedTargetFailsAndShrinksToTheTamperingStep) {
  SessionSpec spec = SpecFromSeed(11, 8);
  spec.args = {"odd.bin"};
  spec.limitFileSizes = false;
  Action tamper;
  tamper.kind = Action::Kind::Tamper;
  spec.session.insert(spec.session.begin() + static_cast<std::ptrdiff_t>(spec.session.size() / 2),
                      tamper);
  Verdict v = RunSession(spec, true);
  ASSERT_FALSE(v.passed());
  EXPECT_EQ(FaultKind(v.fault), "mismatch") << v.fault;
  EXPECT_NE(v.fault.find("odd.bin"), std::string::npos) << v.fault;
  ShrinkResult shrunk = Shrink(spec, v.fault, 60);
  EXPECT_LE(shrunk.prefix, spec.session.size());
  EXPECT_EQ(SessionText(shrunk.minimal), "tamper") << FailureReport(spec, v, shrunk);
}

TEST(RandomSessionRun, ASessionWithoutFaultsPasses) {
  SessionSpec spec = SpecFromSeed(3, 10);
  Verdict v = RunSession(spec, false);
  EXPECT_TRUE(v.passed()) << v.fault;
  EXPECT_GT(v.keysTaken, 0u);
}

}  // namespace
}  // namespace chaos
