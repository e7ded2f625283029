// The report of an exception that no handler took.
#include "core/unhandled_report.h"

#include "core/class_descriptor.h"
#include "core/raise_places.h"
#include "core/strings.h"

// The message getter's result is unlocked below once it has been copied.
extern "C" QxString* runtimeExceptionMessageGetter(QxObject* x, int32_t);

namespace qx::exceptions {

void unhandledReport(QxObject* x, std::string* brief, std::string* rest) {
  *brief = std::string("An exception of class ") + qx::strings::text(x->cls->name) +
           " was not handled.\rThe application must shut down.";
  QxString* message = runtimeExceptionMessageGetter(x, 0);
  // The message line is added only when the message is not empty.
  if (qx::strings::length(message) > 0) *brief += "\r" + std::string(qx::strings::text(message));
  RuntimeUnlockString(message);
  rest->clear();
  std::string chain = qx::raise_places::chain(x);
  int n = 0;
  // The chain holds one place per line, split on '\n'. The first line reads "Raised in" and later
  // lines read "Called from". For example, five places put three lines in brief and two in rest.
  for (size_t at = 0; at < chain.size(); n++) {
    size_t end = chain.find('\n', at);
    if (end == std::string::npos) end = chain.size();
    std::string line = (n == 0 ? "\rRaised in " : "\rCalled from ") + chain.substr(at, end - at);
    // A placeholder line of exactly "..." is kept bare, without a prefix.
    if (chain.compare(at, end - at, "...") == 0) line = "\r...";
    *(n < kBriefPlaces ? brief : rest) += line;
    at = end + 1;
  }
}

}  // namespace qx::exceptions
