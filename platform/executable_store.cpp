#include "platform/executable_store.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include "platform/claimed_files.h"
#include "platform/dos_errors.h"
#include "platform/dos_names.h"
#include "platform/elf_sections.h"
#include "platform/posix_io.h"

namespace platform {
namespace {

constexpr const char* TemporaryMark = ".dexlon-save-";
// Room left in a name for the mark and mkstemp's six characters.
constexpr size_t MaxBaseBytes = 200;
constexpr size_t CopyChunk = 64 * 1024;
// A copy left by a save is stale when it is older than any save takes.
constexpr time_t StaleCopySeconds = 60;

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Whether a save could replace the file: the user may write it (a file
// without any write bit counts as read-only, root included), may create and
// rename entries in its directory, and, in a sticky directory such as /tmp,
// owns the file or the directory.
bool MayReplace(const std::string& path, const struct stat& status) {
  if (!WritePermitted(path, status)) return false;
  const std::string directory = DirectoryOf(path);
  if (access(directory.c_str(), W_OK | X_OK) != 0) return false;
  struct stat dirStatus;
  if (stat(directory.c_str(), &dirStatus) != 0) return false;
  uid_t me = geteuid();
  if ((dirStatus.st_mode & S_ISVTX) && me != 0 && status.st_uid != me && dirStatus.st_uid != me)
    return false;
  return true;
}

// The record's file offset in the open file, when the file is an ELF file
// whose own section headers hold the place and the guard stands before it.
uint16_t FindRecord(int fd, const RecordPlace& place, uint64_t& recordOffset) {
  ElfSection section;
  if (!FindElfSection(fd, place.section, section)) return dos::InvalidFormat;
  if (place.offset < place.guard.size() || place.offset > section.size ||
      place.size > section.size - place.offset)
    return dos::InvalidFormat;
  const uint64_t guardAt = section.fileOffset + place.offset - place.guard.size();
  std::string guard(place.guard.size(), '\0');
  size_t got = 0;
  if (ReadFully(fd, guard.data(), guard.size(), static_cast<off_t>(guardAt), got) != 0 ||
      got != guard.size() || guard != place.guard)
    return dos::InvalidFormat;
  recordOffset = section.fileOffset + place.offset;
  return dos::Ok;
}

// Opens the file at a resolved path for reading after the checks of a store.
uint16_t OpenChecked(const std::string& path, const RecordPlace& place, int& fd,
                     uint64_t& recordOffset, struct stat& status) {
  fd = -1;
  // Decided on the name first, so that a FIFO or a device is never opened.
  if (stat(path.c_str(), &status) != 0) return DosCodeFromErrno(errno);
  if (!S_ISREG(status.st_mode) || !MayReplace(path, status)) return dos::AccessDenied;
  int error = 0;
  int opened = OpenRegularFileForReading(path, error);
  if (opened < 0) return error == ENXIO ? dos::AccessDenied : DosCodeFromErrno(error);
  uint16_t code = fstat(opened, &status) == 0 ? FindRecord(opened, place, recordOffset)
                                              : DosCodeFromErrno(errno);
  // The open target (also through a loop device over the file), the
  // journal or the recovery file is never replaced by a saved copy.
  if (code == dos::Ok && ClaimedRole(IdentityOfHandle(opened))) code = dos::AccessDenied;
  if (code != dos::Ok) {
    close(opened);
    return code;
  }
  fd = opened;
  return dos::Ok;
}

int CopyWhole(int from, int to) {
  std::unique_ptr<char[]> buffer(new char[CopyChunk]);
  off_t at = 0;
  for (;;) {
    size_t got = 0;
    int error = ReadFully(from, buffer.get(), CopyChunk, at, got);
    if (error != 0) return error;
    if (got == 0) return 0;
    size_t written = 0;
    error = WriteFully(to, buffer.get(), got, -1, written);
    if (error != 0) return error;
    at += static_cast<off_t>(got);
  }
}

// The copy gets the file's owner where the user may give it, then its mode;
// a set-user or set-group bit is kept only with the owner or group it
// belongs to, so a save never hands those rights to somebody else's file.
int KeepOwnerAndMode(int fd, const struct stat& original) {
  mode_t mode = original.st_mode & 07777;
  if (fchown(fd, original.st_uid, original.st_gid) != 0) {
    mode &= ~static_cast<mode_t>(S_ISUID);
    if (fchown(fd, static_cast<uid_t>(-1), original.st_gid) != 0)
      mode &= ~static_cast<mode_t>(S_ISGID);
  }
  return fchmod(fd, mode) == 0 ? 0 : errno;
}

// What losing an extended attribute takes from the file, in words.
std::string AttributeMeaning(const std::string& name) {
  if (name == "security.capability") return "its file capabilities (security.capability)";
  if (name.rfind("system.posix_acl", 0) == 0) return "its access control list (" + name + ")";
  return "its extended attribute " + name;
}

// Every extended attribute of `from` set on `to` (after its owner and mode,
// which would clear a file capability and rewrite an access control list).
// A copy that cannot keep one is not used: `refusal` names what it lacks.
int CopyExtendedAttributes(int from, int to, std::string& refusal) {
  ssize_t size = flistxattr(from, nullptr, 0);
  if (size < 0) return errno == ENOTSUP ? 0 : errno;
  std::string names(static_cast<size_t>(size), '\0');
  size = flistxattr(from, names.data(), names.size());
  if (size < 0) return errno;
  names.resize(static_cast<size_t>(size));
  for (size_t at = 0; at < names.size();) {
    const std::string name = names.c_str() + at;
    at += name.size() + 1;
    ssize_t length = fgetxattr(from, name.c_str(), nullptr, 0);
    if (length < 0) return errno;
    std::string value(static_cast<size_t>(length), '\0');
    length = fgetxattr(from, name.c_str(), value.data(), value.size());
    if (length < 0) return errno;
    if (fsetxattr(to, name.c_str(), value.data(), static_cast<size_t>(length), 0) != 0) {
      const int error = errno;
      refusal = "The copy would lose " + AttributeMeaning(name);
      return error == ENOTSUP ? EPERM : error;
    }
  }
  return 0;
}

// Removes what an interrupted save left beside the file: only names of
// its temporary pattern, regular files of the user's with no other link,
// copies of the program, and older than any save takes.
void RemoveStaleCopies(const std::string& path, const RecordPlace& place) {
  const std::string pattern = SaveTemporaryPattern(path);
  const std::string directory = DirectoryOf(path);
  const size_t slash = pattern.rfind('/');
  const std::string prefix = pattern.substr(slash + 1, pattern.size() - slash - 1 - 6);
  DIR* dir = opendir(directory.c_str());
  if (!dir) return;
  const time_t now = time(nullptr);
  while (struct dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    struct stat status;
    if (fstatat(dirfd(dir), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(status.st_mode) || status.st_uid != geteuid() || status.st_nlink != 1 ||
        now - status.st_mtime < StaleCopySeconds)
      continue;
    int fd = openat(dirfd(dir), name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    uint64_t offset = 0;
    struct stat opened;
    const bool copy = fstat(fd, &opened) == 0 && opened.st_ino == status.st_ino &&
                      FindRecord(fd, place, offset) == dos::Ok;
    close(fd);
    if (copy) unlinkat(dirfd(dir), name.c_str(), 0);
  }
  closedir(dir);
}

int SyncDirectory(const std::string& directory) {
  int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = fsync(fd) == 0 ? 0 : errno;
  close(fd);
  // Some file systems cannot flush a directory; the rename is then as
  // durable as they make it.
  return error == EINVAL ? 0 : error;
}

// Writes the patched copy of `from` into a new temporary file beside
// `path`; on success `temporary` names it and `out` is open on it.
int WritePatchedCopy(int from, const struct stat& original, const std::string& path,
                     uint64_t recordOffset, const std::vector<uint8_t>& record,
                     std::string& temporary, int& out, std::string& refusal) {
  temporary = SaveTemporaryPattern(path);
  out = mkostemp(temporary.data(), O_CLOEXEC);
  if (out < 0) return errno;
  size_t written = 0;
  int error = CopyWhole(from, out);
  if (error == 0)
    error =
        WriteFully(out, record.data(), record.size(), static_cast<off_t>(recordOffset), written);
  if (error == 0) error = KeepOwnerAndMode(out, original);
  if (error == 0) error = CopyExtendedAttributes(from, out, refusal);
  if (error == 0 && fsync(out) != 0) error = errno;
  if (error != 0) {
    close(out);
    unlink(temporary.c_str());
    out = -1;
  }
  return error;
}

}  // namespace

std::string SaveTemporaryPattern(const std::string& path) {
  const std::string directory = DirectoryOf(path);
  std::string base = path.substr(path.rfind('/') + 1);
  if (base.size() > MaxBaseBytes) base.resize(MaxBaseBytes);
  return (directory == "/" ? "" : directory) + "/" + base + TemporaryMark + "XXXXXX";
}

uint16_t OpenExecutableStore(const std::string& name, const RecordPlace& place,
                             ExecutableStore& store) {
  CloseExecutableStore(store);
  ResolvedName resolved = ResolveName(name);
  if (resolved.code != dos::Ok) return resolved.code;
  // The file a link points to is the one patched; the link stays a link.
  std::unique_ptr<char, decltype(&free)> real(realpath(resolved.path.c_str(), nullptr), free);
  if (!real) return DosCodeFromErrno(errno);
  struct stat status;
  int fd = -1;
  uint64_t recordOffset = 0;
  uint16_t code = OpenChecked(real.get(), place, fd, recordOffset, status);
  if (code != dos::Ok) return code;
  store.fd = fd;
  store.path = real.get();
  store.recordOffset = recordOffset;
  store.place = place;
  return dos::Ok;
}

uint16_t ReadExecutableRecord(const ExecutableStore& store, std::vector<uint8_t>& record) {
  if (store.fd < 0) return dos::InvalidHandle;
  std::vector<uint8_t> bytes(store.place.size);
  size_t got = 0;
  int error =
      ReadFully(store.fd, bytes.data(), bytes.size(), static_cast<off_t>(store.recordOffset), got);
  if (error != 0 || got != bytes.size()) return dos::ShortRead;
  record = std::move(bytes);
  return dos::Ok;
}

uint16_t SaveExecutableRecord(ExecutableStore& store, const std::vector<uint8_t>& record) {
  if (store.fd < 0) return dos::InvalidHandle;
  if (record.size() != store.place.size) return dos::InvalidFormat;
  IgnoreWriteKillingSignals();
  // The file may have been replaced since it was opened (a new build): the
  // copy is made from what the name holds now, checked again.
  int from = -1;
  uint64_t recordOffset = 0;
  struct stat status;
  store.refusal.clear();
  store.otherLinks = 0;
  uint16_t code = OpenChecked(store.path, store.place, from, recordOffset, status);
  if (code != dos::Ok) return code;
  RemoveStaleCopies(store.path, store.place);
  std::string temporary;
  int out = -1;
  int error = WritePatchedCopy(from, status, store.path, recordOffset, record, temporary, out,
                               store.refusal);
  close(from);
  if (error != 0) return DosCodeFromErrno(error, true);
  if (rename(temporary.c_str(), store.path.c_str()) != 0) {
    error = errno;
    close(out);
    unlink(temporary.c_str());
    return DosCodeFromErrno(error, true);
  }
  // A hard link is a name of the old file: it keeps the old settings.
  store.otherLinks = status.st_nlink > 1 ? status.st_nlink - 1 : 0;
  // The store now reads the file it wrote.
  close(store.fd);
  store.fd = out;
  store.recordOffset = recordOffset;
  error = SyncDirectory(DirectoryOf(store.path));
  return error == 0 ? dos::Ok : DosCodeFromErrno(error, true);
}

void CloseExecutableStore(ExecutableStore& store) {
  if (store.fd >= 0) close(store.fd);
  store = ExecutableStore{};
}

}  // namespace platform
