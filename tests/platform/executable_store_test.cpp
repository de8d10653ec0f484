// The executable as a store of settings: which files it refuses and with
// which DOS codes, what a save keeps of the file (mode, owner, the bytes
// around the record), a file replaced behind the store's back, and section
// headers whose sizes point past the end of the file.
#include "platform/executable_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/dos_errors.h"
#include "platform/elf_sections.h"
#include "tests/support/fixtures.h"

namespace {

namespace fs = std::filesystem;
namespace dos = platform::dos;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// The record's 20 bytes run from 485 up to 505, which is also the end of the section: a start one
// byte later has to be refused.
constexpr uint64_t RecordInSection = 485;
// One length byte and 38 characters of text, directly in front of the record: section offsets 446
// to 484.
constexpr uint64_t GuardBytes = 39;

platform::RecordPlace Place() {
  platform::RecordPlace place;
  place.section = ".dexlon_config";
  place.offset = RecordInSection;
  // 0x26 is 38, the length of the text. It is a string of its own because a hex escape takes in
  // all hex digits that follow, and would swallow the D of "Do".
  place.guard = std::string(1, '\x26') + "Do NOT change the following data area!";
  place.size = 20;
  return place;
}

uint64_t SectionOffset(const std::string& path) {
  platform::ElfSection section;
  EXPECT_TRUE(platform::FindElfSection(path, ".dexlon_config", section)) << path;
  return section.fileOffset;
}

// Gives each test its own copy of the program named by DEXLON_TEST_BIN, so saves change the copy
// and not the program itself. The fixture has the same name as the platform type, which is why the
// member below needs its namespace.
class ExecutableStore : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* bin = std::getenv("DEXLON_TEST_BIN");
    // A failure here leaves SetUp at once, and the framework then skips the test's body.
    ASSERT_TRUE(bin) << "DEXLON_TEST_BIN is not set";
    copy = dir / "dexlon";
    fs::copy_file(bin, copy);
    // The section's place in the file plus the record's place in the section gives an absolute
    // offset into the copy.
    record = SectionOffset(copy) + RecordInSection;
  }
  // Also runs after tests that did not open the store or have closed it already, so closing must
  // accept such a store.
  void TearDown() override { platform::CloseExecutableStore(store); }

  TempDir dir;
  std::string copy;
  uint64_t record = 0;
  platform::ExecutableStore store;
};

TEST_F(ExecutableStore, RefusesWhatCannotBeACopyOfTheProgram) {
  alarm(20);  // a FIFO must never be waited for
  testing_support::WritePatternFile(dir / "plain", 70000);
  fs::create_directory(dir / "directory");
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  // A real executable, but one expected to have no .dexlon_config section.
  fs::copy_file("/bin/true", dir / "foreign");
  fs::copy_file(copy, dir / "guard");
  {
    std::vector<uint8_t> bytes = ReadBytes(dir / "guard");
    // 37 instead of 38: section and record stay as they were, and one wrong marker byte must be
    // enough for a refusal.
    bytes[record - GuardBytes] = 37;  // the marker's length byte
    WriteBytes(dir / "guard", bytes);
  }
  fs::copy_file(copy, dir / "readonly");
  fs::permissions(dir / "readonly", fs::perms(0444));
  fs::create_symlink(dir / "missing", dir / "dangling");

  platform::RecordPlace beyond = Place();
  // 486 + 20 = 506, one byte more than the section holds.
  beyond.offset = RecordInSection + 1;  // the record would run past the section
  // A missing last component is FileNotFound, also behind a dangling link, while a missing
  // directory is PathNotFound. What exists but is no writable regular file is AccessDenied.
  // InvalidFormat is left for files whose contents do not fit the place.
  struct Case {
    std::string name;
    platform::RecordPlace place;
    uint16_t code;
  } cases[] = {
      {copy, Place(), dos::Ok},
      {dir / "missing", Place(), dos::FileNotFound},
      {dir / "nowhere/dexlon", Place(), dos::PathNotFound},
      {dir / "dangling", Place(), dos::FileNotFound},
      {dir / "directory", Place(), dos::AccessDenied},
      {dir / "fifo", Place(), dos::AccessDenied},
      {"/dev/null", Place(), dos::AccessDenied},
      {dir / "readonly", Place(), dos::AccessDenied},
      {dir / "plain", Place(), dos::InvalidFormat},
      {dir / "foreign", Place(), dos::InvalidFormat},
      {dir / "guard", Place(), dos::InvalidFormat},
      {copy, beyond, dos::InvalidFormat},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::OpenExecutableStore(c.name, c.place, store), c.code) << c.name;
    // A descriptor is held exactly when the open succeeded; a refusal must leave none behind,
    // since the same store serves the next case.
    EXPECT_EQ(store.fd >= 0, c.code == dos::Ok) << c.name;
    platform::CloseExecutableStore(store);
  }
  alarm(0);
}

