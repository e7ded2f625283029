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
# Tests run in their own scratch folder, since runtime code writes files
# (trace.log, development-mode images) into the current folder.
function(qx_gtest name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES} ${CMAKE_SOURCE_DIR}/tests/gtest_main_guarded.cpp)
  target_link_libraries(${name} PRIVATE ${A_LIBS} gtest)
  set(work "${CMAKE_BINARY_DIR}/testwork/${name}")
  file(MAKE_DIRECTORY "${work}")
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY "${work}")
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QX_SOURCE_DIR=${CMAKE_SOURCE_DIR};QX_BIN_DIR=${QX_BIN_DIR}")
endfunction()
