// Leaks the leak checker leaves out of the fuzz runs: fontconfig loses a few bytes of each
// configuration file it parses while the toolkit starts (once a process, in the library's own
// code, nothing the program holds or can free).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
