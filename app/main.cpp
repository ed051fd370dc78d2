// Until the editor and the main window exist, quibo starts the most complete program
// there is; see README.md.
#include <cstdio>

int main() {
  std::puts("quibo: the engine libraries are built; the window comes with the editor.");
  return 0;
}
