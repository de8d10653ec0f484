// A random session: what a user does, step by step (keys, mouse presses,
// moves and releases, pauses), in a form that can be shortened step by step,
// printed, read back and played to the headless host.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/headless_host.h"
#include "platform/keyboard.h"

namespace chaos {

struct Action {
  enum class Kind : uint8_t {
    Key,      // one key press
    Press,    // mouse buttons go down (or change) at a cell
    Release,  // every button up at a cell
    Move,     // the pointer moves, buttons as they are
    Pause,    // nothing happens for ms milliseconds
    Tamper,   // a byte of the first target changes behind the program's back
    // Another program acting on the files between two keys, as the oracle
    // is told: it writes a byte of the open target's current sector,
    // replaces the target by rename (a copy, as an editor's save makes),
    // cuts the open recovery file, or removes it.
    OtherWrite,
    OtherRename,
    RecoveryCut,
    RecoveryRemove,
  };
  Kind kind = Kind::Key;
  platform::KeyPress key{};
  uint16_t buttons = 0;
  uint8_t row = 1, col = 1;  // 1-based cell of the 80 x 25 screen
  uint32_t ms = 0;
  bool operator==(const Action&) const = default;
};

using Session = std::vector<Action>;

// The session as text, for people and for DEXLON_CHAOS_REPLAY: key names
// (F3, S-F8, C-R, Enter...), printable characters in runs between double
// quotes, x:SSAA for any other key press, press:ROW,COL,BUTTONS,
// release:ROW,COL, move:ROW,COL, pause:MS, tamper, other-write,
// other-rename, recovery-cut, recovery-remove.
std::string SessionText(const Session& session);

// Reads SessionText back; nullopt when a word is not understood.
std::optional<Session> ParseSession(const std::string& text);

// The key presses of the session in order: the program takes its keys in
// this order, so KeysTaken() - 1 indexes the last one it read.
std::vector<platform::KeyPress> SessionKeys(const Session& session);

// Plays the session to the host's script. A Tamper step, and each step of
// another program, runs `act` with its kind when the program reaches it.
void ScriptSession(platform::HeadlessHost& host, const Session& session,
                   const std::function<void(Action::Kind)>& act);

}  // namespace chaos
