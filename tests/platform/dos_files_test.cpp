/*
 * Runs the DOS-style file calls against real files and devices: each gives back a DOS result code,
 * with the handle, count or size returned through a reference. Most tests build a temporary
 * directory, make their calls and then look at the result by other means, such as the standard
 * library, so that what reached the disk is not judged by the calls being tested. Tests that write
 * close the handle before they look at the file by name. The last test changes the working
 * directory of the whole process and has to put it back.
 */
#include "platform/dos_files.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/dos_errors.h"
#include "tests/support/fixtures.h"

namespace {

using platform::AccessMode;
using platform::FileHandle;
using platform::NoFile;
namespace dos = platform::dos;
using testing_support::TempDir;

// Opening must never wait for a FIFO's other end; a hang fails the test
// through the alarm instead of stalling the suite.
struct HangGuard {
  // SIGALRM ends the process by default, so ten seconds is the limit for everything done while the
  // guard lives. A process has a single alarm: a second guard inside the first would replace its
  // time.
  HangGuard() { alarm(10); }
  // Cancels the pending alarm; left running, it would kill whichever test came next.
  ~HangGuard() { alarm(0); }
};

// Reads from the current position and cuts the string to the bytes that came. The result code is
// dropped on purpose, because callers ask for more than there is: 10 bytes wanted from a file
// holding "UP" give a string of two, along with a short-read code.
std::string ReadAllOf(FileHandle handle, uint32_t count) {
  std::string bytes(count, '\0');
  uint32_t got = 0;
  platform::DosRead(handle, bytes.data(), count, got);
  bytes.resize(got);
  return bytes;
}

// A patterned file of `size` bytes, opened for reading and writing.
FileHandle OpenPatternFile(const std::string& path, uint64_t size) {
  testing_support::WritePatternFile(path, size);
  FileHandle handle = NoFile;
  // An ASSERT can't be used in a function that returns a value, so a failed open only records the
  // failure here and callers check the handle against NoFile before going on.
  EXPECT_EQ(platform::DosOpen(path, AccessMode::ReadWrite, handle), dos::Ok) << path;
  return handle;
}

TEST(DosErrors, TableGivesDosCodesByDirection) {
  // The direction matters where an error has no DOS code of its own: EIO is 30 when reading and
  // 101 when writing. EDOM has nothing to do with files and stands for any such unlisted error,
  // which falls back to the same pair.
  struct Case {
    int error;
    bool writing;
    uint16_t code;
  } cases[] = {
      {ENOENT, false, 2},  {ENOTDIR, false, 3}, {EMFILE, false, 4}, {ENFILE, true, 4},
      {EACCES, true, 5},   {EPERM, false, 5},   {EROFS, true, 5},   {EISDIR, true, 5},
      {ETXTBSY, true, 5},  {EBADF, false, 6},   {ENOMEM, false, 8}, {EXDEV, true, 17},
      {ENOSPC, true, 101}, {EFBIG, true, 101},  {EIO, true, 101},   {EPIPE, true, 101},
      {EIO, false, 30},    {EDOM, false, 30},   {EDOM, true, 101},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::DosCodeFromErrno(c.error, c.writing), c.code)
        << "errno " << c.error << (c.writing ? " writing" : " reading");
  }
}

TEST(DosFiles, OpenFailuresGiveDosCodes) {
  TempDir dir;
  testing_support::WritePatternFile(dir / "file.bin", 100);
  testing_support::WritePatternFile(dir / "locked.bin", 100);
  chmod((dir / "locked.bin").c_str(), 0444);
  std::filesystem::create_directory(dir / "sub");
  // The system reports ENOENT both for a missing file and for a missing directory on the way to
  // it, but DOS callers get different codes: FileNotFound when only the last component is absent,
  // PathNotFound when an earlier one is absent or, like file.bin in "file.bin/inner", is not a
  // directory.
  struct Case {
    std::string name;
    AccessMode mode;
    uint16_t code;
  } cases[] = {
      {"missing.bin", AccessMode::Read, dos::FileNotFound},
      {"nodir/file.bin", AccessMode::Read, dos::PathNotFound},
      {"nodir/deeper/file.bin", AccessMode::ReadWrite, dos::PathNotFound},
      {"file.bin/inner", AccessMode::Read, dos::PathNotFound},
      // No write permission is read-only for root too.
      {"locked.bin", AccessMode::ReadWrite, dos::AccessDenied},
      {"locked.bin", AccessMode::Write, dos::AccessDenied},
      {"locked.bin", AccessMode::Read, dos::Ok},
      {"sub", AccessMode::Read, dos::AccessDenied},
      {"file.bin", AccessMode::ReadWrite, dos::Ok},
  };
  for (const Case& c : cases) {
    // Starts as an arbitrary number that looks like a handle, so the NoFile check below holds only
    // if a failed open overwrites it.
    FileHandle handle = 12345;
    EXPECT_EQ(platform::DosOpen(dir / c.name, c.mode, handle), c.code) << c.name;
    if (c.code == dos::Ok) {
      EXPECT_GE(handle, 0) << c.name;
      EXPECT_EQ(platform::DosClose(handle), dos::Ok);
    } else {
      EXPECT_EQ(handle, NoFile) << c.name;
    }
  }
}

