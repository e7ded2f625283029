// The text that reports an exception no handler took: the class, the
// message, where it was raised and the compiled callers. Lines are broken
// with CR, as the message box breaks them.
#pragma once
#include <string>

#include "core/objects.h"

namespace qx::exceptions {

// How many places the brief part shows (the alert); stderr gets them all.
constexpr int kBriefPlaces = 3;

// brief: "An exception of class C was not handled.", "The application must
// shut down.", the message (when there is one), "Raised in PLACE" and up to
// kBriefPlaces - 1 lines "Called from PLACE". rest: the remaining "Called
// from" lines, each behind a CR, or "".
void unhandledReport(QxObject* x, std::string* brief, std::string* rest);

}  // namespace qx::exceptions
