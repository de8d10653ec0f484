/*
 * Opens, creates, appends to, locks and identifies files through POSIX descriptors, turning errno
 * into a WriteFault, a DOS code or a plain false or empty result. The functions that hand out a
 * handle set it to NoFile first, so a failed open leaves nothing to close; after a success the
 * caller owns the descriptor. Checks on what was opened are made on the descriptor, not on the
 * name, which could mean another file by then. Appending needs a handle from CreateNewFile,
 * OpenForAppend or OpenJournalFile without readOnly. Nothing is remembered between calls.
 */
#include "platform/state_files.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <climits>
#include <cstdio>

#include "platform/dos_errors.h"
#include "platform/posix_io.h"
#include "platform/system.h"

namespace platform {

bool SignatureOfHandle(FileHandle handle, FileSignature& signature) {
  struct stat status;
  if (handle < 0 || fstat(handle, &status) != 0) return false;
  // fstat gives no useful st_size for a block device, so the size is asked for separately. It
  // takes part in comparing signatures: a file that has grown since no longer compares equal.
  off_t size = OpenFileSize(handle);
  if (size < 0) return false;
  signature.device = static_cast<uint64_t>(status.st_dev);
  signature.inode = static_cast<uint64_t>(status.st_ino);
  signature.size = size;
  signature.bornNs = 0;
  const FileIdentity identity = IdentityOfHandle(handle);
  signature.deviceNumber = identity.blockDevice ? identity.deviceNumber : 0;
  signature.backingDevice = identity.backingKnown ? identity.backingDevice : 0;
  signature.backingInode = identity.backingKnown ? identity.backingInode : 0;
  // AT_EMPTY_PATH makes statx describe the descriptor itself. The mask has to be checked as well,
  // because statx also succeeds on a file system without birth times; either way bornNs stays 0
  // and the signature still counts as told.
  struct statx extended {};
  if (statx(handle, "", AT_EMPTY_PATH, STATX_BTIME, &extended) == 0 &&
      (extended.stx_mask & STATX_BTIME))
    signature.bornNs =
        static_cast<int64_t>(extended.stx_btime.tv_sec) * 1000000000 + extended.stx_btime.tv_nsec;
  return true;
}

std::string PathOfHandle(FileHandle handle, bool* tooLong) {
  if (tooLong) *tooLong = false;
  if (handle < 0) return {};
  std::string link = "/proc/self/fd/" + std::to_string(handle);
  std::string buffer(PATH_MAX, '\0');
  ssize_t n = readlink(link.c_str(), buffer.data(), buffer.size());
  // readlink cuts a long name silently and adds no terminator, so a completely filled buffer is
  // taken as cut, even if the name happened to fit exactly.
  const bool cut = n > 0 && static_cast<size_t>(n) >= buffer.size();
  if (tooLong) *tooLong = cut || (n < 0 && errno == ENAMETOOLONG);
  if (n <= 0 || cut) return {};
  buffer.resize(static_cast<size_t>(n));
  return buffer;
}

std::string HomeDirectory() {
  std::optional<std::string> home = GetEnvironment("HOME");
  if (home && !home->empty()) return *home;
  struct passwd entry {};
  struct passwd* found = nullptr;
  std::string buffer(16384, '\0');
  // getpwuid_r returns 0 with a null result when the user has no entry, so both are tested. pw_dir
  // points into the local buffer; returning it as a string copies it in time.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir)
    return found->pw_dir;
  return {};
}

WriteFault MakeDirectoryPath(const std::string& path) {
  if (path.empty()) return WriteFault::PathNotFound;
  // Each parent in turn, from the top; existing ones are left as they are.
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    // The search starts at index 1 to pass over a leading slash: "/a/b" makes "/a", then "/a/b" in
    // the round where no further slash is found.
    std::string part = path.substr(0, slash);
    if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
      return WriteFaultFromErrno(errno);
    if (slash == std::string::npos) break;
  }
  // EEXIST also comes back when a plain file has the name, so only this look shows that the path
  // ended as a directory.
  struct stat status;
  if (stat(path.c_str(), &status) != 0) return WriteFaultFromErrno(errno);
  if (!S_ISDIR(status.st_mode)) return WriteFault::PathNotFound;
  return WriteFault::None;
}

