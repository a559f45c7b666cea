// The game's executable: the start-up, then the game flow until the program ends.
#include "brellies/bprogram.h"

int main(int argc, char** argv) { program_main(argc, argv); }
