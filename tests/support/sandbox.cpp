/*
 * Asks the kernel for its Landlock version, declares the file-changing rights known to that
 * version as handled, which denies them everywhere, then adds a rule per listed path to give them
 * back there. The rules gather in a ruleset descriptor and take effect when the calling thread
 * restricts itself at the end; threads and processes it starts later inherit them.
 */
#include "tests/support/sandbox.h"

#include <fcntl.h>
#include <linux/landlock.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

namespace testing_support {
namespace {

// The rights to change the file system, by the Landlock ABI that first
// knew them (1: the basic set, 2: renaming across directories, 3:
// truncating).
uint64_t ChangeRights(long abi) {
  uint64_t rights = LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_REMOVE_DIR |
                    LANDLOCK_ACCESS_FS_REMOVE_FILE | LANDLOCK_ACCESS_FS_MAKE_CHAR |
                    LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG |
                    LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_MAKE_FIFO |
                    LANDLOCK_ACCESS_FS_MAKE_BLOCK | LANDLOCK_ACCESS_FS_MAKE_SYM;
#ifdef LANDLOCK_ACCESS_FS_REFER
  // A kernel refuses a ruleset naming rights it does not know: ABI 1 gets neither addition, ABI 2
  // this one, ABI 3 both.
  if (abi >= 2) rights |= LANDLOCK_ACCESS_FS_REFER;
#endif
#ifdef LANDLOCK_ACCESS_FS_TRUNCATE
  if (abi >= 3) rights |= LANDLOCK_ACCESS_FS_TRUNCATE;
#endif
  return rights;
}

// The rights that make sense on a file rather than a directory.
uint64_t FileRights(uint64_t rights) {
  uint64_t file = LANDLOCK_ACCESS_FS_WRITE_FILE;
#ifdef LANDLOCK_ACCESS_FS_TRUNCATE
  file |= LANDLOCK_ACCESS_FS_TRUNCATE;
#endif
  // A rule on a plain file may not carry directory rights, nor any right the ruleset does not
  // handle, hence the intersection.
  return rights & file;
}

bool AllowBeneath(int ruleset, const std::string& path, uint64_t rights) {
  int fd = open(path.c_str(), O_PATH | O_CLOEXEC);
  if (fd < 0) return false;
  landlock_path_beneath_attr rule{};
  rule.allowed_access = rights;
  rule.parent_fd = fd;
  long r = syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0);
  close(fd);
  return r == 0;
}

}  // namespace

bool SandboxAvailable() {
  return syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION) >= 1;
}

bool ConfineWrites(const std::vector<std::string>& writableDirectories,
                   const std::vector<std::string>& writableFiles) {
  long abi = syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
  if (abi < 1) return false;
  landlock_ruleset_attr attr{};
  attr.handled_access_fs = ChangeRights(abi);
  int ruleset = static_cast<int>(syscall(SYS_landlock_create_ruleset, &attr, sizeof attr, 0));
  if (ruleset < 0) return false;
  bool ok = true;
  // After one failure the remaining paths are skipped and the restriction below is never reached.
  for (const std::string& dir : writableDirectories)
    ok = ok && AllowBeneath(ruleset, dir, attr.handled_access_fs);
  for (const std::string& file : writableFiles)
    ok = ok && AllowBeneath(ruleset, file, FileRights(attr.handled_access_fs));
  // Without privileges, the kernel accepts the restriction only once no_new_privs is set, so prctl
  // comes first.
  ok = ok && prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
       syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
  close(ruleset);
  return ok;
}

}  // namespace testing_support
