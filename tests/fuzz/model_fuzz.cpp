// Metasequoia models, read and built as the game does. Every texture a
// material names is the input itself again, so the texture decoders (the
// BMP reader, PNG and JPEG) see mutated bytes too.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "view3d/pure/mqo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    velmora::view3d::TextureFileReader textures =
        [bytes](const std::string&, std::string*) -> std::optional<std::string> {
        return std::string(bytes);
    };
    velmora::view3d::MqoError error;
    velmora::view3d::LoadModel(bytes, "fuzz.mqo", textures, &error);
    return 0;
}
