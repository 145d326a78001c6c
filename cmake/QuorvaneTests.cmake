# quorvane_add_tests(LABEL <unit|e2e|soak> LIBS <libraries...> SOURCES <files...>)
# Each source, <name>.cpp, becomes one GoogleTest executable, named after the
# calling folder and the file, registered with CTest under the label. It
# sees the headers of its own folder and the tests' shared ones
# (tests/support), and links GoogleTest with the libraries given.
function(quorvane_add_tests)
  cmake_parse_arguments(arg "" "LABEL" "LIBS;SOURCES" ${ARGN})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  foreach(source ${arg_SOURCES})
    get_filename_component(name ${source} NAME_WE)
    set(target ${folder}_${name})
    add_executable(${target} ${source})
    quorvane_include_folder(${target} PRIVATE)
    target_link_libraries(${target} PRIVATE ${arg_LIBS} test_support GTest::gmock GTest::gtest_main)
    target_compile_definitions(${target} PRIVATE
      QUORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      QUORVANE_BINARY_DIR="${PROJECT_BINARY_DIR}")
    gtest_discover_tests(${target}
      PROPERTIES LABELS ${arg_LABEL}
      DISCOVERY_TIMEOUT 120)
  endforeach()
endfunction()

# quorvane_add_benchmarks(LIBS <libraries...> SOURCES <files...>)
# Each source, <name>.cpp, becomes one Google Benchmark executable,
# bench_<folder>_<name>.
function(quorvane_add_benchmarks)
  cmake_parse_arguments(arg "" "" "LIBS;SOURCES" ${ARGN})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  foreach(source ${arg_SOURCES})
    get_filename_component(name ${source} NAME_WE)
    set(target bench_${folder}_${name})
    add_executable(${target} ${source})
    target_link_libraries(${target} PRIVATE ${arg_LIBS} benchmark::benchmark_main)
  endforeach()
endfunction()
