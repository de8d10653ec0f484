#include "platform/terminal/key_decoder.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/key_names.h"

namespace {

using platform::FunctionKeyLayout;
using platform::KeyDecoder;
using platform::KeyPress;
using platform::TerminalInput;

// "5A/00 S-F7": the pair and its name, so a failing row says what it got.
std::string Show(KeyPress key) {
  char pair[8];
  std::snprintf(pair, sizeof pair, "%02X/%02X", key.scan, key.ascii);
  return std::string(pair) + " " + platform::KeyPressName(key);
}

std::string Show(const std::vector<KeyPress>& keys) {
  std::string s;
  for (KeyPress k : keys) s += (s.empty() ? "" : ", ") + Show(k);
  return s;
}

std::string ShowName(const std::string& name) {
  auto key = platform::KeyPressByName(name);
  return key ? Show(*key) : "unknown name " + name;
}

TerminalInput Fn(int code) {
  return {true, code};
}
TerminalInput Ch(char32_t c) {
  return {false, static_cast<int32_t>(c)};
}

// The host's own binding of a sequence, if any.
const platform::KeyBinding* BindingFor(const std::string& sequence) {
  for (const auto& b : platform::ExtraKeyBindings())
    if (b.sequence == sequence) return &b;
  return nullptr;
}

std::string Decoded(FunctionKeyLayout layout, TerminalInput input) {
  auto key = platform::KeyPressForInput(layout, input);
  return key ? Show(*key) : "nothing";
}

// Ctrl-PgDn and Ctrl-PgUp: xterm's forms among the host's own bindings,
// and the capabilities that name other terminals' forms (rxvt's ESC [ 6 ^)
// giving the same keys.
TEST(KeyDecoder, CtrlPgDnAndCtrlPgUpInEveryForm) {
  auto bound = [](const std::string& sequence) {
    for (const platform::KeyBinding& b : platform::ExtraKeyBindings())
      if (b.sequence == sequence) return Decoded(FunctionKeyLayout::Xterm, Fn(b.code));
    return std::string("unbound");
  };
  EXPECT_EQ(bound("\033[6;5~"), ShowName("C-PgDn"));
  EXPECT_EQ(bound("\033[5;5~"), ShowName("C-PgUp"));
  EXPECT_EQ(ShowName("C-PgDn"), "76/00 C-PgDn");
  EXPECT_EQ(ShowName("C-PgUp"), "84/00 C-PgUp");
  std::vector<std::string> named;
  for (const platform::TerminfoKey& k : platform::TerminfoKeyBindings())
    named.push_back(std::string(k.capability) + " " +
                    Decoded(FunctionKeyLayout::Xterm, Fn(k.code)));
  EXPECT_EQ(named, (std::vector<std::string>{"kNXT5 " + ShowName("C-PgDn"),
                                             "kPRV5 " + ShowName("C-PgUp")}));
}

TEST(KeyDecoder, XtermFunctionKeysCrossedWithModifiers) {
  // ncurses numbers the modified function keys in groups of twelve.
  const char* groups[6] = {"", "S-", "C-", "C-", "A-", "A-"};
  for (int group = 0; group < 6; ++group)
    for (int n = 1; n <= 12; ++n) {
      int f = n + 12 * group;
      if (f > 63) continue;
      std::string expected = ShowName(std::string(groups[group]) + "F" + std::to_string(n));
      EXPECT_EQ(Decoded(FunctionKeyLayout::Xterm, Fn(KEY_F(f))), expected) << "KEY_F(" << f << ")";
    }
}

TEST(KeyDecoder, LinuxConsoleFunctionKeys) {
  for (int f = 1; f <= 22; ++f) {
    std::string expected = f <= 10   ? ShowName("F" + std::to_string(f))
                           : f <= 20 ? ShowName("S-F" + std::to_string(f - 10))
                                     : "nothing";
    EXPECT_EQ(Decoded(FunctionKeyLayout::LinuxConsole, Fn(KEY_F(f))), expected)
        << "KEY_F(" << f << ")";
  }
  EXPECT_EQ(platform::LayoutForTerminal("linux"), FunctionKeyLayout::LinuxConsole);
  EXPECT_EQ(platform::LayoutForTerminal("linux-16color"), FunctionKeyLayout::LinuxConsole);
  EXPECT_EQ(platform::LayoutForTerminal("tmux-256color"), FunctionKeyLayout::Xterm);
  // rxvt numbers Shift-Fn as F(n+10) too; the description's kf13 decides
  // where it says.
  EXPECT_EQ(platform::LayoutForTerminal("rxvt-unicode-256color"), FunctionKeyLayout::LinuxConsole);
  EXPECT_EQ(platform::LayoutForTerminal("my-term", "\033[25~"), FunctionKeyLayout::LinuxConsole);
  EXPECT_EQ(platform::LayoutForTerminal("rxvt-like", "\033[1;2P"), FunctionKeyLayout::Xterm);
  EXPECT_EQ(platform::LayoutForTerminal("screen-256color", ""), FunctionKeyLayout::Xterm);
}

// rxvt's own forms, bound in every layout: what urxvt sends for the keys of
// the key bars and the Ctrl-PgUp / Ctrl-PgDn of the holes.
TEST(KeyDecoder, RxvtModifiedKeysAreBound) {
  struct Row {
    const char* sequence;
    const char* name;
  };
  const Row rows[] = {
      {"\033[11~", "F1"},    {"\033[14~", "F4"},    {"\033[25~", "S-F3"},  {"\033[26~", "S-F4"},
      {"\033[31~", "S-F7"},  {"\033[32~", "S-F8"},  {"\033[34~", "S-F10"}, {"\033[23$", "S-F11"},
      {"\033[11^", "C-F1"},  {"\033[18^", "C-F7"},  {"\033[24^", "C-F12"}, {"\033[31^", "C-F7"},
      {"\033[5^", "C-PgUp"}, {"\033[6^", "C-PgDn"}, {"\033[7^", "C-Home"}, {"\033[8^", "C-End"},
      {"\033[2^", "C-Ins"},  {"\033[3^", "C-Del"},  {"\033[5$", "PgUp"},   {"\033[8$", "End"},
      {"\033[6@", "C-PgDn"}, {"\033[a", "Up"},      {"\033[d", "Left"},    {"\033Oc", "C-Right"},
      {"\033Od", "C-Left"},
  };
  for (const Row& r : rows) {
    std::string visible = std::string("ESC") + (r.sequence + 1);
    const platform::KeyBinding* found = BindingFor(r.sequence);
    ASSERT_NE(found, nullptr) << visible << " is not bound";
    for (FunctionKeyLayout layout : {FunctionKeyLayout::Xterm, FunctionKeyLayout::LinuxConsole})
      EXPECT_EQ(Decoded(layout, Fn(found->code)), ShowName(r.name)) << visible;
  }
}

TEST(KeyDecoder, StandardNcursesKeys) {
  struct Row {
    const char* what;
    int code;
    const char* name;  // nullptr: gives no key
  };
  const Row rows[] = {
      {"KEY_HOME", KEY_HOME, "Home"},
      {"KEY_END", KEY_END, "End"},
      {"KEY_PPAGE", KEY_PPAGE, "PgUp"},
      {"KEY_NPAGE", KEY_NPAGE, "PgDn"},
      {"KEY_UP", KEY_UP, "Up"},
      {"KEY_DOWN", KEY_DOWN, "Down"},
      {"KEY_LEFT", KEY_LEFT, "Left"},
      {"KEY_RIGHT", KEY_RIGHT, "Right"},
      {"KEY_IC", KEY_IC, "Ins"},
      {"KEY_DC", KEY_DC, "Del"},
      {"KEY_BTAB", KEY_BTAB, "S-Tab"},
      {"KEY_BACKSPACE", KEY_BACKSPACE, "BS"},
      {"KEY_ENTER", KEY_ENTER, "Enter"},
      {"KEY_SLEFT", KEY_SLEFT, "Left"},
      {"KEY_SR", KEY_SR, "Up"},
      {"KEY_SDC", KEY_SDC, "Del"},
      {"KEY_A1", KEY_A1, "Home"},
      {"KEY_C3", KEY_C3, "PgDn"},
      {"KEY_MOUSE", KEY_MOUSE, nullptr},
      {"KEY_RESIZE", KEY_RESIZE, nullptr},
      {"extended", KEY_MAX + 40, nullptr},
  };
  for (const Row& r : rows)
    EXPECT_EQ(Decoded(FunctionKeyLayout::Xterm, Fn(r.code)), r.name ? ShowName(r.name) : "nothing")
        << r.what;
}

TEST(KeyDecoder, Characters) {
  struct Row {
    const char* what;
    char32_t c;
    std::string expected;
  };
  const Row rows[] = {
      {"a", 'a', "1E/61 'a'"},
      {"A", 'A', "1E/41 'A'"},
      {"1", '1', "02/31 '1'"},
      {"space", ' ', ShowName("Space")},
      {"~", '~', "29/7E '~'"},
      {"CR is Enter", 0x0D, ShowName("Enter")},
      {"Tab", 0x09, ShowName("Tab")},
      {"DEL is Backspace", 0x7F, ShowName("BS")},
      {"BS is Backspace", 0x08, ShowName("BS")},
      {"LF is Ctrl-J", 0x0A, ShowName("C-j")},
      {"Ctrl-C", 0x03, ShowName("C-c")},
      {"Ctrl-S", 0x13, ShowName("C-s")},
      {"Ctrl-Q", 0x11, ShowName("C-q")},
      {"Ctrl-Z", 0x1A, ShowName("C-z")},
      {"Ctrl-\\ is Ctrl-Break", 0x1C, "00/00 Break"},
      {"Ctrl-@", 0x00, "03/00 C-@"},
      {"Ctrl-]", 0x1D, "1B/1D char 1Dh"},
      {"e acute is 82h", 0xE9, "00/82 char 82h"},
      {"light shade is B0h", 0x2591, "00/B0 char B0h"},
      {"beta is E1h", 0x03B2, "00/E1 char E1h"},
      // Not a byte, but not lost without a word: a field clicks at it.
      {"euro has no glyph", 0x20AC, ShowName("NoGlyph")},
      {"C1 control", 0x0085, ShowName("NoGlyph")},
      {"emoji", 0x1F600, ShowName("NoGlyph")},
  };
  for (const Row& r : rows)
    EXPECT_EQ(Decoded(FunctionKeyLayout::Xterm, Ch(r.c)), r.expected) << r.what;
}

TEST(KeyDecoder, CtrlLettersCarryTheLettersScanCode) {
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    char32_t code = static_cast<char32_t>(letter - 'a' + 1);
    auto key = platform::KeyPressForInput(FunctionKeyLayout::Xterm, Ch(code));
    ASSERT_TRUE(key) << "Ctrl-" << letter;
    EXPECT_EQ(key->ascii, code) << "Ctrl-" << letter;
    // Backspace, Tab and Enter share their codes with Ctrl-H, Ctrl-I and
    // Ctrl-M and are the keys people mean.
    if (letter == 'h' || letter == 'i' || letter == 'm') continue;
    EXPECT_EQ(key->scan, platform::KeyPressForChar(static_cast<uint8_t>(letter)).scan)
        << "Ctrl-" << letter;
  }
}

