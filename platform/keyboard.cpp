#include "platform/keyboard.h"

#include <deque>

#include "platform/host.h"

namespace platform {
namespace {

std::deque<KeyPress> queue;

}  // namespace

void PushKey(KeyPress key) {
  if (queue.size() < static_cast<size_t>(KeyQueueCapacity)) queue.push_back(key);
}

KeyPress BiosReadKey() {
  CurrentHost().PollInput();
  while (queue.empty()) CurrentHost().WaitForInput(-1);
  KeyPress key = queue.front();
  queue.pop_front();
  return key;
}

bool BiosKeyWaiting() {
  if (queue.empty()) CurrentHost().PollInput();
  return !queue.empty();
}

std::optional<KeyPress> BiosPeekKey() {
  if (!BiosKeyWaiting()) return std::nullopt;
  return queue.front();
}

void ResetKeyboard() {
  queue.clear();
}

int QueuedKeys() {
  return static_cast<int>(queue.size());
}

}  // namespace platform