TEST_F(ExecutableStore, ReadsAndSavesOnlyTheRecord) {
  fs::permissions(copy, fs::perms(04755));  // set-user bit, owner unchanged
  const std::vector<uint8_t> before = ReadBytes(copy);
  struct stat old;
  ASSERT_EQ(stat(copy.c_str(), &old), 0);
  ASSERT_EQ(platform::OpenExecutableStore(copy, Place(), store), dos::Ok);
  std::vector<uint8_t> bytes;
  ASSERT_EQ(platform::ReadExecutableRecord(store, bytes), dos::Ok);
  EXPECT_EQ(bytes, std::vector<uint8_t>(before.begin() + static_cast<long>(record),
                                        before.begin() + static_cast<long>(record + 20)));

  std::vector<uint8_t> changed(20);
  for (int i = 0; i < 20; ++i) changed[i] = static_cast<uint8_t>(0xE0 + i);
  ASSERT_EQ(platform::SaveExecutableRecord(store, changed), dos::Ok);
  std::vector<uint8_t> after = ReadBytes(copy);
  ASSERT_EQ(after.size(), before.size());
  // Built from the old bytes with only the 20 of the record replaced, so a change anywhere else in
  // the file makes the comparison fail.
  std::vector<uint8_t> expected = before;
  std::copy(changed.begin(), changed.end(), expected.begin() + static_cast<long>(record));
  EXPECT_TRUE(after == expected) << "bytes outside the record changed";

  struct stat now;
  ASSERT_EQ(stat(copy.c_str(), &now), 0);
  // The mask drops the file type and keeps the permissions with the set-user, set-group and sticky
  // bits.
  EXPECT_EQ(now.st_mode & 07777, 04755u);
  EXPECT_EQ(now.st_uid, old.st_uid);
  EXPECT_EQ(now.st_gid, old.st_gid);
  EXPECT_NE(now.st_ino, old.st_ino) << "a new file renamed over the old one";
  // The store reads what it wrote.
  ASSERT_EQ(platform::ReadExecutableRecord(store, bytes), dos::Ok);
  EXPECT_EQ(bytes, changed);
}

TEST_F(ExecutableStore, ASaveKeepsAnotherOwnerWhereThatIsPermitted) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  ASSERT_EQ(chown(copy.c_str(), 65534, 65534), 0);
  // Set after the chown, because on Linux changing the owner of an executable file clears its
  // set-user and set-group bits. A save that restores the owner must likewise set the mode last.
  fs::permissions(copy, fs::perms(06755));
  ASSERT_EQ(platform::OpenExecutableStore(copy, Place(), store), dos::Ok);
  ASSERT_EQ(platform::SaveExecutableRecord(store, std::vector<uint8_t>(20, 1)), dos::Ok);
  struct stat now;
  ASSERT_EQ(stat(copy.c_str(), &now), 0);
  EXPECT_EQ(now.st_uid, 65534u);
  EXPECT_EQ(now.st_gid, 65534u);
  EXPECT_EQ(now.st_mode & 07777, 06755u);
}

TEST_F(ExecutableStore, SetUserBitsGoWhenTheOwnerCannotBeKept) {
  if (geteuid() != 0) GTEST_SKIP() << "needs a file of another user: run as root";
  // Root's set-user file that anybody may write, in a directory anybody may
  // write: saved by nobody, it must not stay set-user with nobody's rights.
  fs::permissions(dir.path(), fs::perms(0777));
  // Writable by anybody, so the child may open it for writing. The save's rename needs write
  // permission on the directory, which the line above grants.
  fs::permissions(copy, fs::perms(06777));
  const std::string path = copy;
  testing_support::RunInChild(
      [path] {
        // The child opens a store of its own; the fixture's store stays unopened in the parent.
        platform::ExecutableStore own;
        ASSERT_EQ(platform::OpenExecutableStore(path, Place(), own), dos::Ok);
        EXPECT_EQ(platform::SaveExecutableRecord(own, std::vector<uint8_t>(20, 1)), dos::Ok);
        platform::CloseExecutableStore(own);
      },
      true);
  struct stat now;
  ASSERT_EQ(stat(copy.c_str(), &now), 0);
  // The saved file is a new one and belongs to the user who saved it.
  EXPECT_EQ(now.st_uid, 65534u);
  // 06777 becomes 0777: both special bits go, the ordinary permissions stay.
  EXPECT_EQ(now.st_mode & 07777, 0777u);
}

