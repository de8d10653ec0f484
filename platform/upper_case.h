// DOS's upper-casing of names: the letters a to z, nothing else. The
// program shows and compares names upper-cased; the name handed to the file
// system keeps the case it was given.
#pragma once

#include <string>

namespace platform {

constexpr char UpperCase(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string UpperCased(std::string s) {
  for (char& c : s) c = UpperCase(c);
  return s;
}

}  // namespace platform