WriteFault CreateNewFile(const std::string& path, FileHandle& handle, bool& exists) {
  handle = NoFile;
  exists = false;
  IgnoreWriteKillingSignals();
  // O_EXCL makes the test for an existing name and the creation one step, so two processes cannot
  // both create it. A symbolic link there counts as existing, even one that leads nowhere.
  int fd =
      open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    exists = errno == EEXIST;
    return WriteFaultFromErrno(errno);
  }
  handle = fd;
  return WriteFault::None;
}

namespace {

// An existing regular file opened to append (and, with O_RDWR, read), never
// waiting on a FIFO or a device on the way to finding it is none.
WriteFault OpenRegularToAppend(const std::string& path, int access, FileHandle& handle) {
  handle = NoFile;
  IgnoreWriteKillingSignals();
  int fd = open(path.c_str(), access | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return WriteFaultFromErrno(errno);
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return WriteFault::PathNotFound;
  }
  ClearNonBlocking(fd);
  handle = fd;
  return WriteFault::None;
}

}  // namespace

WriteFault OpenForAppend(const std::string& path, FileHandle& handle) {
  return OpenRegularToAppend(path, O_WRONLY, handle);
}

WriteFault AppendDurably(FileHandle handle, const std::string& text) {
  struct stat status;
  if (handle < 0 || fstat(handle, &status) != 0) return WriteFault::DeviceError;
  size_t written = 0;
  int error = WriteFully(handle, text.data(), text.size(), -1, written);
  // EINVAL means the descriptor's kind of file cannot be synced at all; that does not count as a
  // failed append.
  if (error == 0 && fdatasync(handle) != 0 && errno != EINVAL) error = errno;
  if (error == 0) return WriteFault::None;
  // Half a record would make the whole file unreadable for taking back; it
  // is cut off only while it is the file's end, so a record another
  // process appended since is never cut with it.
  struct stat now;
  // With 1000 bytes before and 40 of 100 written, the file is cut back to 1000 only if it now has
  // 1040. A failed flush after a complete write is cut back too. The first error is the one
  // returned, whatever happens here.
  if (fstat(handle, &now) == 0 && now.st_size == status.st_size + static_cast<off_t>(written) &&
      ftruncate(handle, status.st_size) == 0)
    fdatasync(handle);
  return WriteFaultFromErrno(error);
}

