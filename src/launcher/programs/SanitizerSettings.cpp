// Linked into every test and benchmark program, and into the programs of the sanitizer build.
//
// Mesa's drivers, unloaded, leave LeakSanitizer nothing to symbolise their allocations with, and
// the system bus library keeps a cache for the life of the process: keep drivers loaded and let
// that cache be. The software driver also loses about 1 MiB with each multisampled offscreen
// surface it destroys (nothing without multisampling): a test program opens dozens of windows,
// the game one.
extern "C" int dlclose(void*) {
    return 0;
}
// The leak sanitizer looks this function up by its name.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus\nleak:swrast_dri.so\n";
}
