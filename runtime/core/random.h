// The random-number built-in rnd.
#pragma once

extern "C" {
double rnd();  // pseudo-random Double in [0, 1)
}
