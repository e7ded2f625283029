# Small helpers shared by the subdirectories.

# qx_sources(VAR DIR...): every .cpp/.c/.s/.S file below the given folders.
# New files are picked up without editing any CMakeLists.
function(qx_sources var)
  set(found "")
  foreach(dir ${ARGN})
    file(GLOB_RECURSE f CONFIGURE_DEPENDS
      "${dir}/*.cpp" "${dir}/*.c" "${dir}/*.S" "${dir}/*.s")
    list(APPEND found ${f})
  endforeach()
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# qx_gtest(NAME SOURCES... [LIBS ...]): one GoogleTest program registered with ctest.
# The test main runs the tests in a fresh temporary folder (runtime code
# writes trace.log and development-mode files into the current folder) and
# knows the source and binary folders also when started by hand.
function(qx_gtest name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES} ${CMAKE_SOURCE_DIR}/tests/gtest_main_guarded.cpp
    ${CMAKE_SOURCE_DIR}/tests/scratch_folder.cpp ${CMAKE_SOURCE_DIR}/tests/test_environment.cpp)
  target_link_libraries(${name} PRIVATE ${A_LIBS} gtest)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE QX_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}" QX_TEST_BIN_DIR="${QX_BIN_DIR}"
    QX_TEST_I386_LAUNCHER="${QX_LAUNCHER}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QX_SOURCE_DIR=${CMAKE_SOURCE_DIR};QX_BIN_DIR=${QX_BIN_DIR}")
endfunction()
