// `qxc link OBJ... [--resources FILE] [--runtime QXRT] -o OUT`: links
// relocatable objects into an application image. Without --runtime OUT is a
// folder that receives the development-mode files; with it, OUT is the
// finished executable (the runtime with the image attached).
#include <cstdio>
#include <string>

#include "command.h"
#include "image_linker.h"

namespace {

// Parses the arguments; returns "" or the complaint.
std::string parseLinkArguments(const std::vector<std::string>& args, qx::link::LinkRequest& request) {
  for (size_t i = 0; i < args.size(); i++) {
    const std::string& a = args[i];
    std::string* value = a == "-o" ? &request.output
                         : a == "--runtime" ? &request.runtimePath
                         : a == "--resources" ? &request.resourcePath
                                              : nullptr;
    if (value) {
      if (i + 1 >= args.size()) return "option " + a + " needs a value";
      if (!value->empty()) return "option " + a + " given twice";
      *value = args[++i];
      if (value->empty()) return "option " + a + " needs a value";
    } else if (a.size() > 1 && a[0] == '-') {
      return "unknown option " + a;
    } else {
      request.objectPaths.push_back(a);
    }
  }
  if (request.objectPaths.empty()) return "no object files given";
  if (request.output.empty()) return "no output given (-o DIR or -o EXECUTABLE)";
  return "";
}

int linkCommand(const std::vector<std::string>& args) {
  qx::link::LinkRequest request;
  if (auto e = parseLinkArguments(args, request); !e.empty()) {
    std::fprintf(stderr, "qxc link: %s\nusage: qxc link OBJ... [--resources FILE] [--runtime QXRT] -o OUT\n",
                 e.c_str());
    return 2;
  }
  if (auto e = qx::link::link(request); !e.empty()) {
    std::fprintf(stderr, "qxc link: %s\n", e.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

QXC_COMMAND("link", "link OBJ... [--resources FILE] [--runtime QXRT] -o OUT   link objects into an image", linkCommand);
