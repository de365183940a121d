// Model documents written out in tests.
#pragma once

#include <string>
#include <vector>

namespace velmora::view3d {

inline std::string Document(
    const std::string& body,
    const std::string& header = "Metasequoia Document\r\nFormat Text Ver 1.0\r\n") {
    return header + "\r\n" + body + "Eof\r\n";
}

// The vertex and face counts come from the vector sizes. Extra lines go between the Object line
// and the vertex chunk, so each extra line moves every later line number down by one.
inline std::string Object(const std::string& name, const std::string& extra,
                          const std::vector<std::string>& vertices,
                          const std::vector<std::string>& faces) {
    std::string s = "Object \"" + name + "\" {\n" + extra + "\tvertex " +
                    std::to_string(vertices.size()) + " {\n";
    for (const auto& v : vertices) s += "\t\t" + v + "\n";
    s += "\t}\n\tface " + std::to_string(faces.size()) + " {\n";
    for (const auto& f : faces) s += "\t\t" + f + "\n";
    return s + "\t}\n}\n";
}

// An RGBA PNG of one colour (mqo_test.cpp).
std::string WritePng(int w, int h, unsigned char alpha);

}  // namespace velmora::view3d