struct Script {
  const char* what;
  std::vector<TerminalInput> inputs;  // a null function key means: the delay passes
  std::string expected;
};

TerminalInput Timeout() {
  return {true, 0};
}

std::string Feed(const std::vector<TerminalInput>& inputs) {
  KeyDecoder decoder;
  std::vector<KeyPress> out;
  for (TerminalInput in : inputs) {
    if (in.functionKey && in.code == 0)
      platform::DecodeEscapeTimeout(decoder, out);
    else
      platform::DecodeInput(decoder, in, out);
  }
  return Show(out) + (decoder.escapePending ? " (Esc pending)" : "");
}

TEST(KeyDecoder, EscapeJoinsTheNextKeyAsAlt) {
  const Script scripts[] = {
      {"Esc alone", {Ch(27), Timeout()}, "01/1B Esc"},
      {"Esc waits", {Ch(27)}, " (Esc pending)"},
      {"Alt-a", {Ch(27), Ch('a')}, "1E/00 A-A"},
      {"Alt-Shift-a", {Ch(27), Ch('A')}, "1E/00 A-A"},
      {"Alt-x", {Ch(27), Ch('x')}, "2D/00 A-X"},
      {"Alt-1", {Ch(27), Ch('1')}, "78/00 A-1"},
      {"Alt-=", {Ch(27), Ch('=')}, "83/00 A-="},
      {"Alt-!", {Ch(27), Ch('!')}, "78/00 A-1"},
      {"Alt-;", {Ch(27), Ch(';')}, "27/00 A-;"},
      {"Alt-Backspace", {Ch(27), Ch(0x7F)}, "0E/00 A-BS"},
      {"Alt-Tab", {Ch(27), Ch(0x09)}, "A5/00 A-Tab"},
      {"Alt-Enter", {Ch(27), Ch(0x0D)}, "1C/00 A-Enter"},
      {"Alt-F7", {Ch(27), Fn(KEY_F(7))}, Show(*platform::KeyPressByName("A-F7"))},
      {"Alt-Shift-F7", {Ch(27), Fn(KEY_F(19))}, Show(*platform::KeyPressByName("A-F7"))},
      {"Alt-Home", {Ch(27), Fn(KEY_HOME)}, Show(*platform::KeyPressByName("A-Home"))},
      {"Esc then Ctrl-F7", {Ch(27), Fn(KEY_F(31))}, "01/1B Esc, " + ShowName("C-F7")},
      {"Esc then Ctrl-A", {Ch(27), Ch(1)}, "01/1B Esc, " + ShowName("C-a")},
      {"Esc then e acute", {Ch(27), Ch(0xC3), Ch(0xA9)}, "01/1B Esc, 00/82 char 82h"},
      {"Esc Esc", {Ch(27), Ch(27), Timeout()}, "01/1B Esc, 01/1B Esc"},
      {"Esc Esc x", {Ch(27), Ch(27), Ch('x')}, "01/1B Esc, 2D/00 A-X"},
      {"a delay without Esc", {Ch('a'), Timeout()}, "1E/61 'a'"},
      {"Esc then a key without a code", {Ch(27), Fn(KEY_MOUSE)}, "01/1B Esc"},
  };
  for (const Script& s : scripts) EXPECT_EQ(Feed(s.inputs), s.expected) << s.what;
}

