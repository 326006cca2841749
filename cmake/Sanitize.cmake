# VARRICK_SANITIZE: every target built with AddressSanitizer and UndefinedBehaviorSanitizer;
# any report ends the program with a failure. VARRICK_FUZZ (clang only): the libFuzzer
# harnesses of tests/fuzz, with the project's code instrumented for coverage.
option(VARRICK_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(VARRICK_FUZZ "Build the libFuzzer harnesses (needs clang)" OFF)
# VARRICK_TSAN: every target built with ThreadSanitizer; the first report ends the program
# with a failure. Reports wholly inside Debian's uninstrumented Qt and glibc are named,
# each with its reason, in cmake/tsan.supp.
option(VARRICK_TSAN "Build with ThreadSanitizer" OFF)

if(VARRICK_TSAN AND (VARRICK_SANITIZE OR VARRICK_FUZZ))
  message(FATAL_ERROR "VARRICK_TSAN cannot be combined with VARRICK_SANITIZE or VARRICK_FUZZ")
endif()

if(VARRICK_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "VARRICK_FUZZ needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
endif()

if(VARRICK_SANITIZE)
  set(sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${sanitize_flags})
  add_link_options(${sanitize_flags})
  add_library(varrick_sanitizer_options OBJECT ${CMAKE_CURRENT_LIST_DIR}/sanitizer_options.cpp)
endif()
if(VARRICK_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
if(VARRICK_TSAN)
  set(tsan_flags -fsanitize=thread -fno-omit-frame-pointer)
  add_compile_options(${tsan_flags})
  add_link_options(${tsan_flags})
  add_library(varrick_sanitizer_options OBJECT ${CMAKE_CURRENT_LIST_DIR}/tsan_options.cpp)
  target_compile_definitions(varrick_sanitizer_options PRIVATE
    VARRICK_TSAN_SUPPRESSIONS="${CMAKE_CURRENT_LIST_DIR}/tsan.supp")
endif()

# Gives every executable under dir the sanitizer build's default options.
function(varrick_sanitizer_defaults dir)
  if(NOT VARRICK_SANITIZE AND NOT VARRICK_TSAN)
    return()
  endif()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_link_libraries(${t} PRIVATE varrick_sanitizer_options)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    varrick_sanitizer_defaults(${sub})
  endforeach()
endfunction()
