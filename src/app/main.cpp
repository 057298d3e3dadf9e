// Program entry. The main window and start-up are not built yet; until then
// the program says so and exits.
#include <cstdio>

int main() {
  std::puts("Vexnor: the main window is not built yet; run the tests with scripts/test.sh.");
  return 0;
}
