// The BIOS keyboard: a queue of (scan code, character) pairs exactly as the
// PC BIOS delivers them (scan code set 1). Hosts push, the program takes.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

struct KeyPress {
  uint8_t scan = 0;
  uint8_t ascii = 0;
  // Part of a text pasted into the terminal (bracketed paste), not typed:
  // only a field or the edit buffer takes it, and only as a character.
  bool pasted = false;
  bool operator==(const KeyPress&) const = default;
};

// A typed character that code page 437 has no glyph for: no byte stands for
// it, but it is not lost without a word either (a field refuses it with a
// click). Scan code FFh, which no PC key has.
constexpr KeyPress NoGlyphKey{0xFF, 0x00};

// The BIOS queue holds 15 keys.
constexpr int KeyQueueCapacity = 15;

// Host side: appends a key to the queue. A full queue drops the key, as
// the PC did with a beep; a host that may get more at once (a paste) keeps
// them until there is room.
void PushKey(KeyPress key);

// BIOS keyboard service 00h: waits for a key and takes it.
KeyPress BiosReadKey();

// BIOS keyboard service 01h: whether a key is waiting; the key stays queued.
bool BiosKeyWaiting();

// Service 01h also tells which key is waiting: the key at the head of the
// queue, left there; nullopt when none is waiting.
std::optional<KeyPress> BiosPeekKey();

// Empties the queue (tests, start-up).
void ResetKeyboard();

// Number of keys queued; for tests and diagnostics.
int QueuedKeys();

// How many keys the program has taken from the queue since the last reset:
// a test that knows the order it typed them in tells which key a question
// was answered with.
uint64_t KeysTaken();

}  // namespace platform
