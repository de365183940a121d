// Models pushed past what the reader takes, binary vertex chunks, and the
// cost of many materials and shared textures. The huge documents are made
// here rather than kept as files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <set>

#include "view3d/mqo_text.h"
#include "view3d/pure/mqo.h"

namespace velmora::view3d {
namespace {

using ::testing::HasSubstr;

// reserve avoids repeated regrowth when building the documents of a million lines.
std::string Repeat(const std::string& line, int count) {
    std::string out;
    out.reserve(line.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) out += line;
    return out;
}

// Writes each float's bits least significant byte first, whatever the host's byte order, as the
// binary vertex chunks here expect.
std::string Floats(std::initializer_list<float> values) {
    std::string out;
    for (float v : values) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        for (int i = 0; i < 4; ++i) out += static_cast<char>(bits >> (8 * i) & 0xFF);
    }
    return out;
}

// An object whose vertices are in a BVertex chunk, "{" on the Vector line
// or on the next.
std::string BinaryObject(const std::string& vectorLine, bool braceOnNextLine,
                         const std::string& data, const std::string& faces) {
    // The data goes in raw between the braces, followed by one face chunk holding the given faces.
    return "Object \"b\" {\n\tBVertex {\n\t\t" + vectorLine + (braceOnNextLine ? "\n\t\t{\n" : " {\n") +
           data + "\n\t\t}\n\t}\n\tface 1 {\n\t\t" + faces + "\n\t}\n}\n";
}

std::string ReadError(const std::string& bytes) {
    MqoError error;
    // Also checks that reading fails.
    EXPECT_FALSE(ReadMqoDocument(bytes, "bad.mqo", &error));
    return error.message;
}

TEST(MqoLimits, DocumentsPastALimitAreRefusedWithFileLineAndReason) {
    // The face chunk is left open, so the repeated face lines continue it.
    const std::string oneVertex = "Object \"o\" {\n\tvertex 1 {\n\t\t0 0 0\n\t}\n\tface 1 {\n";
    // One face with 64 corners, all vertex 0. kMaxMqoCorners / 64 + 1 = 62501 such faces make
    // 4000064 corners, which passes the corner limit while staying far under the face limit.
    const std::string corners64 = [] {
        std::string f = "\t\t64 V(";
        for (int i = 0; i < 64; ++i) f += "0 ";
        return f + ")\n";
    }();
    struct Case {
        const char* what;
        std::string body;
        std::string message;
    };
    const Case cases[] = {
        {"objects", Repeat("Object \"o\" {\n}\n", kMaxMqoObjects + 1),
         "bad.mqo 8196行目: オブジェクトが多すぎます (最大 4096)"},
        {"materials", "Material 1 {\n" + Repeat("\t\"m\" col(1 1 1 1)\n", kMaxMqoMaterials + 1),
         "bad.mqo 65541行目: 材質が多すぎます (最大 65536)"},
        {"vertices", "Object \"o\" {\n\tvertex 1 {\n" + Repeat("\t\t0 0 0\n", kMaxMqoVertices + 1),
         "bad.mqo 1000006行目: 頂点が多すぎます (モデル全体で最大 1000000)"},
        {"faces", oneVertex + Repeat("\t\t1 V(0)\n", kMaxMqoFaces + 1),
         "bad.mqo 1000009行目: 面が多すぎます (モデル全体で最大 1000000)"},
        {"corners", oneVertex + Repeat(corners64, kMaxMqoCorners / 64 + 1),
         "行目: 面の角が多すぎます (モデル全体で最大 4000000)"},
        {"binary vertices",
         BinaryObject("Vector 1000001 [12000012]", false, "", "3 V(0 1 2)"), "頂点が多すぎます"},
        {"far coordinate", Object("o", "", {"0 0 0", "1000001 0 0", "0 1 0"}, {}),
         "bad.mqo 7行目: 頂点の座標が大きすぎます (±1000000 まで)"},
        {"overflowing coordinate", Object("o", "", {"0 0 1e39"}, {}), "数値ではありません: 1e39"},
        {"binary NaN",
         BinaryObject("Vector 1 [12]", false,
                      Floats({0, std::numeric_limits<float>::quiet_NaN(), 0}), "1 V(0)"),
         "頂点の座標が大きすぎます"},
        {"binary infinity",
         BinaryObject("Vector 1 [12]", true,
                      Floats({std::numeric_limits<float>::infinity(), 0, 0}), "1 V(0)"),
         "頂点の座標が大きすぎます"},
        {"binary cut short", "Object \"b\" {\n\tBVertex {\n\t\tVector 2 [24] {\n" + Floats({1, 2}),
         "バイナリのデータがファイルの終わりを越えています"},
        {"binary size", BinaryObject("Vector 1 [13]", false, Floats({1, 2, 3}) + "x", "1 V(0)"),
         "Vector のバイト数が頂点数の 12 倍ではありません"},
        {"binary size missing", BinaryObject("Vector 1", false, Floats({1, 2, 3}), "1 V(0)"),
         "Vector のバイト数 [..] がありません"},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(ReadError(Document(c.body)), HasSubstr(c.message)) << c.what;
    }
}

TEST(MqoLimits, BinaryVerticesReadAsTheirTextForm) {
    // Bytes 0A, 0D and 7D ('}') in the data must not end a line or a chunk.
    float awkward;
    // The bytes include a line feed, a '}' and a carriage return, so reading the binary data as
    // text lines would split it or end the chunk.
    std::memcpy(&awkward, "\x0A\x7D\x0D\x3F", 4);
    const std::vector<float> xyz = {0, 0, 0, 1, awkward, 0, 0, 1, 0};
    std::string data;
    for (float v : xyz) data += Floats({v});
    const std::string material = "Material 1 {\n\t\"m\" col(1 1 1 1) dif(1)\n}\n";
    // Both places for the brace after the Vector line.
    for (bool nextLine : {false, true}) {
        MqoError error;
        // Vertex 9 does not exist in the two-vertex object, so the whole document fails. This
        // shows that reading goes back to text lines right after the 36 bytes.
        auto doc = ReadMqoDocument(
            Document(material + BinaryObject("Vector 3 [36]", nextLine, data, "3 V(0 1 2) M(0)") +
                     Object("after", "", {"0 0 0", "1 0 0"}, {"3 V(0 1 9)"})),
            "b.mqo", &error);
        // The object after the binary one is still read line by line: its
        // bad face is found on its own line.
        EXPECT_FALSE(doc);
        EXPECT_THAT(error.message, HasSubstr("面の頂点番号 9 は範囲外です"));

        doc = ReadMqoDocument(
            Document(material + BinaryObject("Vector 3 [36]", nextLine, data, "3 V(0 1 2) M(0)")),
            "b.mqo", &error);
        ASSERT_TRUE(doc) << error.message;
        ASSERT_EQ(doc->objects.size(), 1u);
        const auto& vertices = doc->objects[0].vertices;
        ASSERT_EQ(vertices.size(), 3u);
        // The awkward bytes survive intact as vertex 1's y.
        EXPECT_FLOAT_EQ(vertices[1].position.y, awkward);
        EXPECT_FLOAT_EQ(vertices[2].position.y, 1.0f);
        EXPECT_EQ(doc->objects[0].faces.size(), 1u);
        // The face 3 V(0 1 2) gives exactly one triangle.
        EXPECT_EQ(BuildModel(*doc, nullptr).TriangleCount(), 1);
    }
}

TEST(MqoLimits, ManyMaterialsAndTrianglesBuildInOnePass) {
    // 60000 materials and 600000 triangles, the faces of each material
    // spread through the object, and faces naming no material left out.
    constexpr int kMaterials = 60000;
    constexpr int kTriangles = 600000;
    std::string body = "Material " + std::to_string(kMaterials) + " {\n" +
                       Repeat("\t\"m\" col(1 1 1 1) dif(1)\n", kMaterials) + "}\n";
    body += "Object \"o\" {\n\tvertex 3 {\n\t\t0 0 0\n\t\t1 0 0\n\t\t0 1 0\n\t}\n\tface 1 {\n";
    // With M(i % 60000), each material gets 10 faces, spaced 60000 faces apart.
    for (int i = 0; i < kTriangles; ++i) body += "\t\t3 V(0 1 2) M(" + std::to_string(i % kMaterials) + ")\n";
    // M(60000) and M(-1) name no material, so they add no triangles to the 600000 counted below.
    body += "\t\t3 V(0 1 2) M(60000)\n\t\t3 V(0 1 2) M(-1)\n\t}\n}\n";
    MqoError error;
    auto model = LoadModel(Document(body), "many.mqo", nullptr, &error);
    ASSERT_TRUE(model) << error.message;
    EXPECT_EQ(model->documentMaterials, kMaterials);
    EXPECT_EQ(model->TriangleCount(), kTriangles);
    const auto& parts = model->objects.at(0).parts;
    ASSERT_EQ(parts.size(), static_cast<std::size_t>(kMaterials));
    for (int m = 0; m < kMaterials; ++m) {
        // One part per material, in material order, each with 600000 / 60000 = 10 triangles.
        ASSERT_EQ(parts[static_cast<std::size_t>(m)].material, m);
        ASSERT_EQ(parts[static_cast<std::size_t>(m)].mesh.TriangleCount(), kTriangles / kMaterials);
    }
}

TEST(MqoLimits, EachTextureFileIsDecodedOnceWithinTheBudget) {
    // 3000 materials name one 2048 x 2048 texture (in two letter cases);
    // then a small budget takes two 256 x 256 textures and leaves a third off.
    const std::string big = WritePng(2048, 2048, 255);
    const std::string small = WritePng(256, 256, 255);
    struct Case {
        std::vector<std::string> textures;  // one material each
        std::size_t budget;
        std::vector<std::string> reads;     // files read, in order
        std::size_t distinctPictures;
        std::vector<std::string> problems;
    };
    const std::vector<std::string> shared = [] {
        std::vector<std::string> names;
        // The even names, including the first, are "big.png", and only that spelling is read:
        // names match whatever their letter case.
        for (int i = 0; i < 3000; ++i) names.push_back(i % 2 ? "Big.png" : "big.png");
        return names;
    }();
    // In the second case the budget of 131072 pixels takes a and b. c is read but refused, and
    // gone.png fails with the reader's reason. Repeated names are read only once, and each problem
    // is listed once.
    const Case cases[] = {
        {shared, kMaxModelTexturePixels, {"big.png"}, 1, {}},
        {{"a.png", "b.png", "c.png", "a.png", "c.png", "gone.png", "gone.png"},
         2 * 256 * 256,
         {"a.png", "b.png", "c.png", "gone.png"},
         2,
         {"c.png: モデルのテクスチャが大きすぎます (合計 131072 画素まで)", "gone.png: ない"}},
    };
    for (const Case& c : cases) {
        std::string materials = "Material " + std::to_string(c.textures.size()) + " {\n";
        for (const std::string& t : c.textures) materials += "\t\"m\" col(1 1 1 1) tex(\"" + t + "\")\n";
        auto doc = ReadMqoDocument(Document(materials + "}\n"), "t.mqo", nullptr);
        ASSERT_TRUE(doc);
        std::vector<std::string> reads;
        // Records each name read and returns the PNG bytes, or nullopt with a reason for gone.png.
        TextureFileReader reader = [&](const std::string& name,
                                       std::string* why) -> std::optional<std::string> {
            reads.push_back(name);
            if (name == "gone.png") {
                *why = "ない";
                return std::nullopt;
            }
            return name == "big.png" ? big : small;
        };
        ConversionOptions options;
        options.texturePixels = c.budget;
        const Model m = BuildModel(*doc, reader, options);
        EXPECT_EQ(reads, c.reads);
        // Materials that name the same file share one Picture, so counting distinct pointers
        // counts decoded files.
        std::set<const Picture*> pictures;
        for (const Material& material : m.materials) {
            if (material.stages[0].picture) pictures.insert(material.stages[0].picture.get());
        }
        EXPECT_EQ(pictures.size(), c.distinctPictures);
        EXPECT_EQ(m.textureProblems, c.problems);
    }
}

}  // namespace
}  // namespace velmora::view3d
