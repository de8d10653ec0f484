/*
 * Keeps one bounded first-in, first-out queue that hosts fill and the program empties. The reading
 * calls let the current host deliver input first, and only taking a key advances the count.
 */
#include "platform/keyboard.h"

#include <deque>

#include "platform/host.h"

namespace platform {
namespace {

struct KeyboardState {
  std::deque<KeyPress> queue;
  uint64_t taken = 0;
};

KeyboardState Keyboard;

}  // namespace

void PushKey(KeyPress key) {
  if (Keyboard.queue.size() < static_cast<size_t>(KeyQueueCapacity)) Keyboard.queue.push_back(key);
}

KeyPress BiosReadKey() {
  // WaitForInput may return for a mouse event alone, so the wait repeats until a key is queued.
  CurrentHost().PollInput();
  while (Keyboard.queue.empty()) CurrentHost().WaitForInput(-1);
  KeyPress key = Keyboard.queue.front();
  Keyboard.queue.pop_front();
  ++Keyboard.taken;
  return key;
}

bool BiosKeyWaiting() {
  if (Keyboard.queue.empty()) CurrentHost().PollInput();
  return !Keyboard.queue.empty();
}

std::optional<KeyPress> BiosPeekKey() {
  if (!BiosKeyWaiting()) return std::nullopt;
  return Keyboard.queue.front();
}

void ResetKeyboard() {
  Keyboard = {};
}

int QueuedKeys() {
  return static_cast<int>(Keyboard.queue.size());
}

uint64_t KeysTaken() {
  return Keyboard.taken;
}

}  // namespace platform
