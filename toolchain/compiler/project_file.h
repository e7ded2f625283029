// Project files (.qxp): the list of sources and windows, the pictures,
// plug-ins, file types, message strings, charset region, MDI settings and
// the default window of an application. See docs/language.md, "Projects".
#pragma once
#include <string>

#include "compiler/compiler.h"

namespace qx::lang {

bool loadSingleSource(const std::string& path, CompileRequest& req, Diagnostics& diag);
bool loadProject(const std::string& path, CompileRequest& req, Diagnostics& diag);

// Adds the plug-in file at path to the project (embedded under its file
// name): the Plugin setting, and `qxc build --plugin FILE`.
bool addPlugin(const std::string& path, CompileRequest& req, Diagnostics& diag, SourcePos at);

// Parses project text (paths are taken relative to baseDir).
bool parseProject(const std::string& text, const std::string& name, const std::string& baseDir, CompileRequest& req,
                  Diagnostics& diag);

}  // namespace qx::lang
