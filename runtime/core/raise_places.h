// Where an exception was raised: the return addresses into compiled code
// on the raising thread's stack, taken when it is raised (a walk of the
// frame chain, nothing more), and turned into text through the image's
// line table only when the place is asked for: by the Stack property or
// by the report of an exception that no handler took. The addresses live
// beside the exception object and go with it.
#pragma once
#include <string>

#include "core/objects.h"
#include "core/strings.h"

namespace qx::raise_places {

// Takes the raising thread's compiled callers for x, replacing those of
// an earlier raise of x; nothing when the image has no line table.
void record(QxObject* x);
void forget(QxObject* x);

// One line per compiled caller with a known place, innermost first:
// "Class.Method (file.qx:line)", then "..." when there were more callers
// than are kept. "" when no caller has a known place (an image without a
// line table). Lines end with '\n' except the last.
std::string chain(QxObject* x);

}  // namespace qx::raise_places

// Stack: the chain as text, as chain() gives it (an own entry point).
extern "C" QxString* runtimeExceptionStackGetter(QxObject* x, int32_t);