// Characters come as the terminal's bytes, gathered here; what breaks a
// character (a stray byte, a start whose rest never comes) gives no key and
// takes nothing else with it.
TEST(KeyDecoder, BytesGatherIntoCharacters) {
  TerminalInput drop = {true, -1};  // the read loop gives up on a partial character
  auto feed = [&](const std::vector<TerminalInput>& inputs) {
    KeyDecoder decoder;
    std::vector<KeyPress> out;
    for (TerminalInput in : inputs) {
      if (in.functionKey && in.code == -1)
        platform::DropPartialCharacter(decoder);
      else
        platform::DecodeInput(decoder, in, out);
    }
    return Show(out) + (decoder.partialCharacter.empty() ? "" : " (partial)");
  };
  const Script scripts[] = {
      {"e acute", {Ch(0xC3), Ch(0xA9)}, "00/82 char 82h"},
      {"light shade, three bytes", {Ch(0xE2), Ch(0x96), Ch(0x91)}, "00/B0 char B0h"},
      {"a start waits for its rest", {Ch(0xE2), Ch(0x96)}, " (partial)"},
      {"a, e acute split, b",
       {Ch('a'), Ch(0xC3), Ch(0xA9), Ch('b')},
       "1E/61 'a', 00/82 char 82h, 30/62 'b'"},
      {"stray FFh bytes", {Ch(0xFF), Ch(0xFF), Ch(0xFF), Ch('a')}, "1E/61 'a'"},
      {"a lone continuation byte", {Ch(0xA9), Ch('a')}, "1E/61 'a'"},
      {"a new start ends the old one", {Ch(0xE2), Ch(0xC3), Ch(0xA9)}, "00/82 char 82h"},
      {"a key ends a start", {Ch(0xC3), Ch('a'), Ch(0xA9)}, "1E/61 'a'"},
      {"a function key ends a start", {Ch(0xC3), Fn(KEY_F(1)), Ch(0xA9)}, ShowName("F1")},
      {"the rest after the start was dropped", {Ch(0xC3), drop, Ch(0xA9), Ch('b')}, "30/62 'b'"},
      {"a four-byte character without a glyph",
       {Ch(0xF0), Ch(0x9F), Ch(0x98), Ch(0x80)},
       ShowName("NoGlyph")},
  };
  for (const Script& s : scripts) EXPECT_EQ(feed(s.inputs), s.expected) << s.what;
}

