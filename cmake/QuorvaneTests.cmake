# quorvane_add_tests(LABEL <unit|e2e|gui> LIBS <libraries...>)
# Every *_test.cpp in the calling folder becomes one GoogleTest executable,
# named after the folder and the file, registered with CTest under the label.
function(quorvane_add_tests)
  cmake_parse_arguments(arg "" "LABEL" "LIBS" ${ARGN})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(source ${sources})
    get_filename_component(name ${source} NAME_WE)
    set(target ${folder}_${name})
    add_executable(${target} ${source})
    target_link_libraries(${target} PRIVATE ${arg_LIBS} GTest::gmock GTest::gtest_main)
    target_compile_definitions(${target} PRIVATE
      QUORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      QUORVANE_BINARY_DIR="${PROJECT_BINARY_DIR}")
    gtest_discover_tests(${target}
      PROPERTIES LABELS ${arg_LABEL}
      DISCOVERY_TIMEOUT 120)
  endforeach()
endfunction()

# quorvane_add_benchmarks(LIBS <libraries...>)
# Every *_bench.cpp in the calling folder becomes one Google Benchmark executable.
function(quorvane_add_benchmarks)
  cmake_parse_arguments(arg "" "" "LIBS" ${ARGN})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_bench.cpp)
  foreach(source ${sources})
    get_filename_component(name ${source} NAME_WE)
    set(target bench_${folder}_${name})
    add_executable(${target} ${source})
    target_link_libraries(${target} PRIVATE ${arg_LIBS} benchmark::benchmark_main)
  endforeach()
endfunction()
