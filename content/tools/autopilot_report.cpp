// Prints the autopilot's last report on the campaign (written when this
// program is built). Usage: autopilot_report <report file>
#include <cstdio>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <report file>\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "autopilot_report: no report at %s\n", argv[1]);
    return 1;
  }
  std::cout << in.rdbuf();
  return 0;
}
