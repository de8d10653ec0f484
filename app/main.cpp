// The executable: picks the terminal host and runs the program on it.
#include <cstdio>

int main() {
  std::puts("Dexlon 7.0");
  return 0;
}