// 1000 bytes read in blocks of 512: the first block is full, the second has 1000 - 512 = 488 bytes
// and gives ShortRead, and a third at the end of the file gives ShortRead again with a count of 0.
// The end of the file is thus told by the count, not by a code of its own.
TEST(DosFiles, ShortReadGives100WithTheBytesThatExist) {
  TempDir dir;
  testing_support::WritePatternFile(dir / "odd.bin", 1000);
  FileHandle handle;
  ASSERT_EQ(platform::DosOpen(dir / "odd.bin", AccessMode::ReadWrite, handle), dos::Ok);
  std::vector<uint8_t> buffer(512, 0xEE);
  uint32_t got = 0;
  ASSERT_EQ(platform::DosRead(handle, buffer.data(), 512, got), dos::Ok);
  EXPECT_EQ(got, 512u);
  ASSERT_EQ(platform::DosSeek(handle, 512), dos::Ok);
  // The first read filled all 512 bytes, so the marker is laid down again; without it the check of
  // buffer[488] would see bytes left from that read.
  std::fill(buffer.begin(), buffer.end(), 0xEE);
  EXPECT_EQ(platform::DosRead(handle, buffer.data(), 512, got), dos::ShortRead);
  EXPECT_EQ(got, 488u);
  for (uint32_t i = 0; i < got; ++i) ASSERT_EQ(buffer[i], testing_support::PatternByte(512 + i));
  EXPECT_EQ(buffer[488], 0xEE);  // nothing is written past what came
  EXPECT_EQ(platform::DosRead(handle, buffer.data(), 512, got), dos::ShortRead);
  EXPECT_EQ(got, 0u);
  int64_t size = 0;
  EXPECT_EQ(platform::DosFileSize(handle, size), dos::Ok);
  EXPECT_EQ(size, 1000);
  EXPECT_EQ(platform::DosSeekEnd(handle, size), dos::Ok);
  EXPECT_EQ(size, 1000);
  EXPECT_EQ(platform::DosClose(handle), dos::Ok);
}

TEST(DosFiles, NegativeSeekAndBadHandlesAreRefused) {
  TempDir dir;
  FileHandle handle = OpenPatternFile(dir / "f.bin", 1024);
  ASSERT_NE(handle, NoFile);
  ASSERT_EQ(platform::DosSeek(handle, 512), dos::Ok);
  EXPECT_EQ(platform::DosSeek(handle, -512), dos::NegativeSeek);
  // The refused seek left the position where it was.
  EXPECT_EQ(ReadAllOf(handle, 1)[0], static_cast<char>(testing_support::PatternByte(512)));
  EXPECT_EQ(platform::DosClose(handle), dos::Ok);

  // The buffer and the count of one byte are valid, so the handle is the one thing wrong in the
  // calls below.
  uint8_t byte = 0;
  uint32_t count = 0;
  int64_t size = 0;
  EXPECT_EQ(platform::DosRead(NoFile, &byte, 1, count), dos::InvalidHandle);
  EXPECT_EQ(platform::DosWrite(NoFile, &byte, 1, count), dos::InvalidHandle);
  EXPECT_EQ(platform::DosSeek(NoFile, 0), dos::InvalidHandle);
  EXPECT_EQ(platform::DosFileSize(NoFile, size), dos::InvalidHandle);
  EXPECT_EQ(platform::DosClose(NoFile), dos::InvalidHandle);
}

TEST(DosFiles, WriteToAFullDeviceGives101) {
  FileHandle handle;
  // On Linux this device opens normally, but writing to it fails with ENOSPC, which the error
  // table turns into 101. The failure therefore appears at the write, while open and close still
  // succeed.
  ASSERT_EQ(platform::DosOpen("/dev/full", AccessMode::Write, handle), dos::Ok);
  std::vector<uint8_t> sector(512, 0xA5);
  // Not zero to begin with, so the count of 0 checked below must have been set by the failing
  // call.
  uint32_t written = 99;
  EXPECT_EQ(platform::DosWrite(handle, sector.data(), 512, written), dos::DiskWriteError);
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(platform::DosClose(handle), dos::Ok);
}

