// Raising run-time exceptions from runtime code and from compiled code.
//
// A raise does not return: the unwinder jumps into a compiled handler or ends
// the process. Runtime code must therefore release every string, object and
// block it owns before it raises, and must not raise while it holds a lock:
// nothing on the runtime frames that the jump skips is ever cleaned up.
#pragma once
#include <cstdint>

#include "core/objects.h"
#include "core/strings.h"

extern "C" {
void RuntimeRaiseException(QxObject* x);  // borrows x; does not return
void RuntimeReraiseException();
}

namespace qx::exceptions {

// Creates a new instance of the runtime exception class of that name
// ("OutOfBoundsException", "NilObjectException", "IllegalCastException",
// "typeMismatchException", "stackOverflowException", "EndException",
// "RuntimeException") and raises it.
[[noreturn]] void raiseNew(const char* className);
// The same, with text as the exception's Message.
[[noreturn]] void raiseNewWithMessage(const char* className, const char* text);
// Gives x the message text (borrowed; null clears it).
void setMessage(QxObject* x, QxString* text);
// Raises x (borrowed: the raise takes its own count).
[[noreturn]] void raise(QxObject* x);

// Where the text of an unhandled exception goes. The default writes it to
// stderr; the user-interface layer installs a message box ("QX App").
using UnhandledReporter = void (*)(const char* text);
void setUnhandledReporter(UnhandledReporter r);
// The default reporter: the text on stderr, its CR line breaks as new lines.
void reportToStderr(const char* text);

// On a thread of its own (the Thread class), an exception that no handler
// takes is handed to handoff, which should see the process ended by
// endUnhandled on the main thread. When the main thread has not begun that
// within three seconds (busy, or waiting for this thread), the raising
// thread ends the process itself, reporting on stderr only. Per thread;
// null (the default) ends the process where it is raised.
using UnhandledHandoff = void (*)(QxObject* x);
void handUnhandledTo(UnhandledHandoff handoff);
// The end of the process for an exception x that no handler took: the
// report (none for EndException) and the exit.
[[noreturn]] void endUnhandled(QxObject* x);

// Exit status of the process after an unhandled exception other than
// EndException (which ends with 0).
constexpr int kUnhandledExitStatus = 1;

}  // namespace qx::exceptions
