# Shared compile settings of every target of the project.

add_library(zolt_options INTERFACE)
target_compile_options(zolt_options INTERFACE -Wall -Wextra)
# The libraries' exported functions call each other directly, and small ones inline, as clang
# does by default and as the platform's own libraries bind their calls: nothing replaces them
# from outside the library. Otherwise every call between two of a library's exported functions
# (a hidden-line pass makes millions) goes through the procedure table and none inlines.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(zolt_options INTERFACE -fno-semantic-interposition)
endif()
target_link_options(zolt_options INTERFACE -Wl,-Bsymbolic-functions)
if(ZOLT_WERROR)
  target_compile_options(zolt_options INTERFACE -Werror)
endif()
if(ZOLT_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ZOLT_FUZZ needs clang (libFuzzer): use the fuzz preset")
  endif()
  # Every library carries the fuzzer's coverage and the sanitizers; the targets add libFuzzer.
  target_compile_options(zolt_options INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(zolt_options INTERFACE -fsanitize=address,undefined)
endif()
if(ZOLT_SANITIZE)
  target_compile_options(zolt_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(zolt_options INTERFACE -fsanitize=address,undefined)
endif()

# zolt_glob_sources(<var> <dir>...): every .cpp below the given folders, so that
# a new class file joins its library without touching the build files.
function(zolt_glob_sources out)
  set(all)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND all ${found})
  endforeach()
  list(SORT all)
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# zolt_add_test_suite(<name> SOURCES_DIR <dir> LIBS <libs...>): one GoogleTest
# executable per library, registered with CTest as one test. Suites of the
# deliverables list zolt_test_support among their libraries.
function(zolt_add_test_suite name)
  cmake_parse_arguments(ARG "" "SOURCES_DIR" "LIBS" ${ARGN})
  zolt_glob_sources(srcs ${ARG_SOURCES_DIR})
  add_executable(${name} ${srcs})
  # Suites keep their tests in folders that mirror the library's; their own
  # helpers are included by bare file name from the suite's root.
  target_include_directories(${name} PRIVATE ${ARG_SOURCES_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main zolt_options)
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1 WORKING_DIRECTORY ${ZOLT_BIN_DIR})
  set_tests_properties(${name} PROPERTIES TIMEOUT 1200)
endfunction()

# zolt_source_folders(<var> <root>): <root> and every folder below it that holds a
# header, for libraries whose headers are included by bare file name.
function(zolt_source_folders out root)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${root}/*.h)
  set(dirs ${root})
  foreach(h ${headers})
    get_filename_component(d ${h} DIRECTORY)
    list(APPEND dirs ${d})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  list(SORT dirs)
  set(${out} ${dirs} PARENT_SCOPE)
endfunction()