TEST(DosFiles, WriteAndFlushReachTheFile) {
  TempDir dir;
  FileHandle handle = OpenPatternFile(dir / "f.bin", 1024);
  ASSERT_NE(handle, NoFile);
  std::vector<uint8_t> sector(512);
  // The values fall from 255 to 0 and the cast then wraps: i = 255 gives 0, i = 256 gives -1,
  // stored as 255, so the run repeats once within the sector.
  for (int i = 0; i < 512; ++i) sector[i] = static_cast<uint8_t>(255 - i);
  uint32_t written = 0;
  ASSERT_EQ(platform::DosSeek(handle, 512), dos::Ok);
  EXPECT_EQ(platform::DosWrite(handle, sector.data(), 512, written), dos::Ok);
  EXPECT_EQ(written, 512u);
  EXPECT_EQ(platform::DosFlush(handle), dos::Ok);
  EXPECT_EQ(platform::DosClose(handle), dos::Ok);
  // Only the second half was written. A size still at 1024 shows that the write went over existing
  // bytes instead of being appended, and that opening for ReadWrite did not truncate.
  std::vector<uint8_t> bytes = testing_support::ReadBytes(dir / "f.bin");
  ASSERT_EQ(bytes.size(), 1024u);
  EXPECT_EQ(bytes[0], testing_support::PatternByte(0));
  EXPECT_TRUE(std::equal(sector.begin(), sector.end(), bytes.begin() + 512));
}

TEST(DosFiles, UpperCasedNamesFindTheirFilesComponentByComponent) {
  TempDir dir;
  std::filesystem::create_directories(dir / "Data/sub");
  // This needs a file system that tells upper from lower case, since File.txt and FILE.TXT must be
  // two files. Their contents differ so that a read shows which of them was opened.
  testing_support::WriteBytes(dir / "Data/sub/File.txt", {'l', 'o', 'w'});
  testing_support::WriteBytes(dir / "Data/sub/FILE.TXT", {'U', 'P'});
  testing_support::WriteBytes(dir / "Data/sub/notes.Txt", {'n'});
  FileHandle handle;
  // The exact name wins over its case-folded twins.
  ASSERT_EQ(platform::DosOpen(dir / "DATA/SUB/FILE.TXT", AccessMode::Read, handle), dos::Ok);
  EXPECT_EQ(ReadAllOf(handle, 10), "UP");
  platform::DosClose(handle);
  // The directories match only with case ignored, yet the last component is still tried exactly
  // first: the result is "low", from File.txt, and not "UP".
  ASSERT_EQ(platform::DosOpen(dir / "data/SUB/File.txt", AccessMode::Read, handle), dos::Ok);
  EXPECT_EQ(ReadAllOf(handle, 10), "low");
  platform::DosClose(handle);
  // No file has this exact spelling, so the search falls back to the one name that matches without
  // regard to case, notes.Txt.
  ASSERT_EQ(platform::DosOpenTarget(dir / "DATA/SUB/NOTES.TXT", handle), dos::Ok);
  EXPECT_EQ(ReadAllOf(handle, 10), "n");
  platform::DosClose(handle);
  EXPECT_TRUE(platform::DosFileExists(dir / "DATA/SUB/NOTES.TXT"));
  EXPECT_FALSE(platform::DosFileExists(dir / "DATA/SUB"));  // a directory is no file
  EXPECT_FALSE(platform::DosFileExists(dir / "DATA/SUB/MISSING.TXT"));

  // A new file gets the name as given, in the directory resolved.
  ASSERT_EQ(platform::DosCreate(dir / "DATA/SUB/New.Rec", handle), dos::Ok);
  platform::DosClose(handle);
  EXPECT_TRUE(std::filesystem::exists(dir / "Data/sub/New.Rec"));
  // Creating a file does not create the directories above it; a component that matches nothing in
  // any case ends in PathNotFound.
  EXPECT_EQ(platform::DosCreate(dir / "DATA/NOPE/New.Rec", handle), dos::PathNotFound);
}

