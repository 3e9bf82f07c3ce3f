// Allocations that system libraries keep until the process ends and that the leak checker
// reports when windows are made under X11: D-Bus (which SDL opens for the screensaver and input
// methods) is never shut down. One definition for the whole test program.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
