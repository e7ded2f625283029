// `qxc link OBJ... [--resources FILE] [--runtime QXRT] -o OUT`: links
// relocatable objects into an application image. Without --runtime OUT is a
// folder that receives the development-mode files; with it, OUT is the
// finished executable (the runtime with the image attached).
#include <cstdio>
#include <string>

#include "command.h"
#include "image_linker.h"

namespace {

int linkCommand(const qxc::ParsedArgs& args) {
  qx::link::LinkRequest request;
  request.objectPaths = args.positional;
  request.output = args.value("-o");
  request.runtimePath = args.value("--runtime");
  request.resourcePath = args.value("--resources");
  const char* missing = request.objectPaths.empty() ? "no object files given"
                        : request.output.empty()    ? "no output given (-o DIR or -o EXECUTABLE)"
                                                    : nullptr;
  if (missing) {
    std::fprintf(stderr, "qxc link: %s\nusage: qxc link OBJ... [--resources FILE] [--runtime QXRT] -o OUT\n",
                 missing);
    return 2;
  }
  if (auto e = qx::link::link(request); !e.empty()) {
    std::fprintf(stderr, "qxc link: %s\n", e.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

QXC_COMMAND(linkCommand, "link", "OBJ... [--resources FILE] [--runtime QXRT] -o OUT",
            "link i386 objects (as --32) into an application image",
            {
                {"-o", "OUT", "the folder of development-mode files, or with --runtime the executable"},
                {"--runtime", "QXRT", "attach the image to a copy of this runtime"},
                {"--resources", "FILE", "add this resource table (data3.dat)"},
            });
