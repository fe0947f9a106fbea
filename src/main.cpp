// Cinetrove: the program is one call of the main procedure.
#include <cstdio>

int main() {
  std::fputs("Cinetrove: the main procedure is not built yet.\n", stderr);
  return 2;
}
