// Leaks the leak checker leaves out of the sanitizer build's programs: libdbus keeps a block of the
// D-Bus connection SDL's X driver opens to the exit, whether SDL was closed or the start was refused
// (the library's own, nothing the program holds or can free).
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