// The host's own bindings, xterm's modified keys crossed with every modifier
// parameter: m = 1 + (Shift 1, Alt 2, Ctrl 4); Alt outweighs Ctrl outweighs
// Shift, as in the BIOS; the PC's cursor keys have no Shift form.
TEST(KeyDecoder, ExtraBindingsCrossedWithModifiers) {
  struct Template {
    const char* before;  // sequence up to the modifier
    const char* after;
    const char* name;
    bool functionKey;
  };
  const Template templates[] = {
      {"\033[1;", "P", "F1", true},    {"\033[1;", "S", "F4", true},
      {"\033O", "Q", "F2", true},      {"\033[15;", "~", "F5", true},
      {"\033[18;", "~", "F7", true},   {"\033[21;", "~", "F10", true},
      {"\033[24;", "~", "F12", true},  {"\033[1;", "D", "Left", false},
      {"\033[1;", "A", "Up", false},   {"\033[1;", "H", "Home", false},
      {"\033[1;", "F", "End", false},  {"\033[5;", "~", "PgUp", false},
      {"\033[6;", "~", "PgDn", false}, {"\033[2;", "~", "Ins", false},
      {"\033[3;", "~", "Del", false},
  };
  const char* prefix[9] = {"", "", "S-", "A-", "A-", "C-", "C-", "A-", "A-"};
  const auto& bindings = platform::ExtraKeyBindings();
  for (const Template& t : templates)
    for (int m = 2; m <= 8; ++m) {
      std::string sequence = std::string(t.before) + std::to_string(m) + t.after;
      std::string visible = "ESC" + sequence.substr(1);
      std::string p = prefix[m];
      if (!t.functionKey && p == "S-") p = "";
      const platform::KeyBinding* found = nullptr;
      for (const auto& b : bindings)
        if (b.sequence == sequence) found = &b;
      ASSERT_NE(found, nullptr) << visible << " is not bound";
      EXPECT_EQ(Decoded(FunctionKeyLayout::Xterm, Fn(found->code)), ShowName(p + t.name))
          << visible;
      // The same code means the same key on the Linux console.
      EXPECT_EQ(Decoded(FunctionKeyLayout::LinuxConsole, Fn(found->code)), ShowName(p + t.name))
          << visible << " (Linux console)";
    }
}

