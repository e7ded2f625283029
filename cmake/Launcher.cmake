# How i386 programs run on this machine: scripts/setup decides it and writes
# the launcher into i386-launcher beside bin/ (empty when they run directly
# or through binfmt_misc, else the qemu command). Every test gets it as the
# environment variable QX_I386_LAUNCHER (through a file that ctest includes
# when it runs from the top of the build tree) and puts it before each i386
# program it starts.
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
set(QX_LAUNCHER_ENVIRONMENT "${CMAKE_BINARY_DIR}/launcher_environment.cmake")
file(WRITE "${QX_LAUNCHER_ENVIRONMENT}" "set(ENV{QX_I386_LAUNCHER} [==[${QX_LAUNCHER}]==])\n")
set_property(DIRECTORY PROPERTY TEST_INCLUDE_FILES "${QX_LAUNCHER_ENVIRONMENT}")
