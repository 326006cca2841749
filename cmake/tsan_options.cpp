// Built into every executable of the ThreadSanitizer build, so a test run by hand stops
// at the first report exactly as it does under ctest.

extern "C" const char* __tsan_default_options() {
    return "halt_on_error=1:abort_on_error=0:exitcode=66:second_deadlock_stack=1:"
           "suppressions=" VARRICK_TSAN_SUPPRESSIONS;
}