TEST(DosFiles, OpenTargetRefusesWhatIsNoFileWithoutHanging) {
  TempDir dir;
  HangGuard guard;
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0666), 0);
  std::filesystem::create_directory(dir / "folder");
  testing_support::WritePatternFile(dir / "locked.bin", 512);
  chmod((dir / "locked.bin").c_str(), 0444);
  // Something that exists but is not a regular file gives InvalidFormat here, whereas
  // DosOpenRegularFile answers AccessDenied for the same kinds. A locked file is refused although
  // it could be read, so a target has to be writable too.
  struct Case {
    std::string name;
    uint16_t code;
  } cases[] = {
      {dir / "pipe", dos::InvalidFormat},   {dir / "folder", dos::InvalidFormat},
      {"/dev/null", dos::InvalidFormat},    {dir / "missing", dos::FileNotFound},
      {dir / "no/such", dos::PathNotFound}, {dir / "locked.bin", dos::AccessDenied},
  };
  for (const Case& c : cases) {
    FileHandle handle = 7;
    EXPECT_EQ(platform::DosOpenTarget(c.name, handle), c.code) << c.name;
    EXPECT_EQ(handle, NoFile) << c.name;
  }
}

TEST(DosFiles, CreateTruncatesButNeverAReadOnlyFile) {
  TempDir dir;
  testing_support::WritePatternFile(dir / "old.rec", 2048);
  testing_support::WritePatternFile(dir / "keep.rec", 2048);
  chmod((dir / "keep.rec").c_str(), 0444);
  std::filesystem::create_directory(dir / "folder");
  FileHandle handle;
  ASSERT_EQ(platform::DosCreate(dir / "OLD.REC", handle), dos::Ok);  // the existing file
  int64_t size = -1;
  // The size is checked through the handle and then under the lower-case name. The second check
  // shows that OLD.REC was resolved to old.rec and emptied it, rather than making a new file
  // beside it.
  EXPECT_EQ(platform::DosFileSize(handle, size), dos::Ok);
  EXPECT_EQ(size, 0);
  platform::DosClose(handle);
  EXPECT_EQ(std::filesystem::file_size(dir / "old.rec"), 0u);

  EXPECT_EQ(platform::DosCreate(dir / "keep.rec", handle), dos::AccessDenied);
  // The full size shows that the refusal comes before any truncation, so a failed create costs no
  // data.
  EXPECT_EQ(std::filesystem::file_size(dir / "keep.rec"), 2048u);
  EXPECT_EQ(platform::DosCreate(dir / "folder", handle), dos::AccessDenied);
}

// Files that records are written into: only an existing plain file opens,
// a new one is created without ever replacing anything.
TEST(DosFiles, RecordFilesArePlainFilesAndNewOnesReplaceNothing) {
  TempDir dir;
  HangGuard guard;
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0666), 0);
  std::filesystem::create_directory(dir / "folder");
  testing_support::WritePatternFile(dir / "old.rec", 2048);
  testing_support::WritePatternFile(dir / "locked.rec", 512);
  chmod((dir / "locked.rec").c_str(), 0444);
  // The link's target is relative and is looked up in the link's own directory, so a create that
  // followed the link would leave a file at dir / "nowhere", which is checked further down.
  ASSERT_EQ(symlink("nowhere", (dir / "dangling").c_str()), 0);
  // The kind is that of what a name leads to, so the dangling link counts as Missing although the
  // link itself exists. DosCreateNew looks at the name instead and answers FileExists for it:
  // Missing is therefore no promise that a new file can be created under that name.
  struct Case {
    std::string name;
    uint16_t open;
    platform::NameKind kind;
  } cases[] = {
      {dir / "old.rec", dos::Ok, platform::NameKind::RegularFile},
      {dir / "OLD.REC", dos::Ok, platform::NameKind::RegularFile},
      {dir / "locked.rec", dos::AccessDenied, platform::NameKind::RegularFile},
      {dir / "pipe", dos::AccessDenied, platform::NameKind::Other},
      {"/dev/null", dos::AccessDenied, platform::NameKind::Other},
      {dir / "folder", dos::AccessDenied, platform::NameKind::Directory},
      {dir / "missing", dos::FileNotFound, platform::NameKind::Missing},
      {dir / "dangling", dos::FileNotFound, platform::NameKind::Missing},
      {dir / "no/such", dos::PathNotFound, platform::NameKind::Missing},
  };
  for (const Case& c : cases) {
    FileHandle handle = NoFile;
    EXPECT_EQ(platform::DosOpenRegularFile(c.name, handle), c.open) << c.name;
    // The handle and the code must agree in both directions: a handle exactly when the result is
    // Ok.
    EXPECT_EQ(handle != NoFile, c.open == dos::Ok) << c.name;
    if (handle != NoFile) platform::DosClose(handle);
    EXPECT_EQ(platform::DosNameKind(c.name), c.kind) << c.name;
  }

  FileHandle handle = NoFile;
  EXPECT_EQ(platform::DosCreateNew(dir / "old.rec", handle), dos::FileExists);
  EXPECT_EQ(std::filesystem::file_size(dir / "old.rec"), 2048u) << "never truncated";
  EXPECT_EQ(platform::DosCreateNew(dir / "dangling", handle), dos::FileExists);
  EXPECT_FALSE(std::filesystem::exists(dir / "nowhere")) << "a link is not followed";
  EXPECT_EQ(platform::DosCreateNew(dir / "no/such", handle), dos::PathNotFound);
  ASSERT_EQ(platform::DosCreateNew(dir / "New.Rec", handle), dos::Ok);
  EXPECT_TRUE(std::filesystem::exists(dir / "New.Rec")) << "the name as given";
  uint32_t written = 0;
  EXPECT_EQ(platform::DosWrite(handle, "0123456789", 10, written), dos::Ok);
  // Ten bytes are cut to four. The negative length that follows is refused and changes nothing, so
  // the size found after closing is still 4.
  EXPECT_EQ(platform::DosTruncate(handle, 4), dos::Ok);
  EXPECT_EQ(platform::DosTruncate(handle, -1), dos::NegativeSeek);
  platform::DosClose(handle);
  EXPECT_EQ(std::filesystem::file_size(dir / "New.Rec"), 4u);
}

