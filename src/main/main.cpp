// The game executable. Start-up, the command line and the tournament runner
// come with the application layer; until then it only says so.
#include <cstdio>

int main() {
  std::fputs("tarnwick: the interactive mode is not built yet\n", stderr);
  return 1;
}