// The alternates of Home and End, the Linux console's keys, and the plain
// VT220 forms a terminal sends whatever its description says (vt100's knows
// none of PgUp, PgDn, Ins, Del, F5 and up).
TEST(KeyDecoder, AlternateAndVt220SequencesAreBound) {
  struct Row {
    const char* sequence;
    const char* name;
    const char* linuxName;  // nullptr: the same key on the Linux console
  };
  const Row rows[] = {
      {"\033[1~", "Home", nullptr}, {"\033[7~", "Home", nullptr}, {"\033[H", "Home", nullptr},
      {"\033OH", "Home", nullptr},  {"\033[4~", "End", nullptr},  {"\033[8~", "End", nullptr},
      {"\033[F", "End", nullptr},   {"\033OF", "End", nullptr},   {"\033[[A", "F1", nullptr},
      {"\033[[E", "F5", nullptr},   {"\033[Z", "S-Tab", nullptr}, {"\033[5~", "PgUp", nullptr},
      {"\033[6~", "PgDn", nullptr}, {"\033[2~", "Ins", nullptr},  {"\033[3~", "Del", nullptr},
      {"\033OP", "F1", nullptr},    {"\033OS", "F4", nullptr},    {"\033[15~", "F5", nullptr},
      {"\033[17~", "F6", nullptr},  {"\033[21~", "F10", nullptr}, {"\033[23~", "F11", "S-F1"},
      {"\033[24~", "F12", "S-F2"},
  };
  for (const Row& r : rows) {
    std::string visible = std::string("ESC") + (r.sequence + 1);
    const platform::KeyBinding* found = BindingFor(r.sequence);
    ASSERT_NE(found, nullptr) << visible << " is not bound";
    EXPECT_EQ(Decoded(FunctionKeyLayout::Xterm, Fn(found->code)), ShowName(r.name)) << visible;
    EXPECT_EQ(Decoded(FunctionKeyLayout::LinuxConsole, Fn(found->code)),
              ShowName(r.linuxName ? r.linuxName : r.name))
        << visible << " (Linux console)";
  }
}