void SyncDirectory(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

WriteFault OpenJournalFile(const std::string& path, bool readOnly, FileHandle& handle) {
  handle = NoFile;
  int error = 0;
  if (readOnly) {
    int fd = OpenRegularFileForReading(path, error);
    // ENXIO becomes the same fault that OpenRegularToAppend gives for something that is no regular
    // file, so both modes answer alike.
    if (fd < 0) return error == ENXIO ? WriteFault::PathNotFound : WriteFaultFromErrno(error);
    handle = fd;
    return WriteFault::None;
  }
  return OpenRegularToAppend(path, O_RDWR, handle);
}

std::string UntrustedJournalReason(FileHandle handle, const std::string& path) {
  struct stat file;
  if (handle < 0 || fstat(handle, &file) != 0) return "it cannot be looked at";
  if (file.st_uid != geteuid()) return "it belongs to another user";
  if (file.st_mode & (S_IWGRP | S_IWOTH)) return "others may write into it";
  const size_t slash = path.rfind('/');
  // For "/x" the slash is at 0 and the cut would leave an empty name, hence the root case. A path
  // without a slash is refused below, before this value is used.
  const std::string directory = slash == 0 ? "/" : path.substr(0, slash);
  struct stat parent;
  if (slash == std::string::npos || stat(directory.c_str(), &parent) != 0)
    return "its directory cannot be looked at";
  // In a sticky directory, users cannot rename or remove files of others unless they own the
  // directory or are privileged. Mode 1777 therefore passes, while 0777 and 0775 are refused.
  if ((parent.st_mode & (S_IWGRP | S_IWOTH)) && !(parent.st_mode & S_ISVTX))
    return "it lies in a directory others may change (writable by them, without the sticky bit)";
  return {};
}

bool LockJournal(FileHandle handle, bool exclusive, void (*waiting)()) {
  const int kind = exclusive ? LOCK_EX : LOCK_SH;
  // The first try does not block, so the callback runs only when another holder is really in the
  // way. No function here unlocks: the lock lasts until the last descriptor of this open is
  // closed.
  if (flock(handle, kind | LOCK_NB) == 0) return true;
  if (errno != EWOULDBLOCK) return false;
  if (waiting) waiting();
  while (flock(handle, kind) != 0)
    if (errno != EINTR) return false;
  return true;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  int error = 0;
  int fd = OpenSectorFile(path, O_RDONLY, error);
  if (fd < 0) return false;
  char buffer[65536];
  for (;;) {
    size_t got = 0;
    error = ReadFully(fd, buffer, sizeof buffer, -1, got);
    bytes.append(buffer, got);
    // A short read marks the end. A file of exactly 65536 bytes takes a second round that gets 0.
    // After an error, the bytes read so far stay in the result although false is returned.
    if (error != 0 || got < sizeof buffer) break;
  }
  close(fd);
  return error == 0;
}

uint16_t OpenSectorTarget(const std::string& path, bool readOnly, FileHandle& handle) {
  handle = NoFile;
  int error = 0;
  int fd = OpenSectorFile(path, readOnly ? O_RDONLY : O_RDWR, error);
  if (fd < 0) return error == ENXIO ? dos::FileNotFound : DosCodeFromErrno(error, !readOnly);
  handle = fd;
  return dos::Ok;
}

// A directory that cannot be opened gives the same empty list as one without files. The order is
// whatever readdir delivers, so callers must sort if order matters.
std::vector<DirectoryFile> ListDirectoryFiles(const std::string& path) {
  std::vector<DirectoryFile> files;
  DIR* dir = opendir(path.c_str());
  if (!dir) return files;
  while (struct dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    struct stat status;
    // An entry removed since readdir saw it is skipped. Links are not followed, so a link to a
    // regular file is left out too.
    if (fstatat(dirfd(dir), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(status.st_mode)) continue;
    files.push_back(
        {name, static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec});
  }
  closedir(dir);
  return files;
}

int64_t UnixTimeNow() {
  return static_cast<int64_t>(time(nullptr));
}

int ProcessId() {
  return static_cast<int>(getpid());
}

namespace {

std::string TimeText(int64_t unixSeconds, bool local, const char* format) {
  time_t t = static_cast<time_t>(unixSeconds);
  struct tm parts {};
  // A time whose year does not fit struct tm comes back as the bare number of seconds.
  if (!(local ? localtime_r(&t, &parts) : gmtime_r(&t, &parts))) return std::to_string(unixSeconds);
  char text[32];
  strftime(text, sizeof text, format, &parts);
  return text;
}

}  // namespace

std::string LocalTimeText(int64_t unixSeconds) {
  return TimeText(unixSeconds, true, "%Y-%m-%d %H:%M:%S");
}

std::string UtcStampText(int64_t unixSeconds) {
  return TimeText(unixSeconds, false, "%Y%m%dT%H%M%SZ");
}

// Only puts the directory in front: "." and ".." parts and links stay as they are. An empty name,
// or any name when the current directory cannot be had, comes back unchanged, so the result may
// still be relative.
std::string AbsoluteName(const std::string& name) {
  if (name.empty() || name[0] == '/') return name;
  std::string directory;
  if (DosGetCurrentDirectory(directory) != dos::Ok) return name;
  return directory + (directory.back() == '/' ? "" : "/") + name;
}

}  // namespace platform
