/*
 * Plays a script in place of a user. The builder methods append steps to one queue; WaitForInput
 * and PollInput take them from its front through DeliverDue, which sends keys to the BIOS queue or
 * the held keys, reports mouse events and runs checks. Time is a counter that waits, work steps,
 * planned read delays and tones move on, so pauses cost nothing. ScriptEnded is thrown when a wait
 * can get no more input or polling goes on too long.
 */
#include "platform/headless/headless_host.h"

#include <stdexcept>

#include "platform/cp437.h"
#include "platform/key_names.h"
#include "platform/mouse_driver.h"
#include "platform/video.h"

namespace platform {
namespace {

// A program that waits this long after its script is used up, or polls
// this often without anything happening, is taken to be waiting for a user
// that will never come.
constexpr uint64_t MaxIdleAfterEndMs = 60ull * 60 * 1000;
constexpr uint64_t MaxIdlePolls = 5'000'000;

}  // namespace

HeadlessHost::HeadlessHost() = default;

HeadlessHost& HeadlessHost::Key(std::string_view name) {
  auto key = KeyPressByName(name);
  if (!key) throw std::invalid_argument("unknown key name: " + std::string(name));
  return Raw(*key);
}

HeadlessHost& HeadlessHost::Keys(std::string_view names) {
  size_t i = 0;
  while (i < names.size()) {
    while (i < names.size() && names[i] == ' ') ++i;
    size_t j = i;
    while (j < names.size() && names[j] != ' ') ++j;
    if (j > i) Key(names.substr(i, j - i));
    i = j;
  }
  return *this;
}

HeadlessHost& HeadlessHost::Type(std::string_view utf8) {
  for (size_t i = 0; i < utf8.size();) {
    std::optional<char32_t> cp = DecodeUtf8(utf8, i);
    // DecodeUtf8 has to move i on, as the loop has no step of its own; what cannot be decoded
    // types nothing.
    if (!cp) continue;
    auto byte = UnicodeToCp437(*cp);
    Raw(byte ? KeyPressForChar(*byte) : NoGlyphKey);
  }
  return *this;
}

HeadlessHost& HeadlessHost::Raw(KeyPress key) {
  Step s;
  s.kind = Step::KeyStep;
  s.key = key;
  script_.push_back(std::move(s));
  return *this;
}

HeadlessHost& HeadlessHost::Press(int row, int col, uint16_t buttons) {
  Step s;
  s.kind = Step::MouseStep;
  s.buttons = buttons;
  s.row0 = row - 1;
  s.col0 = col - 1;
  script_.push_back(std::move(s));
  return *this;
}

HeadlessHost& HeadlessHost::Release(int row, int col) {
  return Press(row, col, 0);
}

HeadlessHost& HeadlessHost::Click(int row, int col, uint16_t buttons) {
  Press(row, col, buttons);
  return Release(row, col);
}

HeadlessHost& HeadlessHost::Move(int row, int col) {
  Step s;
  s.kind = Step::MouseStep;
  // DeliverDue then reports the buttons as they are at delivery, so a Move between Press and
  // Release is a drag.
  s.keepButtons = true;
  s.row0 = row - 1;
  s.col0 = col - 1;
  script_.push_back(std::move(s));
  return *this;
}

HeadlessHost& HeadlessHost::Pause(unsigned milliseconds) {
  Step s;
  s.kind = Step::PauseStep;
  s.pause = milliseconds;
  script_.push_back(std::move(s));
  return *this;
}

HeadlessHost& HeadlessHost::Check(std::function<void()> check) {
  Step s;
  s.kind = Step::CheckStep;
  s.check = std::move(check);
  script_.push_back(std::move(s));
  return *this;
}

void HeadlessHost::SetClock(int hour, int minute, int second, int milliseconds) {
  // For 1:02:03 and 4 ms this gives 3723004.
  clockMs_ = ((static_cast<uint64_t>(hour) * 60 + minute) * 60 + second) * 1000 + milliseconds;
}

std::string HeadlessHost::ScreenText() {
  std::string text;
  for (int row = 0; row < ScreenRows; ++row) {
    for (int col = 0; col < ScreenCols; ++col) AppendUtf8(text, Cp437ToUnicode(CellChar(row, col)));
    text += '\n';
  }
  return text;
}

std::string HeadlessHost::Line(int row) {
  std::string line;
  int last = ScreenCols;
  while (last > 0 && (CellChar(row - 1, last - 1) == ' ' || CellChar(row - 1, last - 1) == 0))
    --last;
  for (int col = 0; col < last; ++col) AppendUtf8(line, Cp437ToUnicode(CellChar(row - 1, col)));
  return line;
}

uint8_t HeadlessHost::Attr(int row, int col) {
  return CellAttr(row - 1, col - 1);
}
uint8_t HeadlessHost::Char(int row, int col) {
  return CellChar(row - 1, col - 1);
}

void HeadlessHost::Present() {
  ++presents_;
  // Restarts the interval PresentIfDue measures, also when WaitForInput presents.
  lastPresentMs_ = clockMs_;
  if (onPresent_) onPresent_();
}

bool HeadlessHost::PresentIfDue() {
  PassWorkTime(workStepMs_);
  if (clockMs_ - lastPresentMs_ < PresentIntervalMs) return false;
  Present();
  return true;
}

void HeadlessHost::PassWorkTime(uint64_t milliseconds) {
  // The work takes its time, and a pause of the script passes with it: the
  // events after the pause come due while the program works, as keys typed
  // during long work do.
  clockMs_ += milliseconds;
  // Pauses are used up in order until a step of another kind is in front. With 50 ms to pass,
  // pauses of 30 and 40 ms become one of 20 ms. Unlike Advance, this adds nothing to the idle
  // time.
  uint64_t passed = milliseconds;
  while (passed > 0 && !script_.empty() && script_.front().kind == Step::PauseStep) {
    Step& pause = script_.front();
    if (pause.pause > passed) {
      pause.pause -= static_cast<unsigned>(passed);
      break;
    }
    passed -= pause.pause;
    script_.pop_front();
  }
}

HeadlessHost& HeadlessHost::PlanReadFault(int64_t sector, PlannedFault fault) {
  // Planning a sector again replaces its fault but keeps the attempts already counted, and the new
  // plan is measured from them.
  readFaults_[sector] = fault;
  return *this;
}

HeadlessHost& HeadlessHost::PlanWriteFault(int64_t sector, int error) {
  writeFaults_[sector] = error;
  return *this;
}

int HeadlessHost::ReadAttempts(int64_t sector) const {
  auto it = readAttempts_.find(sector);
  return it == readAttempts_.end() ? 0 : it->second;
}

int HeadlessHost::PlannedReadFault(int64_t sector) {
  auto it = readFaults_.find(sector);
  if (it == readFaults_.end()) return 0;
  // Counts from 0, good reads included. With goodReadsFirst 1 and failures 2, attempt 0 succeeds,
  // 1 and 2 fail, and from 3 on reads succeed again; each of them takes the delay.
  const int attempt = readAttempts_[sector]++;
  const PlannedFault& fault = it->second;
  PassWorkTime(fault.delayMs);
  if (attempt < fault.goodReadsFirst) return 0;
  if (fault.failures >= 0 && attempt >= fault.goodReadsFirst + fault.failures) return 0;
  return fault.error;
}

int HeadlessHost::PlannedWriteFault(int64_t sector) {
  auto it = writeFaults_.find(sector);
  return it == writeFaults_.end() ? 0 : it->second;
}

void HeadlessHost::Advance(uint64_t milliseconds) {
  clockMs_ += milliseconds;
  if (script_.empty()) {
    // The sum runs over all waits after the end of the script, so a program that loops on short
    // timeouts is stopped too.
    idleAfterEndMs_ += milliseconds;
    if (idleAfterEndMs_ > MaxIdleAfterEndMs) throw ScriptEnded{};
  }
}

bool HeadlessHost::DeliverDue() {
  if (MoveHeldKeys(heldKeys_)) return true;
  while (!script_.empty()) {
    Step& s = script_.front();
    switch (s.kind) {
      case Step::PauseStep:
        return false;
      case Step::CheckStep: {
        // Taken out of the queue before it runs, so that the check may add steps and does not run
        // again if it throws.
        auto check = std::move(s.check);
        script_.pop_front();
        check();
        continue;
      }
      case Step::KeyStep:
        DeliverOrHoldKey(heldKeys_, s.key);
        script_.pop_front();
        return true;
      case Step::MouseStep: {
        if (!s.keepButtons) buttons_ = s.buttons;
        int row0 = s.row0, col0 = s.col0;
        script_.pop_front();
        ReportMouse(buttons_, row0, col0);
        return true;
      }
    }
  }
  return false;
}

bool HeadlessHost::WaitForInput(int timeoutMs) {
  Present();
  idlePolls_ = 0;
  uint64_t remaining = timeoutMs < 0 ? UINT64_MAX : static_cast<uint64_t>(timeoutMs);
  for (;;) {
    if (DeliverDue()) return true;
    // DeliverDue gives false only for an empty script or a pause in front, so no other step needs
    // handling below.
    if (script_.empty()) {
      if (timeoutMs < 0) throw ScriptEnded{};
      Advance(remaining);
      return false;
    }
    Step& pause = script_.front();  // a pause: let time pass
    // A pause of 250 ms in a wait of 100 ms is cut to 150 and the wait times out; a pause of
    // exactly 100 ms is used up, and an event after it still arrives in this wait.
    if (pause.pause > remaining) {
      pause.pause -= static_cast<unsigned>(remaining);
      Advance(remaining);
      return false;
    }
    remaining -= pause.pause;
    // The pause leaves the script only after the clock has moved, so even a last pause is not
    // counted as idle time.
    Advance(pause.pause);
    script_.pop_front();
  }
}

void HeadlessHost::PollInput() {
  // A check is a point where the program is idle: it runs when the program
  // next blocks for input, never in the middle of a command that merely
  // glances at the keyboard. Keys waiting for room are no such point.
  if (MoveHeldKeys(heldKeys_)) {
    idlePolls_ = 0;
    return;
  }
  if (!script_.empty() && script_.front().kind == Step::CheckStep) {
    CountIdlePoll();
    return;
  }
  if (DeliverDue()) {
    idlePolls_ = 0;
    return;
  }
  // Reached with an empty script or a pause in front. Polling moves no time, so it does not
  // shorten the pause.
  CountIdlePoll();
}

void HeadlessHost::CountIdlePoll() {
  if (++idlePolls_ <= MaxIdlePolls) return;
  endedSpinning_ = true;
  throw ScriptEnded{};
}

uint32_t HeadlessHost::MillisecondsSinceMidnight() {
  return static_cast<uint32_t>(clockMs_ % (24ull * 3600 * 1000));
}

void HeadlessHost::Tone(unsigned frequency, unsigned milliseconds) {
  // Recorded as the program asked for it; the time it takes is the
  // terminal's: nothing for a silent click, nothing while keys wait.
  tones_.push_back({frequency, milliseconds});
  bool keysWaiting = QueuedKeys() > 0 || !heldKeys_.keys.empty();
  // Only the clock moves: the script's pauses do not run down during a tone as they do during
  // work.
  if (milliseconds >= AudibleToneMs && !keysWaiting) clockMs_ += milliseconds;
}

}  // namespace platform
