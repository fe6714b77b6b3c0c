# KORVEL_SANITIZE: the sanitizers every target is built with, "address;undefined" or "thread"
# (empty: none). Any sanitizer report ends the program with a failure: UBSan does not recover, and
# the test programs stop at the first report (tests/SanitizerOptions.cpp). KORVEL_SANITIZED is
# defined for the code, which then builds its CPU-dispatched clones as plain functions: their
# resolvers run before the sanitizer runtime is set up.
set(KORVEL_SANITIZE "" CACHE STRING "Sanitizers: empty, \"address;undefined\" or \"thread\"")

if(KORVEL_SANITIZE)
  foreach(sanitizer IN LISTS KORVEL_SANITIZE)
    if(NOT sanitizer MATCHES "^(address|undefined|thread)$")
      message(FATAL_ERROR "KORVEL_SANITIZE: unknown sanitizer '${sanitizer}' "
                          "(address, undefined or thread)")
    endif()
  endforeach()
  if("thread" IN_LIST KORVEL_SANITIZE AND "address" IN_LIST KORVEL_SANITIZE)
    message(FATAL_ERROR "KORVEL_SANITIZE: the thread and address sanitizers cannot be combined")
  endif()
  list(JOIN KORVEL_SANITIZE "," sanitizers)
  # -g1: line tables for the reports' stacks at little build cost.
  add_compile_options(-fsanitize=${sanitizers} -fno-sanitize-recover=all -fno-omit-frame-pointer
                      -g1)
  add_link_options(-fsanitize=${sanitizers})
  add_compile_definitions(KORVEL_SANITIZED)
endif()
