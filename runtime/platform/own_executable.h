// Where the running executable's own file can be opened for reading (the
// application image is appended to it).
#pragma once

namespace qx::platform {

const char* ownExecutablePath();

}  // namespace qx::platform
