# md_add_library(<name> SOURCES ... [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
# One static library per folder; include paths are rooted at src/ so headers
# read as "platform/engine/engine.h".
# A folder with no sources yet is an interface library, so the folders above
# can already link it in the layer order.
function(md_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# md_add_test(<name> SOURCES ... DEPS ...): one GoogleTest binary, its cases
# registered with CTest one by one.
function(md_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE MD_ASSET_DIR="${MD_ASSET_DIR}"
                                             MD_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  # One variable only: the discovered tests take the first item of a list
  # here and drop the rest. The test preset sets the others (no sound card,
  # the null OpenAL driver, and four software-renderer threads: with one per
  # core on a many-core machine the leak checker's stop-the-world pass at exit
  # can fault on one of them) for every test.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT
                       "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
endfunction()

# md_add_bench(<name> SOURCES ... DEPS ...): a Google Benchmark binary.
function(md_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE MD_ASSET_DIR="${MD_ASSET_DIR}")
endfunction()

# Adds every listed subfolder that has a CMakeLists.txt, so folders can land
# one issue at a time.
macro(md_add_subdirectories)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endmacro()
