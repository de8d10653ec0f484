#include "platform/terminal/terminfo_facts.h"

#include <gtest/gtest.h>

namespace {

// Capabilities go to the terminal as bytes: a padding mark ($<50> in
// vt100's clear) written as it stands would show as text.
TEST(TerminfoFacts, PaddingMarksAreRemoved) {
  struct Row {
    const char* capability;
    const char* expected;
  };
  const Row rows[] = {
      {"\033[H\033[J$<50>", "\033[H\033[J"},
      {"\033[m\017$<2>", "\033[m\017"},
      {"\033[%i%p1%d;%p2%dH$<5*/>", "\033[%i%p1%d;%p2%dH"},
      {"$<3>\033[?5h$<100/>\033[?5l", "\033[?5h\033[?5l"},
      {"\033[?1049h", "\033[?1049h"},
      {"costs $5 <no mark>", "costs $5 <no mark>"},
      {"an unclosed $<5", "an unclosed $<5"},
      {"", ""},
  };
  for (const Row& r : rows) EXPECT_EQ(platform::WithoutPadding(r.capability), r.expected);
}

}  // namespace
