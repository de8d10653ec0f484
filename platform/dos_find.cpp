// Find first / find next over a directory listing.
#include <dirent.h>
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/dos_errors.h"
#include "platform/dos_files.h"
#include "platform/dos_names.h"
#include "platform/posix_io.h"
#include "platform/upper_case.h"

namespace platform {
namespace {

using Listing = std::vector<std::string>;

// '*' any run of characters, '?' exactly one, letters in either case.
bool WildcardMatch(const char* pattern, const char* name) {
  const char* starPattern = nullptr;
  const char* starName = nullptr;
  while (*name) {
    if (*pattern == '*') {
      starPattern = ++pattern;
      starName = name;
    } else if (*pattern == '?' || (*pattern && UpperCase(*pattern) == UpperCase(*name))) {
      ++pattern;
      ++name;
    } else if (starPattern) {
      pattern = starPattern;
      name = ++starName;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == '\0';
}

// As DOS, an extension of ".*" also accepts a name without any extension.
bool NameMatches(const std::string& pattern, const std::string& name) {
  if (WildcardMatch(pattern.c_str(), name.c_str())) return true;
  if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0)
    return WildcardMatch(pattern.substr(0, pattern.size() - 2).c_str(), name.c_str());
  return false;
}

bool IsDotEntry(const std::string& name) {
  return name == "." || name == "..";
}

bool IsRootDirectory(const std::string& directory) {
  struct stat here, root;
  return stat(directory.c_str(), &here) == 0 && stat("/", &root) == 0 &&
         here.st_dev == root.st_dev && here.st_ino == root.st_ino;
}

// Name order as the user sees names, upper-cased: letters compare without
// their case, and only names equal but for case fall back to byte order.
bool NameOrder(const std::string& a, const std::string& b) {
  auto upperLess = [](char x, char y) {
    return static_cast<unsigned char>(UpperCase(x)) < static_cast<unsigned char>(UpperCase(y));
  };
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), upperLess)) return true;
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), upperLess)) return false;
  return a < b;
}

// The names of the directory: "." and ".." first (none at the root), then
// the rest in name order, so a listing never depends on the file system.
bool ReadListing(const std::string& directory, Listing& names) {
  DIR* dir = opendir(directory.c_str());
  if (!dir) return false;
  while (const dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (!IsDotEntry(name)) names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end(), NameOrder);
  if (!IsRootDirectory(directory)) names.insert(names.begin(), {".", ".."});
  return true;
}

std::string EntryPath(const std::string& directory, const std::string& name) {
  return directory.back() == PathSeparator ? directory + name : directory + PathSeparator + name;
}

uint8_t EntryAttributes(const std::string& path, const std::string& name, int64_t& size) {
  struct stat status;
  size = 0;
  // A dangling symbolic link is listed as the plain file it appears to be.
  if (stat(path.c_str(), &status) != 0 && lstat(path.c_str(), &status) != 0) return AttrArchive;
  uint8_t hidden = (name[0] == '.' && !IsDotEntry(name)) ? AttrHidden : 0;
  if (S_ISDIR(status.st_mode)) return AttrDirectory | hidden;
  size = status.st_size;
  return (WritePermitted(path, status) ? AttrArchive : AttrReadOnly) | hidden;
}

}  // namespace

uint16_t DosFindFirst(const std::string& pattern, uint8_t attributes, FindData& find) {
  find = FindData{};
  size_t slash = pattern.rfind(PathSeparator);
  std::string directory = ".";
  std::string mask = pattern;
  if (slash != std::string::npos) {
    directory = slash == 0 ? std::string(1, PathSeparator) : pattern.substr(0, slash);
    mask = pattern.substr(slash + 1);
  }
  ResolvedName resolved = ResolveName(directory);
  struct stat status;
  if (resolved.code != dos::Ok || stat(resolved.path.c_str(), &status) != 0 ||
      !S_ISDIR(status.st_mode))
    return dos::PathNotFound;
  auto listing = std::make_shared<Listing>();
  if (!ReadListing(resolved.path, *listing)) {
    return errno == ENOENT || errno == ENOTDIR ? dos::PathNotFound : DosCodeFromErrno(errno);
  }
  find.directory = resolved.path;
  find.pattern = mask;
  find.searchAttributes = attributes;
  find.listing = listing;
  return DosFindNext(find);
}

uint16_t DosFindNext(FindData& find) {
  auto* listing = static_cast<Listing*>(find.listing.get());
  if (!listing) return dos::NoMoreFiles;
  constexpr uint8_t OnlyWhenAsked = AttrHidden | AttrSystem | AttrDirectory;
  while (find.next < listing->size()) {
    const std::string& name = (*listing)[find.next++];
    if (find.pattern.empty() || !NameMatches(find.pattern, name)) continue;
    int64_t size = 0;
    uint8_t attributes = EntryAttributes(EntryPath(find.directory, name), name, size);
    if (attributes & OnlyWhenAsked & ~find.searchAttributes) continue;
    find.name = name;
    find.attributes = attributes;
    find.size = size;
    return dos::Ok;
  }
  find.listing.reset();
  return dos::NoMoreFiles;
}

}  // namespace platform
