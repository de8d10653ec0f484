// Random sessions against the real program on the headless host, under the
// write oracle. The test command runs a fixed set of seeds; the settings
// below run more, replay one, or run for a chosen time
// (scripts/chaos.sh):
//   DEXLON_CHAOS_SEED=N         only the session of seed N
//   DEXLON_CHAOS_REPLAY='...'   with DEXLON_CHAOS_SEED: these steps (as a
//                               failure prints them) in place of the seed's
//   DEXLON_CHAOS_SESSIONS=N     sessions per batch (four batches)
//   DEXLON_CHAOS_MINUTES=M      each batch runs for M minutes instead
//   DEXLON_CHAOS_FIRST_SEED=N   where the seeds start
//   DEXLON_CHAOS_FAMILIES=N     commands per session
//   DEXLON_CHAOS_SHRINK_RUNS=N  sessions run at most to shorten a failure
//   DEXLON_CHAOS_PRINT=1        with DEXLON_CHAOS_SEED: print its steps too
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "tests/chaos/shrink.h"

namespace chaos {
namespace {

constexpr int Batches = 4;
// Sessions per batch in the test command: four batches of these keep the
// whole command within its time on two cores, sanitizers included.
constexpr uint64_t DefaultSessions = 25;
constexpr int DefaultFamilies = 60;

std::optional<uint64_t> Setting(const char* name) {
  const char* s = getenv(name);
  if (!s || !*s) return std::nullopt;
  return std::strtoull(s, nullptr, 10);
}

int Families() {
  return static_cast<int>(Setting("DEXLON_CHAOS_FAMILIES").value_or(DefaultFamilies));
}

struct Tally {
  uint64_t sessions = 0, keys = 0, keysTaken = 0;
  std::map<std::string, uint64_t> endings;
  OracleCounts counts;
  bool unconfined = false;
  void Add(const Verdict& v) {
    ++sessions;
    keys += v.keys;
    keysTaken += v.keysTaken;
    ++endings[v.ending];
    counts.written += v.counts.written;
    counts.declined += v.counts.declined;
    counts.failed += v.counts.failed;
    counts.records += v.counts.records;
    unconfined = unconfined || !v.confined;
  }
  std::string Text() const {
    std::string ends;
    for (const auto& [how, n] : endings) ends += " " + std::to_string(n) + " " + how;
    return std::to_string(sessions) + " sessions, " + std::to_string(keysTaken) + " of " +
           std::to_string(keys) + " keys taken; ended by" + ends + "; writes " +
           std::to_string(counts.written) + " done, " + std::to_string(counts.declined) +
           " declined, " + std::to_string(counts.failed) + " failed; " +
           std::to_string(counts.records) + " recovery records" +
           (unconfined ? " (the sandbox did not hold)" : "");
  }
};

// Runs one session; on a failure shortens it and fails the test with the
// report. False when it failed.
bool RunAndJudge(const SessionSpec& spec, Tally& tally) {
  Verdict v = RunSession(spec, false);
  tally.Add(v);
  if (v.passed()) return true;
  int budget = static_cast<int>(Setting("DEXLON_CHAOS_SHRINK_RUNS").value_or(150));
  ShrinkResult shrunk = Shrink(spec, v.fault, budget);
  ADD_FAILURE() << FailureReport(spec, v, shrunk);
  return false;
}

class RandomSessions : public ::testing::TestWithParam<int> {};

TEST_P(RandomSessions, EveryFileHoldsExactlyWhatTheReportedWritesMake) {
  const int batch = GetParam();
  Tally tally;
  if (auto seed = Setting("DEXLON_CHAOS_SEED")) {
    if (batch != 0) GTEST_SKIP() << "one seed is replayed";
    SessionSpec spec = SpecFromSeed(*seed, Families());
    if (const char* text = getenv("DEXLON_CHAOS_REPLAY")) {
      auto steps = ParseSession(text);
      ASSERT_TRUE(steps) << "the steps cannot be read: " << text;
      spec.session = *steps;
    }
    if (getenv("DEXLON_CHAOS_PRINT")) std::printf("%s\n", SessionText(spec.session).c_str());
    RunAndJudge(spec, tally);
    std::printf("chaos seed %llu: %s\n", static_cast<unsigned long long>(*seed),
                tally.Text().c_str());
    return;
  }
  const uint64_t first = Setting("DEXLON_CHAOS_FIRST_SEED").value_or(1) +
                         static_cast<uint64_t>(batch) * 1'000'000'000ull;
  const auto minutes = Setting("DEXLON_CHAOS_MINUTES");
  const uint64_t sessions = Setting("DEXLON_CHAOS_SESSIONS").value_or(DefaultSessions);
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::minutes(minutes.value_or(0));
  uint64_t next = first;
  while (minutes ? std::chrono::steady_clock::now() < deadline : next - first < sessions) {
    if (!RunAndJudge(SpecFromSeed(next++, Families()), tally)) break;
  }
  std::printf("chaos batch %d, seeds %llu to %llu: %s\n", batch,
              static_cast<unsigned long long>(first), static_cast<unsigned long long>(next - 1),
              tally.Text().c_str());
  RecordProperty("sessions", std::to_string(tally.sessions));
  RecordProperty("keys", std::to_string(tally.keys));
}

INSTANTIATE_TEST_SUITE_P(Batches, RandomSessions, ::testing::Range(0, Batches));

}  // namespace
}  // namespace chaos