// ncurses keeps the bindings in a trie: a sequence that is a prefix of
// another would swallow it.
TEST(KeyDecoder, ExtraBindingsAreUniqueAndPrefixFree) {
  const auto& bindings = platform::ExtraKeyBindings();
  for (size_t i = 0; i < bindings.size(); ++i)
    for (size_t j = 0; j < bindings.size(); ++j) {
      if (i == j) continue;
      const std::string& a = bindings[i].sequence;
      const std::string& b = bindings[j].sequence;
      EXPECT_FALSE(b.compare(0, a.size(), a) == 0)
          << "ESC" << a.substr(1) << " is a prefix of ESC" << b.substr(1);
    }
}

}  // namespace

namespace {

// Between the marks of a bracketed paste only characters come, each marked
// as pasted: the terminal's reading of a pasted escape sequence (F4), an Esc
// byte, Enter and other controls give nothing, so a pasted text can never
// act as a command or answer a question. An Esc typed before the paste is
// an Esc of its own; after the end mark keys are typed again.
TEST(KeyDecoder, APasteGivesOnlyPastedCharacters) {
  KeyDecoder decoder;
  std::vector<KeyPress> out;
  const std::vector<TerminalInput> items = {Ch(0x1B),
                                            Fn(platform::PasteStartCode),
                                            Ch('y'),
                                            Ch(0x1B),
                                            Fn(KEY_F(4)),
                                            Ch('O'),
                                            Ch(0x0D),
                                            Ch(0x09),
                                            Ch(0xC3),
                                            Ch(0xA9),
                                            Fn(KEY_UP),
                                            Ch(0x7F),
                                            Fn(platform::PasteEndCode),
                                            Ch('y')};
  for (TerminalInput item : items) platform::DecodeInput(decoder, item, out);
  ASSERT_EQ(out.size(), 5u) << Show(out);
  EXPECT_EQ(Show(out[0]), ShowName("Esc"));
  EXPECT_FALSE(out[0].pasted);
  for (size_t i = 1; i < 4; ++i) EXPECT_TRUE(out[i].pasted) << Show(out[i]);
  EXPECT_EQ(out[1].ascii, 'y');
  EXPECT_EQ(out[2].ascii, 'O');
  EXPECT_EQ(out[3].ascii, 0x82) << "e acute, in code page 437";
  EXPECT_EQ(out[4].ascii, 'y');
  EXPECT_FALSE(out[4].pasted);
  EXPECT_FALSE(decoder.pasting);
}

TEST(KeyDecoder, ThePasteMarksAreBound) {
  size_t found = 0;
  for (const platform::KeyBinding& b : platform::ExtraKeyBindings()) {
    if (b.sequence == "\033[200~") found += b.code == platform::PasteStartCode;
    if (b.sequence == "\033[201~") found += b.code == platform::PasteEndCode;
  }
  EXPECT_EQ(found, 2u);
}

}  // namespace
