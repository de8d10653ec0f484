/*
 * Looks for a shorter session that still fails with the same kind of fault, by running candidates
 * for real and keeping the ones that fail. A binary search over prefixes comes first, then chunks
 * of the surviving steps are cut out, halving the chunk size each round. Both phases draw on one
 * budget of runs, and each failing candidate becomes the new starting point. The report then turns
 * the result into text with commands to replay it.
 */
#include "tests/chaos/shrink.h"

#include <sstream>

namespace chaos {
namespace {

class Shrinker {
 public:
  Shrinker(const SessionSpec& spec, const std::string& fault, int maxRuns)
      : spec_(spec), kind_(FaultKind(fault)), maxRuns_(maxRuns), lastFault_(fault) {}

  // Whether this session fails with a fault of the same kind.
  bool Fails(const Session& session) {
    // A spent budget counts as "does not fail", so callers keep the last session known to fail
    // rather than an untried one.
    if (runs_ >= maxRuns_) return false;
    ++runs_;
    // Only the steps vary: arguments, printer and file-size limit stay those of the failing spec,
    // so the candidate meets the same world.
    SessionSpec candidate = spec_;
    candidate.session = session;
    Verdict v = RunSession(candidate, true);
    if (v.passed() || FaultKind(v.fault) != kind_) return false;
    // Both searches adopt every candidate that fails, so this fault belongs to the session they
    // currently hold.
    lastFault_ = v.fault;
    return true;
  }

  size_t ShortestPrefix(const Session& session) {
    // Faults stay once made (a byte on disk, a crash), so failing grows with
    // the prefix: a binary search finds where it starts.
    size_t passes = 0, fails = session.size();
    // `fails` is the full length or a prefix seen to fail. With 8 steps the first try is 4; if
    // that passes, 6 is next.
    while (fails - passes > 1) {
      size_t mid = passes + (fails - passes) / 2;
      if (Fails(Session(session.begin(), session.begin() + static_cast<std::ptrdiff_t>(mid))))
        fails = mid;
      else
        passes = mid;
    }
    return fails;
  }

  // Expects a failing session and returns one, possibly unchanged. Eight steps are tried with
  // chunks of 4, 2 and 1, unless cuts or the budget end it sooner.
  Session LeaveOut(Session session) {
    for (size_t chunk = session.size() / 2; chunk >= 1 && runs_ < maxRuns_; chunk /= 2) {
      for (size_t at = 0; at < session.size() && runs_ < maxRuns_;) {
        Session candidate = session;
        size_t end = std::min(session.size(), at + chunk);
        candidate.erase(candidate.begin() + static_cast<std::ptrdiff_t>(at),
                        candidate.begin() + static_cast<std::ptrdiff_t>(end));
        // After a successful cut `at` stays put, because the following steps have moved into its
        // place. An empty session is not tried.
        if (!candidate.empty() && Fails(candidate))
          session = std::move(candidate);
        else
          at += chunk;
      }
    }
    return session;
  }

  int runs() const { return runs_; }
  const std::string& lastFault() const { return lastFault_; }

 private:
  const SessionSpec& spec_;
  std::string kind_;
  int maxRuns_;
  int runs_ = 0;
  std::string lastFault_;
};

std::string Quoted(const std::vector<std::string>& args) {
  std::string text;
  for (const std::string& a : args) text += (text.empty() ? "" : " ") + a;
  return text;
}

constexpr const char* ReplayCommand =
    "build-sanitize/tests/test_chaos --gtest_filter='Batches/RandomSessions.*/0'";

// For a shell: inside single quotes, a single quote is '\''.
std::string ShellQuoted(const std::string& text) {
  std::string q = "'";
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace

ShrinkResult Shrink(const SessionSpec& failing, const std::string& fault, int maxRuns) {
  Shrinker s(failing, fault, maxRuns);
  ShrinkResult r;
  r.prefix = s.ShortestPrefix(failing.session);
  // The cuts start from the prefix, so steps after the first failure cost no runs.
  Session prefix(failing.session.begin(),
                 failing.session.begin() + static_cast<std::ptrdiff_t>(r.prefix));
  r.minimal = s.LeaveOut(prefix);
  r.fault = s.lastFault();
  r.runs = s.runs();
  return r;
}

std::string FailureReport(const SessionSpec& spec, const Verdict& verdict,
                          const ShrinkResult& shrunk) {
  std::ostringstream out;
  out << "Random session " << spec.seed << " failed: " << verdict.fault << "\n"
      << "  arguments: [" << Quoted(spec.args) << "]"
      << (spec.limitFileSizes ? ", under the file-size limit" : "") << "\n"
      << "  replay it: DEXLON_CHAOS_SEED=" << spec.seed << " " << ReplayCommand << "\n"
      << "  shortest failing prefix: " << shrunk.prefix << " of " << spec.session.size()
      << " steps:\n    "
      << SessionText(Session(spec.session.begin(),
                             spec.session.begin() + static_cast<std::ptrdiff_t>(shrunk.prefix)))
      << "\n"
      << "  shortened to " << shrunk.minimal.size() << " steps (" << shrunk.runs
      << " runs), still failing with: " << shrunk.fault << "\n"
      << "    " << SessionText(shrunk.minimal) << "\n"
      << "  replay that: DEXLON_CHAOS_SEED=" << spec.seed
      << " DEXLON_CHAOS_REPLAY=" << ShellQuoted(SessionText(shrunk.minimal)) << " test_chaos\n";
  return out.str();
}

}  // namespace chaos
