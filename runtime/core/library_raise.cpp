// Raising the built-in run-time exceptions, with the test interceptor.
#include "core/library_raise.h"

#include "core/exceptions.h"

namespace qx::library {
namespace {

RaiseInterceptor gInterceptor = nullptr;

void raiseNamed(const char* className) {
  if (gInterceptor) return gInterceptor(className);
  exceptions::raiseNew(className);
}

}  // namespace

void raiseOutOfBounds() { raiseNamed("OutOfBoundsException"); }
void raiseTypeMismatch() { raiseNamed("typeMismatchException"); }

RaiseInterceptor setRaiseInterceptor(RaiseInterceptor f) {
  RaiseInterceptor old = gInterceptor;
  gInterceptor = f;
  return old;
}

}  // namespace qx::library
