// The entry point of the example and the test hosts, which are not part of the product: gets the
// command line from the system's C library and calls main.

extern "C" {
int __getmainargs(int* argc, char*** argv, char*** environment, int expand_wildcards, int* mode);
[[noreturn]] void exit(int status);
int ProgramMain(int argc, char** argv) asm("_main");

// A main that is compiled for the MinGW target calls this to run static initialisers; it has none.
void __main() {}

void ProgramEntry() {
  int argc = 0;
  char** argv = nullptr;
  char** environment = nullptr;
  int mode = 0;
  __getmainargs(&argc, &argv, &environment, 0, &mode);
  exit(ProgramMain(argc, argv));
}
}
