// The files the program holds for a purpose of its own: the target, this
// run's write journal, the recovery file. Each unit claims its file when it
// opens it and lets it go when it closes it, so that no file (through a
// link, a second device node, or a loop device over an image) is taken for
// another purpose: a recovery file or a printer file that is the target or
// the journal would be written without the question or the record a write
// of the target has.
#pragma once

#include <optional>

#include "platform/file_identity.h"

namespace platform {

enum class FileRole { Target, Journal, RecoveryFile };

// The role's file is now this one (an unknown identity lets it go).
void ClaimFile(FileRole role, const FileIdentity& identity);
void ReleaseFile(FileRole role);

// The role of a claimed file that `identity` is one medium with.
std::optional<FileRole> ClaimedRole(const FileIdentity& identity);

// Forgets every claim (tests).
void ResetClaimedFiles();

}  // namespace platform
