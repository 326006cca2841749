// Built into every executable of a sanitizer build, so a test or harness run by hand
// stops at the first report exactly as it does under ctest.

extern "C" {

const char* __asan_default_options() {
    return "halt_on_error=1:abort_on_error=0:detect_leaks=1:detect_stack_use_after_return=1:"
           "strict_init_order=1:check_initialization_order=1";
}

const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

// Leak detection stays on with no suppressions: Qt and fontconfig, though not
// instrumented, leave nothing reported when the tests end. Should a system library ever
// need one, name only that library's frames here, never a function of ours.

}
