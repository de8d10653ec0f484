/*
 * Keeps one identity per role in a shared array; a new claim replaces the role's last.
 */
#include "platform/claimed_files.h"

#include <array>

namespace platform {
namespace {

constexpr FileRole Roles[] = {FileRole::Target, FileRole::Journal, FileRole::RecoveryFile};
// Indexed by FileRole's value, so a new role needs a larger array and an entry in Roles.
std::array<FileIdentity, 3> claims;

}  // namespace

void ClaimFile(FileRole role, const FileIdentity& identity) {
  claims[static_cast<size_t>(role)] = identity;
}

void ReleaseFile(FileRole role) {
  claims[static_cast<size_t>(role)] = {};
}

std::optional<FileRole> ClaimedRole(const FileIdentity& identity) {
  for (FileRole role : Roles)
    if (SameFile(claims[static_cast<size_t>(role)], identity)) return role;
  return std::nullopt;
}

void ResetClaimedFiles() {
  claims = {};
}

}  // namespace platform
