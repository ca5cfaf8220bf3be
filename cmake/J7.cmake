# Helpers shared by every folder's CMakeLists.txt.

# j7_library(<name> SOURCES ... [LIBS ...])
# A static library whose headers are included from the repository root,
# e.g. #include "platform/RunLoop.h".
function(j7_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  if(ARG_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  endif()
endfunction()

# A test's time limit only catches a hang. The sanitizers make a program several times slower, and a loaded
# two-core machine slower again, so their builds give every limit three times the room.
function(j7_scaled_timeout out seconds)
  if(J7_SANITIZE)
    math(EXPR seconds "${seconds} * 3")
  endif()
  set(${out} ${seconds} PARENT_SCOPE)
endfunction()

# j7_add_gtest(<out> <name> <shards> <command>...)
# A GoogleTest program as CTest tests, their names put into <out>: one test <name>, or with <shards> above 1 one test
# per shard, <name>_<i>of<shards>, each a process of its own that runs its share of the cases (GoogleTest's sharding:
# every case in exactly one shard, in the program's order). A program whose cases take minutes each on a slow, busy
# machine is split so that each test's limit stays one its share cannot reach.
function(j7_add_gtest out name shards)
  set(names "")
  if(shards GREATER 1)
    foreach(shard RANGE 1 ${shards})
      math(EXPR index "${shard} - 1")
      add_test(NAME ${name}_${shard}of${shards} COMMAND ${ARGN})
      set_tests_properties(${name}_${shard}of${shards} PROPERTIES
        ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}")
      list(APPEND names ${name}_${shard}of${shards})
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${ARGN})
    set(names ${name})
  endif()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# j7_test(<name> LABEL <area> SOURCES ... [LIBS ...] [ENVIRONMENT ...] [TIMEOUT seconds] [SHARDS n])
# One GoogleTest program registered as one CTest test (or one per shard, see j7_add_gtest), labelled by area.
function(j7_test name)
  cmake_parse_arguments(ARG "" "LABEL;TIMEOUT;SHARDS" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  j7_add_gtest(tests ${name} ${ARG_SHARDS} ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  j7_scaled_timeout(timeout ${ARG_TIMEOUT})
  set_tests_properties(${tests} PROPERTIES LABELS "${ARG_LABEL}" TIMEOUT ${timeout})
  if(ARG_ENVIRONMENT)
    set_property(TEST ${tests} APPEND PROPERTY ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
endfunction()

# j7_bench(<name> SOURCES ... [LIBS ...])
# A Google Benchmark program; CI runs each once with a minimal time as a smoke test.
function(j7_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark Threads::Threads)
  add_test(NAME ${name}_smoke COMMAND ${name} --benchmark_min_time=0.001)
  set_tests_properties(${name}_smoke PROPERTIES LABELS "bench")
endfunction()

# j7_fuzz(<name> SOURCES ... [LIBS ...] [INCLUDES ...] [SEEDS <program>] [RUNS n] [LABEL area] [OPTIONS ...])
# A libFuzzer program, where the compiler has libFuzzer (clang) and J7_FUZZ is on. The sources it should see
# the coverage of are compiled into it. SEEDS names a program that writes a seed corpus into the folder given
# as its argument; OPTIONS are the libFuzzer options every run takes (-max_len and the like). CTest runs it
# briefly; tools/fuzz.sh runs every target for a given time from the list in <build>/fuzz-targets.txt.
option(J7_FUZZ "Build the libFuzzer targets (clang only)" ON)
set(J7_FUZZ_ENABLED OFF)
if(J7_FUZZ AND NOT J7_SANITIZE MATCHES "thread")
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_FLAGS "-fsanitize=fuzzer")
  check_cxx_source_compiles([[
#include <cstddef>
#include <cstdint>
extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, std::size_t) { return 0; }
]] J7_HAVE_LIBFUZZER)
  unset(CMAKE_REQUIRED_FLAGS)
  if(J7_HAVE_LIBFUZZER)
    set(J7_FUZZ_ENABLED ON)
  endif()
endif()
if(J7_SANITIZE)
  set(J7_FUZZ_FLAGS -fsanitize=fuzzer)
else()
  set(J7_FUZZ_FLAGS -fsanitize=fuzzer,address,undefined)
endif()

function(j7_fuzz name)
  cmake_parse_arguments(ARG "" "SEEDS;RUNS;LABEL" "SOURCES;LIBS;INCLUDES;OPTIONS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}" ${ARG_INCLUDES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Threads::Threads)
  target_compile_options(${name} PRIVATE ${J7_FUZZ_FLAGS})
  target_link_options(${name} PRIVATE ${J7_FUZZ_FLAGS})
  set(corpus "")
  set(seeds "-")
  if(ARG_SEEDS)
    set(corpus "${CMAKE_CURRENT_BINARY_DIR}/${name}-seeds")
    set(seeds "$<TARGET_FILE:${ARG_SEEDS}>")
    add_test(NAME ${name}_seeds COMMAND ${ARG_SEEDS} ${corpus})
    set_tests_properties(${name}_seeds PROPERTIES LABELS "${ARG_LABEL}" FIXTURES_SETUP ${name}_corpus)
  endif()
  if(NOT ARG_RUNS)
    set(ARG_RUNS 20000)
  endif()
  add_test(NAME ${name}_smoke COMMAND ${name} -runs=${ARG_RUNS} -seed=1 ${ARG_OPTIONS} ${corpus})
  set_tests_properties(${name}_smoke PROPERTIES LABELS "${ARG_LABEL}" TIMEOUT 300)
  if(ARG_SEEDS)
    set_tests_properties(${name}_smoke PROPERTIES FIXTURES_REQUIRED ${name}_corpus)
  endif()
  # One line per target: name, program, seed writer or "-", options.
  list(JOIN ARG_OPTIONS " " options)
  set_property(GLOBAL APPEND PROPERTY J7_FUZZ_LIST "${name}\t$<TARGET_FILE:${name}>\t${seeds}\t${options}\n")
endfunction()

# Window tests on an X server of their own (label x11) run through tools/xvfb-run.sh: each starts its own server on
# a display the server picks itself, so they run beside each other and beside other test runs on the machine.
# Without Xvfb they use $DISPLAY or skip.
find_program(J7_XVFB Xvfb)
find_program(J7_XAUTH xauth)
set(J7_X11_RUN "")
if(J7_XVFB AND J7_XAUTH)
  set(J7_X11_RUN "${PROJECT_SOURCE_DIR}/tools/xvfb-run.sh")
endif()