// One file by any of its names: itself, a symbolic link, a hard link.
TEST(DosFiles, IdentityTellsOneFileByAnyName) {
  TempDir dir;
  testing_support::WritePatternFile(dir / "a.bin", 512);
  testing_support::WritePatternFile(dir / "b.bin", 512);
  // A symbolic link stores its text and resolves it from its own directory, so the bare name is
  // enough. The hard link below is made at once from an existing file and needs the full path.
  ASSERT_EQ(symlink("a.bin", (dir / "soft").c_str()), 0);
  ASSERT_EQ(link((dir / "a.bin").c_str(), (dir / "hard").c_str()), 0);
  FileHandle handle = NoFile;
  ASSERT_EQ(platform::DosOpen(dir / "a.bin", AccessMode::Read, handle), dos::Ok);
  const platform::FileIdentity a = platform::IdentityOfHandle(handle);
  EXPECT_TRUE(platform::SameFile(a, platform::IdentityOfName(dir / "soft")));
  EXPECT_TRUE(platform::SameFile(a, platform::IdentityOfName(dir / "hard")));
  EXPECT_FALSE(platform::SameFile(a, platform::IdentityOfName(dir / "b.bin")));
  // A name with no file behind it yields an unknown identity, which matches nothing, so callers
  // need no separate check for existence before comparing.
  EXPECT_FALSE(platform::SameFile(a, platform::IdentityOfName(dir / "missing")));
  EXPECT_FALSE(platform::SameFile({}, {})) << "two unknown files are not one";
  platform::DosClose(handle);
  // Nothing has been opened since the close that could have taken over the handle's number, so no
  // file stands behind it and the identity is unknown.
  EXPECT_FALSE(platform::IdentityOfHandle(handle).known);
}

TEST(DosFiles, CurrentDirectoryIsChangedAndTold) {
  TempDir dir;
  std::filesystem::create_directory(dir / "Work");
  // Kept for the last line of the test: the working directory belongs to the process, and later
  // tests would otherwise start inside a temporary directory that is gone.
  std::string before;
  ASSERT_EQ(platform::DosGetCurrentDirectory(before), dos::Ok);
  ASSERT_EQ(platform::DosChangeDirectory(dir / "WORK"), dos::Ok);
  std::string now;
  EXPECT_EQ(platform::DosGetCurrentDirectory(now), dos::Ok);
  // The path told is the real one, with the directory's own spelling "Work" and links resolved.
  // The temporary directory may itself be reached through a link, so the expected path is made
  // canonical before comparing.
  EXPECT_EQ(std::filesystem::path(now), std::filesystem::canonical(dir / "Work"));
  EXPECT_EQ(platform::DosChangeDirectory(".."), dos::Ok);
  // A directory change never answers FileNotFound here: a missing last component gives
  // PathNotFound, and so does a plain file in its place.
  EXPECT_EQ(platform::DosChangeDirectory("missing"), dos::PathNotFound);
  testing_support::WriteBytes(dir / "plain", {1});
  EXPECT_EQ(platform::DosChangeDirectory(dir / "plain"), dos::PathNotFound);
  EXPECT_EQ(platform::DosChangeDirectory(before), dos::Ok);
}

}  // namespace
