// The version every program reports (--version, the about window); it is the
// CMake project's version, given to version.cpp alone by the build.
#pragma once

#include <string_view>

namespace velmora {

extern const std::string_view kVersionNumber;  // "1.00"
extern const std::string_view kVersionText;    // "Velmora 1.00"

}  // namespace velmora
