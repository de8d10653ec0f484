/*
 * Exercises DosFindFirst and DosFindNext against real directories that the tests fill themselves,
 * and against the system root. Most checks run through one helper that starts a search, steps it
 * to its end and returns name and attribute pairs, so a whole listing is compared at once, its
 * order included. The expected lists spell out what the fixture creates, so an entry added there
 * changes several of them. The last test does without the fixture, because it searches the root
 * and the process's current directory.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "platform/dos_errors.h"
#include "platform/dos_files.h"
#include "tests/support/fixtures.h"

namespace {

namespace dos = platform::dos;
using testing_support::TempDir;
using Found = std::vector<std::pair<std::string, int>>;  // name, attributes

// One FindData carries the search from the first call to the next ones. firstCode receives the
// answer of DosFindFirst alone: an empty list can mean no match or a bad directory, and only that
// code tells them apart.
Found FindAll(const std::string& pattern, uint8_t attributes, uint16_t* firstCode = nullptr) {
  Found found;
  platform::FindData find;
  uint16_t code = platform::DosFindFirst(pattern, attributes, find);
  if (firstCode) *firstCode = code;
  bool any = code == dos::Ok;
  while (code == dos::Ok) {
    found.emplace_back(find.name, find.attributes);
    code = platform::DosFindNext(find);
  }
  // A search that found nothing may have failed with PathNotFound, so only one that began well has
  // to end with NoMoreFiles.
  if (any) {
    EXPECT_EQ(code, dos::NoMoreFiles) << pattern;
  }
  // Stepping again must answer NoMoreFiles after a finished search and also after one that
  // DosFindFirst refused.
  EXPECT_EQ(platform::DosFindNext(find), dos::NoMoreFiles) << "after the end: " << pattern;
  return found;
}

// A directory as a user has it: files of both cases, one without write
// permission, a name without a dot, hidden entries, subdirectories.
struct Listing : ::testing::Test {
  TempDir dir;
  void SetUp() override {
    for (const char* name : {"b.txt", "a.txt", "C.TXT", "readme", "ro.txt", ".hidden"})
      testing_support::WritePatternFile(dir / name, 10);
    // Without write permission the file is expected to show AttrReadOnly instead of AttrArchive.
    chmod((dir / "ro.txt").c_str(), 0444);
    std::filesystem::create_directories(dir / "sub/deeper");
    std::filesystem::create_directory(dir / ".git");
    // The size differs from the 10 bytes of the other files, so a size of 700 can only come from
    // this one.
    testing_support::WritePatternFile(dir / "sub/Inner.TXT", 700);
  }
};

constexpr int Dir = platform::AttrDirectory;
constexpr int Arc = platform::AttrArchive;
constexpr int Ro = platform::AttrReadOnly;
constexpr int Hid = platform::AttrHidden;

TEST_F(Listing, NormalFilesAlwaysMatchInNameOrderIgnoringCase) {
  // The file selector's search for files: read-only, system, archive.
  Found expected = {
      {"a.txt", Arc}, {"b.txt", Arc}, {"C.TXT", Arc}, {"readme", Arc}, {"ro.txt", Ro}};
  EXPECT_EQ(FindAll(dir / "*.*", 0x25), expected);
  // Asking for no attributes must give the same list, ro.txt included: the bits in 0x25 neither
  // add files here nor hold any back.
  EXPECT_EQ(FindAll(dir / "*.*", 0), expected);
}

TEST_F(Listing, DirectoriesAndHiddenEntriesOnlyWhenAsked) {
  Found withDirs = {{".", Dir},     {"..", Dir},     {"a.txt", Arc}, {"b.txt", Arc},
                    {"C.TXT", Arc}, {"readme", Arc}, {"ro.txt", Ro}, {"sub", Dir}};
  // Directories are not grouped: sub stands last because of its name, after ro.txt.
  EXPECT_EQ(FindAll(dir / "*.*", Dir), withDirs);
  Found everything = {{".", Dir},     {"..", Dir},    {".git", Dir | Hid}, {".hidden", Arc | Hid},
                      {"a.txt", Arc}, {"b.txt", Arc}, {"C.TXT", Arc},      {"readme", Arc},
                      {"ro.txt", Ro}, {"sub", Dir}};
  EXPECT_EQ(FindAll(dir / "*.*", Dir | Hid), everything);
  Found hiddenFiles = {{".hidden", Arc | Hid}, {"a.txt", Arc},  {"b.txt", Arc},
                       {"C.TXT", Arc},         {"readme", Arc}, {"ro.txt", Ro}};
  // An entry needs every special bit it has to be asked for: .hidden appears here, but .git is a
  // directory as well and stays out.
  EXPECT_EQ(FindAll(dir / "*.*", Hid), hiddenFiles);
}

TEST_F(Listing, WildcardsMatchTheWholeNameIgnoringCase) {
  struct Case {
    std::string mask;
    std::vector<std::string> names;
  } cases[] = {
      {"*.TXT", {"a.txt", "b.txt", "C.TXT", "ro.txt"}},
      {"?.txt", {"a.txt", "b.txt", "C.TXT"}},
      {"README", {"readme"}},
      {"README.*", {"readme"}},
      {"r*", {"readme", "ro.txt"}},
      {"*E*", {"readme"}},
      {"*.t?t", {"a.txt", "b.txt", "C.TXT", "ro.txt"}},
      {"??", {}},
      {"*.xyz", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names;
    for (const auto& [name, attributes] : FindAll(dir / c.mask, 0)) names.push_back(name);
    EXPECT_EQ(names, c.names) << c.mask;
  }
  // An existing directory without a match answers NoMoreFiles at the first call, not PathNotFound.
  uint16_t code = 0;
  FindAll(dir / "*.xyz", 0, &code);
  EXPECT_EQ(code, dos::NoMoreFiles);
}

TEST_F(Listing, DirectoryPartIsResolvedLikeNames) {
  platform::FindData find;
  // Both the directory and the mask are typed in another case than on disk; the name comes back in
  // its stored spelling.
  ASSERT_EQ(platform::DosFindFirst(dir / "SUB/*.txt", 0, find), dos::Ok);
  EXPECT_EQ(find.name, "Inner.TXT");
  EXPECT_EQ(find.size, 700);
  Found subdirs = {{".", Dir}, {"..", Dir}, {"deeper", Dir}, {"Inner.TXT", Arc}};
  EXPECT_EQ(FindAll(dir / "Sub/*.*", Dir), subdirs);
  uint16_t code = 0;
  FindAll(dir / "nowhere/*.*", Dir, &code);
  EXPECT_EQ(code, dos::PathNotFound);
  // A file standing where a directory is needed is answered like a directory that does not exist.
  FindAll(dir / "readme/*.*", Dir, &code);
  EXPECT_EQ(code, dos::PathNotFound);
}

TEST(DosFind, RootHasNoDotEntriesAndCurrentDirectoryIsTheDefault) {
  for (const auto& [name, attributes] : FindAll("/*.*", Dir)) {
    EXPECT_NE(name, ".");
    EXPECT_NE(name, "..");
  }
  TempDir dir;
  testing_support::WritePatternFile(dir / "only.bin", 1);
  std::string before;
  ASSERT_EQ(platform::DosGetCurrentDirectory(before), dos::Ok);
  ASSERT_EQ(platform::DosChangeDirectory(dir.path()), dos::Ok);
  Found here = FindAll("*.*", Dir);
  // The current directory belongs to the whole process, so it is put back as soon as the search is
  // done; later tests would otherwise start inside this temporary directory.
  platform::DosChangeDirectory(before);
  EXPECT_EQ(here, (Found{{".", Dir}, {"..", Dir}, {"only.bin", Arc}}));
}

}  // namespace
