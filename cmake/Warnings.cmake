# Project-wide compiler flags: every target is built -Wall -Wextra clean.
# -Werror is for the project's own checks (tools/test.sh turns it on); a user
# building with another compiler version must not fail on its new warnings.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>)
if(VELIMAR_WERROR)
  add_compile_options(-Werror)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # At -O3 GCC 12 inlines std::string deep enough to report members of
  # aggregates built from initializer lists maybe uninitialised, and a
  # literal + std::string as an overlapping copy, where neither is so.
  add_compile_options($<$<CONFIG:Release>:-Wno-maybe-uninitialized> $<$<CONFIG:Release>:-Wno-restrict>)
endif()

if(NOT VELIMAR_SANITIZE)
  # No sanitizer (OFF, as older build folders have it cached, included).
elseif(VELIMAR_SANITIZE STREQUAL "address" OR VELIMAR_SANITIZE STREQUAL "ON")
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # The sanitizers' instrumentation makes GCC 12 see uninitialised reads in
    # std::optional and std::expected that are not there.
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
  add_link_options(-fsanitize=address,undefined)
elseif(VELIMAR_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
else()
  message(FATAL_ERROR "VELIMAR_SANITIZE is \"${VELIMAR_SANITIZE}\": use address, thread or nothing")
endif()

if(VELIMAR_FUZZ)
  # Coverage for libFuzzer in every library; the targets link the fuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
    -fsanitize-coverage-ignorelist=${PROJECT_SOURCE_DIR}/fuzz/coverage-ignore.txt)
  add_link_options(-fsanitize=address,undefined)
endif()

if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # libstdc++ 12 hides <expected> unless the compiler reports the C++20 concepts
  # feature macro at its final value; clang 16 implements what <expected> needs
  # (conditionally trivial special members) but still reports the older value.
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-D__cpp_concepts=202002L> -Wno-macro-redefined -Wno-builtin-macro-redefined)
endif()
