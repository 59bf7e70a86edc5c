// Leaks of system libraries that the platform tests reach, never of our own code; one list for
// the whole program, since LeakSanitizer asks for it once.
//  - The C library's newlocale keeps the search path it builds from LOCPATH, once for every
//    environment the number-format test reads its conventions in.
//  - SDL's D-Bus connection under X keeps a buffer of that library's until the process ends.
//  - SDL's PulseAudio driver asks the server about each device that changes (a sink does as a
//    stream starts or stops on it) and never lets go of the requests, which PulseAudio's client
//    library allocates: our code allocates nothing there.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:__argz_add_sep\n"
         "leak:libdbus-1.so\n"
         "leak:libpulse.so\n";
}
