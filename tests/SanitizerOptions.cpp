// The sanitizer runtimes' defaults for the test programs (the *_OPTIONS environment variables
// still add to them): stop at the first report, so that the test fails there, with a stack. The
// address sanitizer also looks for leaks, stack use after return and strings read past their end.
#if defined(KORVEL_SANITIZED)

extern "C" {

const char* __asan_default_options() {
  return "halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1";
}

const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

const char* __tsan_default_options() { return "halt_on_error=1:second_deadlock_stack=1"; }

}  // extern "C"

#endif
