// Raising the built-in run-time exceptions from the string, array, variant
// and collection functions. A raise normally does not return (a compiled
// handler takes it, or the program ends); tests install an interceptor that
// records the raise and returns, and the callers are written so that they
// then do nothing more (reads give zero or nil).
#pragma once

namespace qx::library {

void raiseOutOfBounds();
void raiseTypeMismatch();

using RaiseInterceptor = void (*)(const char* className);
// Installs an interceptor (null removes it); returns the previous one.
RaiseInterceptor setRaiseInterceptor(RaiseInterceptor f);

}  // namespace qx::library
