/*
 * Converts the name to screen glyphs before measuring, so the cut counts cells.
 */
#include "recovery/shown_name.h"

#include "recovery/recovery_state.h"
#include "ui/screen_name.h"

namespace recovery {

std::string ShownName(int cells) {
  std::string name = ui::ScreenName(RecoveryName);
  const size_t room = cells > 3 ? static_cast<size_t>(cells) : 3;
  if (name.size() <= room) return name;
  // 12 characters in 10 cells: the dots plus the last 7.
  return "..." + name.substr(name.size() - (room - 3));
}

}  // namespace recovery
