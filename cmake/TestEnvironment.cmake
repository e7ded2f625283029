# What every test of this build tree finds in its environment, wherever
# ctest is started from (the top of the tree or any folder below it):
#   QX_I386_LAUNCHER  how i386 programs run on this machine. scripts/setup
#                     decides it and writes it into i386-launcher beside bin/
#                     (empty when they run directly or through binfmt_misc,
#                     else the qemu command); every test puts it before each
#                     i386 program it starts.
#   TMPDIR            test-tmp in this tree, made afresh by scripts/run-tests,
#                     so that a test killed by its timeout leaves its scratch
#                     folders in the build tree and not in /tmp.
set(QX_LAUNCHER_FILE "${CMAKE_BINARY_DIR}/../i386-launcher")
get_filename_component(QX_LAUNCHER_FILE "${QX_LAUNCHER_FILE}" ABSOLUTE)
set(QX_LAUNCHER "")
if(EXISTS "${QX_LAUNCHER_FILE}")
  file(STRINGS "${QX_LAUNCHER_FILE}" QX_LAUNCHER LIMIT_COUNT 1)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${QX_LAUNCHER_FILE}")
else()
  message(WARNING "${QX_LAUNCHER_FILE} is missing: i386 programs are started directly. "
                  "scripts/setup (run by make build) writes it.")
endif()
set(QX_TEST_TMPDIR "${CMAKE_BINARY_DIR}/test-tmp")
set(QX_TEST_ENVIRONMENT "${CMAKE_BINARY_DIR}/test_environment.cmake")
file(WRITE "${QX_TEST_ENVIRONMENT}"
  "set(ENV{QX_I386_LAUNCHER} [==[${QX_LAUNCHER}]==])\n"
  "file(MAKE_DIRECTORY [==[${QX_TEST_TMPDIR}]==])\n"
  "set(ENV{TMPDIR} [==[${QX_TEST_TMPDIR}]==])\n")

# qx_test_environment_below(DIR): hands the environment file to the
# CTestTestfile of DIR and of every folder below it, so that ctest reads it
# whichever of them it starts in. Called once all folders are added.
function(qx_test_environment_below dir)
  set_property(DIRECTORY "${dir}" APPEND PROPERTY TEST_INCLUDE_FILES "${QX_TEST_ENVIRONMENT}")
  get_property(below DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub ${below})
    qx_test_environment_below("${sub}")
  endforeach()
endfunction()
