/*
 * Converts a session to text and back, and plays it to the headless host. SessionText gives each
 * key press the first form that reads back as the same press: a quoted character, then a key name,
 * then four hex digits. ParseSession splits the text at blanks and quotes, and ParseWord decodes
 * one bare word. Both directions use the one OtherProgramWords table, so a new step of that sort
 * needs a row there besides its cases in the two switches.
 */
#include "tests/chaos/session.h"

#include <cstdio>
#include <sstream>

#include "platform/key_names.h"

namespace chaos {
namespace {

// The character alone is not enough: inside quotes the scan code is lost and ParseSession rebuilds
// it with KeyPressForChar, so a press with a different scan code must take another form.
bool Printable(platform::KeyPress key) {
  return key.ascii >= 0x20 && key.ascii < 0x7F && platform::KeyPressForChar(key.ascii) == key;
}

// A name that reads back as the same key press, or empty.
std::string RoundTripName(platform::KeyPress key) {
  std::string name = platform::KeyPressName(key);
  // Empty sends SessionText on to the x: form.
  if (name.empty() || name[0] == '\'') return "";
  auto back = platform::KeyPressByName(name);
  return back && *back == key ? name : "";
}

std::string Hex4(platform::KeyPress key) {
  char buffer[8];
  // Two digits each keep the length at four, which ParseWord insists on: scan 0x3B with ascii 0
  // gives 3B00.
  std::snprintf(buffer, sizeof buffer, "%02X%02X", key.scan, key.ascii);
  return buffer;
}

bool ParseInts(const std::string& text, std::vector<long>& out, size_t count) {
  out.clear();
  std::string field;
  std::istringstream in(text);
  while (std::getline(in, field, ',')) {
    char* end = nullptr;
    long v = std::strtol(field.c_str(), &end, 10);
    // strtol stops at the terminator of an empty field too, so "1,,2" needs the empty test to be
    // refused.
    if (field.empty() || *end != '\0') return false;
    out.push_back(v);
  }
  return out.size() == count;
}

// The words of the steps that stand for another program (and the tamper).
const std::pair<const char*, Action::Kind> OtherProgramWords[] = {
    {"tamper", Action::Kind::Tamper},
    {"other-write", Action::Kind::OtherWrite},
    {"other-rename", Action::Kind::OtherRename},
    {"recovery-cut", Action::Kind::RecoveryCut},
    {"recovery-remove", Action::Kind::RecoveryRemove},
};

std::optional<Action> ParseWord(const std::string& word) {
  Action a;
  std::vector<long> n;
  auto body = [&](size_t prefix) { return word.substr(prefix); };
  for (const auto& [name, kind] : OtherProgramWords) {
    if (word != name) continue;
    a.kind = kind;
    return a;
  }
  // Six characters are the prefix and four digits. The kind stays Key by default.
  if (word.rfind("x:", 0) == 0 && word.size() == 6) {
    unsigned v = 0;
    if (std::sscanf(word.c_str() + 2, "%4x", &v) != 1) return std::nullopt;
    // The high byte is the scan code, as Hex4 writes it: 3B00 becomes scan 0x3B, ascii 0.
    a.key = {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v & 0xFF)};
    return a;
  }
  if (word.rfind("press:", 0) == 0 && ParseInts(body(6), n, 3)) {
    a.kind = Action::Kind::Press;
    a.row = static_cast<uint8_t>(n[0]);
    a.col = static_cast<uint8_t>(n[1]);
    a.buttons = static_cast<uint16_t>(n[2]);
    return a;
  }
  if (word.rfind("release:", 0) == 0 && ParseInts(body(8), n, 2)) {
    a.kind = Action::Kind::Release;
    a.row = static_cast<uint8_t>(n[0]);
    a.col = static_cast<uint8_t>(n[1]);
    return a;
  }
  if (word.rfind("move:", 0) == 0 && ParseInts(body(5), n, 2)) {
    a.kind = Action::Kind::Move;
    a.row = static_cast<uint8_t>(n[0]);
    a.col = static_cast<uint8_t>(n[1]);
    return a;
  }
  // A negative number must not reach the unsigned cast: -1 would become a pause of 4294967295 ms.
  if (word.rfind("pause:", 0) == 0 && ParseInts(body(6), n, 1) && n[0] >= 0) {
    a.kind = Action::Kind::Pause;
    a.ms = static_cast<uint32_t>(n[0]);
    return a;
  }
  // Tried last, so a malformed word such as "move:3" also ends up here and is refused unless it
  // names a key.
  if (auto key = platform::KeyPressByName(word)) {
    a.key = *key;
    return a;
  }
  return std::nullopt;
}

}  // namespace