TEST_F(ExecutableStore, AFileReplacedSinceItWasOpenedIsCheckedAgain) {
  ASSERT_EQ(platform::OpenExecutableStore(copy, Place(), store), dos::Ok);
  // Another program puts a plain file of the same size in its place.
  const std::vector<uint8_t> size = ReadBytes(copy);
  // The store's descriptor still refers to the removed file, which would pass every check. Only a
  // new look at the name reveals the replacement.
  fs::remove(copy);
  testing_support::WritePatternFile(copy, size.size());
  const std::vector<uint8_t> plain = ReadBytes(copy);
  // The replacement has the right size but no section, so the save is refused with the code an
  // open would give.
  EXPECT_EQ(platform::SaveExecutableRecord(store, std::vector<uint8_t>(20, 1)), dos::InvalidFormat);
  EXPECT_EQ(ReadBytes(copy), plain);
  // A refused save must not leave its temporary file in the directory either.
  for (const auto& entry : fs::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename().string().find(".dexlon-save-"), std::string::npos);
}

TEST_F(ExecutableStore, TemporaryNamesStayWithinANameComponent) {
  EXPECT_EQ(platform::SaveTemporaryPattern("/a/b/prog"), "/a/b/prog.dexlon-save-XXXXXX");
  EXPECT_EQ(platform::SaveTemporaryPattern("/prog"), "/prog.dexlon-save-XXXXXX");
  // The suffix has 19 characters, so 250 + 19 = 269 would exceed the 255 allowed for one
  // component. The name has to be cut to 236 or fewer.
  std::string longName = "/d/" + std::string(250, 'n');
  std::string pattern = platform::SaveTemporaryPattern(longName);
  // rfind with position 0 tests for a prefix: the directory and the beginning of the name are
  // kept, and the cut falls further back.
  EXPECT_EQ(pattern.rfind("/d/nnn", 0), 0u);
  EXPECT_LE(pattern.size() - pattern.rfind('/') - 1, 255u) << "the last component fits NAME_MAX";
}

// Writes a 64-bit little-endian field into the file.
void Patch(const std::string& path, uint64_t at, uint64_t value, int width) {
  // The file is read whole, changed and written back at the same size. at + width must lie within
  // it, as nothing here checks that.
  std::vector<uint8_t> bytes = ReadBytes(path);
  for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
  WriteBytes(path, bytes);
}

TEST_F(ExecutableStore, SectionHeadersThatPointPastTheFileFindNothing) {
  platform::ElfSection section;
  // e_shentsize and e_shnum at their largest: four gigabytes of headers.
  std::string many = dir / "many";
  fs::copy_file(copy, many);
  // Offsets 58 and 60 of a 64-bit ELF header hold the size and the number of section headers:
  // 65535 * 65535 is 4,294,836,225 bytes.
  Patch(many, 58, 0xFFFF, 2);
  Patch(many, 60, 0xFFFF, 2);
  EXPECT_FALSE(platform::FindElfSection(many, ".dexlon_config", section));
  // The section-name table's size far beyond the file.
  std::string names = dir / "names";
  fs::copy_file(copy, names);
  std::vector<uint8_t> bytes = ReadBytes(names);
  // Bytes 62 and 63 hold the index of the section that stores the section names, low byte first.
  uint64_t shoff = 0, strndx = bytes[62] | (bytes[63] << 8);
  // The offset of the section headers is the 8-byte field at 40. Going from its last byte to its
  // first puts the highest byte in first.
  for (int i = 7; i >= 0; --i) shoff = (shoff << 8) | bytes[40 + i];
  // Each header takes 64 bytes and has its section's size at 32, so this claims one tebibyte for
  // the name table.
  Patch(names, shoff + strndx * 64 + 32, 1ull << 40, 8);
  EXPECT_FALSE(platform::FindElfSection(names, ".dexlon_config", section));
  // The unchanged copy still has it.
  EXPECT_TRUE(platform::FindElfSection(copy, ".dexlon_config", section));
}

}  // namespace
