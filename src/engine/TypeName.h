#pragma once

#include <string>

namespace engine {

// The readable name of a C++ type ("game::TimerUpdate") from its typeid name, for log lines.
std::string DemangledName(const char* mangled);

}  // namespace engine
