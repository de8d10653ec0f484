#include "platform/dos_names.h"

#include <dirent.h>
#include <errno.h>
#include <sys/stat.h>

#include <vector>

#include "platform/dos_errors.h"
#include "platform/dos_files.h"
#include "platform/upper_case.h"

namespace platform {
namespace {

std::vector<std::string> SplitComponents(const std::string& name) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : name) {
    if (c == PathSeparator) {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

std::string Join(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  if (directory.back() == PathSeparator) return directory + name;
  return directory + PathSeparator + name;
}

bool HasLetter(const std::string& name) {
  for (char c : name) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  }
  return false;
}

// The entry of `directory` that equals `name` ignoring case; when several
// do, the smallest in byte order, so the choice never depends on the order
// the file system lists them in.
bool FindIgnoringCase(const std::string& directory, const std::string& name, std::string& found) {
  if (!HasLetter(name)) return false;
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return false;
  bool any = false;
  while (const dirent* entry = readdir(dir)) {
    std::string candidate = entry->d_name;
    if (!SameNameIgnoringCase(candidate, name)) continue;
    if (!any || candidate < found) found = candidate;
    any = true;
  }
  closedir(dir);
  return any;
}

}  // namespace

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (UpperCase(a[i]) != UpperCase(b[i])) return false;
  }
  return true;
}

ResolvedName ResolveName(const std::string& name) {
  if (name.empty()) return {name, dos::FileNotFound};
  struct stat status;
  if (lstat(name.c_str(), &status) == 0) return {name, dos::Ok};

  std::vector<std::string> parts = SplitComponents(name);
  std::string resolved = name.front() == PathSeparator ? std::string(1, PathSeparator) : "";
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    bool last = i + 1 == parts.size();
    std::string exact = Join(resolved, part);
    if (part == "." || part == ".." || lstat(exact.c_str(), &status) == 0) {
      resolved = exact;
      continue;
    }
    if (errno != ENOENT) {
      // Not a missing name (a file used as a directory, no permission...):
      // the operation itself reports it, with the rest of the name as given.
      for (size_t j = i + 1; j < parts.size(); ++j) exact = Join(exact, parts[j]);
      return {exact, dos::Ok};
    }
    std::string match;
    if (FindIgnoringCase(resolved, part, match)) {
      resolved = Join(resolved, match);
    } else if (last) {
      return {exact, dos::FileNotFound};
    } else {
      return {name, dos::PathNotFound};
    }
  }
  return {resolved, dos::Ok};
}

}  // namespace platform
