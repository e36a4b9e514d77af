# Builds the fuzz target with clang++ and runs it for a bounded time.
#   cmake -DSOURCE_DIR=... -DBUILD_DIR=... -DCLANGXX=... -DSECONDS=5 -P RunFuzz.cmake
foreach(v SOURCE_DIR BUILD_DIR CLANGXX SECONDS)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "${v} is not set")
  endif()
endforeach()
# TARGET and SEEDS name another target of tests/fuzz and its seed folder.
if(NOT DEFINED TARGET)
  set(TARGET fuzz_rekord)
endif()
if(NOT DEFINED SEEDS)
  set(SEEDS ${SOURCE_DIR}/tests/data/fuzz)
endif()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}")
  endif()
endfunction()

if(NOT EXISTS ${BUILD_DIR}/CMakeCache.txt)
  run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/fuzz -B ${BUILD_DIR} -G Ninja
      -DCMAKE_CXX_COMPILER=${CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
      -DTENVIK_SOURCE_DIR=${SOURCE_DIR})
endif()
run(${CMAKE_COMMAND} --build ${BUILD_DIR} --parallel 2 --target ${TARGET})

# New inputs go into the build folder; the seeds in tests/data stay untouched.
file(MAKE_DIRECTORY ${BUILD_DIR}/corpus ${BUILD_DIR}/artifacts)
run(${BUILD_DIR}/${TARGET} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048
    -max_len=16384 -print_final_stats=1 -artifact_prefix=${BUILD_DIR}/artifacts/
    ${BUILD_DIR}/corpus ${SEEDS})
