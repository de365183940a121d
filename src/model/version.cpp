#include "model/version.h"

namespace velmora {

// Both are null-terminated literals, so .data() may go to printf.
extern const std::string_view kVersionNumber = VELMORA_VERSION;
extern const std::string_view kVersionText = "Velmora " VELMORA_VERSION;

}  // namespace velmora
