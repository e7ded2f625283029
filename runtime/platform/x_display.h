// The connection to the X server, opened once for the toolkit.
#pragma once

namespace qx::platform {

// Opens the X display and hands the connection to the toolkit; false when
// none answers. An X server resets when its last client leaves and refuses
// connections for that moment, so a program started just then tries again
// for about a second before it gives up. The connection that answered is the
// one the toolkit keeps: closing a probe connection first could itself make
// the server reset under the toolkit's own attempt.
bool openToolkitDisplay();

}  // namespace qx::platform
