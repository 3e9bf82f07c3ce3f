// Allocations that system libraries keep until the process ends and that the leak checker
// reports: D-Bus, which SDL opens under X11 and never shuts down, and the software GL driver,
// which keeps some compiled shader state past the deletion of a program. One definition for
// the whole test program.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:swrast_dri.so\n";
}
