// The list of the differing sectors of a comparison, saved for other
// tools: a ddrescue-style map (byte positions and sizes in hex, "+" for
// equal, "-" for different, "?" for unknown or not compared), or plain
// ranges of sector numbers. The whole target is walked (holes both sides
// have are not read), its progress shown; a key stops it, and the map then
// says the rest was not compared.
#pragma once

#include <cstdint>
#include <string>

namespace dialogs {

enum class MapForm { Ddrescue, Ranges };

// Asks for a new file's name and saves the map in it; an existing file is
// never replaced.
void SaveDifferenceMap(MapForm form);

// The text of a map line by line, as the walk gives its runs (tests).
struct MapText {
  MapForm form = MapForm::Ddrescue;
  std::string text;
};
void StartMap(MapText& map, const std::string& targetName, const std::string& otherName);
void AddMapRun(MapText& map, int64_t first, int64_t count, char status);
void EndMap(MapText& map, int64_t reached, int64_t end, bool complete);

}  // namespace dialogs
