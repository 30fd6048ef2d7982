# bench_game: a plain timed driver over the shipped content (no Google Benchmark), so the test
# build makes it as well and CTest runs it once through (bench_game_smoke).
if(NOT TARGET lifesim_autoplay)
    return()
endif()
add_executable(bench_game ${CMAKE_CURRENT_LIST_DIR}/game_bench.cpp
    ${CMAKE_CURRENT_LIST_DIR}/game_runs.cpp)
target_link_libraries(bench_game PRIVATE lifesim_options lifesim_autoplay fmt::fmt)
target_compile_definitions(bench_game PRIVATE LIFESIM_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    LIFESIM_BINARY="$<TARGET_FILE:lifesim>")
set_target_properties(bench_game PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
add_dependencies(bench_game lifesim)
if(LIFESIM_TESTS)
    add_test(NAME bench_game_smoke COMMAND bench_game --iterations 1 --runs 1)
endif()
if(LIFESIM_TESTS AND TARGET lifesim_desktop)
    # Mesa's allocations outlive the leak check (see tests/desktop): leak checks off here.
    add_test(NAME level_frame_time_smoke COMMAND ${CMAKE_CURRENT_LIST_DIR}/level_frame_time.sh 2)
    set_tests_properties(level_frame_time_smoke PROPERTIES ENVIRONMENT
        "LIFESIM=$<TARGET_FILE:lifesim>;ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=1")
endif()
