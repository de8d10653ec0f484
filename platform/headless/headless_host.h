// The host for tests: a script of keys, mouse events, pauses and checks in
// place of a user, a virtual clock in place of time (a 20-second pause costs
// nothing), recorded tones, and the screen readable as text and attributes.
#pragma once

#include <cerrno>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/held_keys.h"
#include "platform/host.h"
#include "platform/keyboard.h"

namespace platform {

// Thrown when the program waits for input that the script will never give:
// the run ends cleanly there and the test inspects the state.
struct ScriptEnded {};

struct ToneRecord {
  unsigned frequency;
  unsigned milliseconds;
  bool operator==(const ToneRecord&) const = default;
};

// A sector of the fault plan: its reads fail with `error` the first
// `failures` times (always when negative), each attempt taking `delayMs` of
// the clock first, as a slow failing sector does. The first `goodReadsFirst`
// reads arrive before the failures begin (a sector that reads on one side
// of a comparison and fails on the other).
struct PlannedFault {
  int error = EIO;
  int failures = -1;
  unsigned delayMs = 0;
  int goodReadsFirst = 0;
};

class HeadlessHost : public Host {
 public:
  HeadlessHost();

  // The script. Events given without a pause between them arrive as
  // type-ahead; one event is delivered each time the program looks. Keys
  // that find the BIOS queue full wait, in order, until it has room, as
  // typed keys do on a terminal; mouse events after them still come.
  HeadlessHost& Key(std::string_view name);    // a named key, see KeyPressByName
  HeadlessHost& Keys(std::string_view names);  // names separated by blanks
  HeadlessHost& Type(std::string_view utf8);   // text; characters map to code page 437
  HeadlessHost& Raw(KeyPress key);             // any (scan, character) pair
  HeadlessHost& Press(int row, int col, uint16_t buttons = 1);  // 1-based cell
  HeadlessHost& Release(int row, int col);
  HeadlessHost& Click(int row, int col, uint16_t buttons = 1);  // press, then release
  HeadlessHost& Move(int row, int col);        // pointer moves, buttons as they are
  HeadlessHost& Pause(unsigned milliseconds);  // nothing happens for that long
  // Runs when the program, having taken the events before it, next blocks
  // for input (waits for a key, pauses): a command in progress never sees it.
  HeadlessHost& Check(std::function<void()> check);

  // The clock starts at 12:00:00.00 unless set.
  void SetClock(int hour, int minute, int second, int milliseconds = 0);
  void SetMouseAvailable(bool available) { mouseAvailable_ = available; }
  // Each step of long work (each PresentIfDue) takes this long, as on a
  // slow disk: the virtual clock moves on by it, and so do the script's
  // pauses, so keys scripted after a pause arrive during the work.
  void SetWorkStep(unsigned milliseconds) { workStepMs_ = milliseconds; }
  // The fault plan: reads of a target's sector `sector` (its 512-byte
  // number) fail as `fault` says; writes of a sector fail with `error`.
  HeadlessHost& PlanReadFault(int64_t sector, PlannedFault fault = PlannedFault{});
  HeadlessHost& PlanWriteFault(int64_t sector, int error = EIO);
  // How many reads reached a sector of the plan (attempts of the device).
  int ReadAttempts(int64_t sector) const;
  // Runs at every present, with the screen as it is shown then.
  void OnPresent(std::function<void()> observer) { onPresent_ = std::move(observer); }

  // Inspection.
  static std::string ScreenText();   // 25 lines of 80 glyphs, UTF-8, '\n' after each
  static std::string Line(int row);  // one row, 1-based, trailing blanks removed
  static uint8_t Attr(int row, int col);
  static uint8_t Char(int row, int col);
  const std::vector<ToneRecord>& Tones() const { return tones_; }
  void ClearTones() { tones_.clear(); }
  bool ScriptDone() const { return script_.empty() && heldKeys_.keys.empty(); }
  int Presents() const { return presents_; }
  // The run ended because the program kept looking for input without ever
  // waiting for it: a program spinning, never idle.
  bool EndedSpinning() const { return endedSpinning_; }
  bool Left() const { return left_; }

  // Host.
  void Present() override;
  bool WaitForInput(int timeoutMs) override;
  void PollInput() override;
  bool PresentIfDue() override;
  uint32_t MillisecondsSinceMidnight() override;
  void Tone(unsigned frequency, unsigned milliseconds) override;
  bool MouseAvailable() override { return mouseAvailable_; }
  void Leave() override { left_ = true; }
  bool PlansFaults() override { return !readFaults_.empty() || !writeFaults_.empty(); }
  int PlannedReadFault(int64_t sector) override;
  int PlannedWriteFault(int64_t sector) override;

 private:
  struct Step {
    enum Kind { KeyStep, MouseStep, PauseStep, CheckStep } kind = KeyStep;
    KeyPress key{};
    uint16_t buttons = 0;
    int row0 = 0, col0 = 0;
    bool keepButtons = false;
    unsigned pause = 0;
    std::function<void()> check;
  };

  // Delivers the next event if one is due now; true when one was.
  bool DeliverDue();
  void Advance(uint64_t milliseconds);
  // Time that passes during work (a step, a slow read): the script's pauses
  // pass with it, so the events after them arrive during the work.
  void PassWorkTime(uint64_t milliseconds);
  // One more look for input that found none; too many end the run.
  void CountIdlePoll();

  std::deque<Step> script_;
  HeldKeys heldKeys_;  // scripted keys that found the queue full
  std::vector<ToneRecord> tones_;
  uint64_t clockMs_ = 12ull * 3600 * 1000;
  uint64_t lastPresentMs_ = 0;
  unsigned workStepMs_ = 0;
  std::function<void()> onPresent_;
  std::map<int64_t, PlannedFault> readFaults_;
  std::map<int64_t, int> readAttempts_;
  std::map<int64_t, int> writeFaults_;
  uint64_t idleAfterEndMs_ = 0;
  uint64_t idlePolls_ = 0;
  uint16_t buttons_ = 0;
  int presents_ = 0;
  bool mouseAvailable_ = true;
  bool left_ = false;
  bool endedSpinning_ = false;
};

}  // namespace platform