std::string SessionText(const Session& session) {
  std::string text;
  std::string run;  // printable characters waiting for their closing quote
  // Every unquoted word passes through here, because the waiting run must be written first to keep
  // the steps in order.
  auto word = [&](const std::string& w) {
    if (!run.empty()) {
      if (!text.empty()) text += ' ';
      text += '"' + run + '"';
      run.clear();
    }
    if (!text.empty()) text += ' ';
    text += w;
  };
  for (const Action& a : session) {
    switch (a.kind) {
      case Action::Kind::Key:
        if (Printable(a.key)) {
          // A bare quote would end the run early, and a bare backslash would swallow the next
          // character on reading.
          if (a.key.ascii == '"' || a.key.ascii == '\\') run += '\\';
          run += static_cast<char>(a.key.ascii);
        } else if (std::string name = RoundTripName(a.key); !name.empty()) {
          word(name);
        } else {
          word("x:" + Hex4(a.key));
        }
        break;
      case Action::Kind::Press:
        word("press:" + std::to_string(a.row) + "," + std::to_string(a.col) + "," +
             std::to_string(a.buttons));
        break;
      case Action::Kind::Release:
        word("release:" + std::to_string(a.row) + "," + std::to_string(a.col));
        break;
      case Action::Kind::Move:
        word("move:" + std::to_string(a.row) + "," + std::to_string(a.col));
        break;
      case Action::Kind::Pause:
        word("pause:" + std::to_string(a.ms));
        break;
      case Action::Kind::Tamper:
      case Action::Kind::OtherWrite:
      case Action::Kind::OtherRename:
      case Action::Kind::RecoveryCut:
      case Action::Kind::RecoveryRemove:
        for (const auto& [name, kind] : OtherProgramWords)
          if (kind == a.kind) word(name);
        break;
    }
  }
  // An empty word only flushes a run left at the end. It may add a blank, trimmed next; blanks
  // typed by the session are safe behind their closing quote.
  word("");
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::optional<Session> ParseSession(const std::string& text) {
  Session session;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ' || text[i] == '\n' || text[i] == '\t') {
      ++i;
      continue;
    }
    if (text[i] == '"') {
      ++i;
      while (i < text.size() && text[i] != '"') {
        // Skips the escaping backslash so that the character after it is taken literally, even a
        // quote.
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        Action a;
        a.key = platform::KeyPressForChar(static_cast<uint8_t>(text[i]));
        session.push_back(a);
        ++i;
      }
      if (i >= text.size()) return std::nullopt;  // no closing quote
      ++i;
      continue;
    }
    size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '\n' && text[j] != '\t') ++j;
    auto action = ParseWord(text.substr(i, j - i));
    if (!action) return std::nullopt;
    session.push_back(*action);
    // Stops on the separator, which the next turn skips.
    i = j;
  }
  return session;
}

std::vector<platform::KeyPress> SessionKeys(const Session& session) {
  std::vector<platform::KeyPress> keys;
  for (const Action& a : session)
    if (a.kind == Action::Kind::Key) keys.push_back(a.key);
  return keys;
}

void ScriptSession(platform::HeadlessHost& host, const Session& session,
                   const std::function<void(Action::Kind)>& act) {
  for (const Action& a : session) {
    switch (a.kind) {
      case Action::Kind::Key:
        host.Raw(a.key);
        break;
      case Action::Kind::Press:
        host.Press(a.row, a.col, a.buttons);
        break;
      case Action::Kind::Release:
        host.Release(a.row, a.col);
        break;
      case Action::Kind::Move:
        host.Move(a.row, a.col);
        break;
      case Action::Kind::Pause:
        host.Pause(a.ms);
        break;
      case Action::Kind::Tamper:
      case Action::Kind::OtherWrite:
      case Action::Kind::OtherRename:
      case Action::Kind::RecoveryCut:
      case Action::Kind::RecoveryRemove:
        // Captures copies, since the check runs when the program gets to this step, by which time
        // the loop has moved on and the caller's function object may be gone.
        host.Check([act, kind = a.kind] { act(kind); });
        break;
    }
  }
}

}  // namespace chaos
