// Built into every executable of a sanitizer build, so a test or harness run by hand
// stops at the first report exactly as it does under ctest.

extern "C" {

const char* __asan_default_options() {
    return "halt_on_error=1:abort_on_error=0:detect_leaks=1:detect_stack_use_after_return=1:"
           "strict_init_order=1:check_initialization_order=1";
}

const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

// Leak detection stays on: Qt and fontconfig, though not instrumented, leave nothing
// reported when the tests end. A system library that does is named here by its own
// frames alone, never a function of ours, each with its reason.
//
// libdbus: with no session bus, Qt's X platform still asks libdbus for one at start-up,
// and libdbus keeps what it allocated for the failed connection (about 1 KB) for the
// life of the process; nothing of ours holds or can free it.
// libcups: building a PPD's cache (_ppdCacheCreateWithPPD, as marking a queue's options
// does) loses a few of the names it copies for some drivers' choices, the HP LaserJet
// sample driver's among them: they are leaked directly, with no pointer left to them in
// the cache that ppdClose frees.
const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\nleak:_ppdCacheCreateWithPPD\n"; }

}
