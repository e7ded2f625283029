// Where qxc finds the programs that come with it.
#pragma once
#include <string>

namespace qxc {

// Path of the program `name` in the folder that holds qxc itself.
std::string siblingTool(const std::string& name);

}  // namespace qxc
