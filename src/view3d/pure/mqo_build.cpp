// From a read document to meshes and materials.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <random>
#include <span>
#include <unordered_map>

#include "view3d/pure/mqo.h"

namespace velmora::view3d {
namespace {

constexpr std::string_view kBase36 = "0123456789abcdefghijklmnopqrstuvwxyz";
// Radians per degree, used to turn the facet angle into a cosine limit in Smooth.
constexpr float kDegree = 3.14159265358979f / 180;

// Lower-cases ASCII only; every other byte, including multibyte text, passes through unchanged.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// The base-36 digit at name[at], or -1.
int DigitAt(const std::string& name, std::size_t at) {
    if (at >= name.size()) return -1;
    const auto p = kBase36.find(name[at]);
    return p == std::string_view::npos ? -1 : static_cast<int>(p);
}

// The digits after the first occurrence of tag in the lower-cased name.
std::vector<int> TagDigits(const std::string& name, std::string_view tag, int count) {
    // Only the first occurrence of the tag counts. If it is followed by too few digits, or by any
    // non-digit, the result is empty, which callers treat as no tag, even if a later copy of the
    // tag is well formed. For "@ta0a8" with count 2 the result is {10, 8}.
    const auto at = name.find(tag);
    if (at == std::string::npos) return {};
    std::vector<int> digits;
    for (int i = 0; i < count; ++i) {
        const int d = DigitAt(name, at + tag.size() + static_cast<std::size_t>(i));
        if (d < 0) return {};
        digits.push_back(d);
    }
    return digits;
}

// Reads exactly eight lower-case hex digits after the first occurrence of the tag as AARRGGBB.
// "@csff808080" gives 0x80 / 255 ≈ 0.502 for red, green and blue and an alpha of 1. Too few
// characters, or any other character, gives no colour.
std::optional<Colour> TagColour(const std::string& name, std::string_view tag) {
    const auto at = name.find(tag);
    if (at == std::string::npos || at + tag.size() + 8 > name.size()) return std::nullopt;
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        const char c = name[at + tag.size() + i];
        int d;
        if (c >= '0' && c <= '9') {
            d = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            d = c - 'a' + 10;
        } else {
            return std::nullopt;
        }
        v = v << 4 | static_cast<std::uint32_t>(d);
    }
    return Colour{static_cast<float>(v >> 16 & 0xFF) / 255, static_cast<float>(v >> 8 & 0xFF) / 255,
                  static_cast<float>(v & 0xFF) / 255, static_cast<float>(v >> 24) / 255};
}

// Scales red, green and blue by s and leaves alpha as it is.
Colour Scaled(Colour c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a};
}

// One triangle corner with everything that later becomes vertex bytes. The colour defaults to
// opaque white.
struct Corner {
    Vec3 position;
    Vec3 normal;
    std::uint32_t colour = 0xFFFFFFFFu;
    float u = 0, v = 0;
    std::array<std::uint32_t, 2> blend{};
};

// The normal is the face normal, which Smooth compares corners against. The material indexes the
// document's materials.
struct Triangle {
    std::array<Corner, 3> corners;
    Vec3 normal;
    int material = 0;
};

// Fans each face of three or more corners into triangles, so a pentagon gives three. Position,
// normal and blend come from the shared vertex, while colour and UV come from the face's
// per-corner arrays. Faces with fewer than three corners give nothing.
std::vector<Triangle> Triangulate(const MqoObject& object) {
    std::vector<Triangle> out;
    for (const MqoFace& f : object.faces) {
        if (f.v.size() < 3) continue;
        auto corner = [&](std::size_t i) {
            Corner c;
            const MqoVertex& v = object.vertices[static_cast<std::size_t>(f.v[i])];
            c.position = v.position;
            c.normal = v.normal;
            c.colour = f.col[i];
            c.u = f.uv[i][0];
            c.v = f.uv[i][1];
            c.blend = v.blend;
            return c;
        };
        // Triangles keep corners 0, i, i + 1: a quad gives (0 1 2) and (0 2 3).
        for (std::size_t i = 1; i + 1 < f.v.size(); ++i) {
            out.push_back({{corner(0), corner(i), corner(i + 1)}, f.normal, f.material});
        }
    }
    return out;
}

// Order matters here. Centring comes first, so fitting measures the largest distance from the new
// centre. The plain scale is applied last, on top of the fit.
void Transform(std::vector<Triangle>& tris, const ConversionOptions& o) {
    if (tris.empty()) return;
    if (o.centre) {
        Vec3 lo = tris[0].corners[0].position, hi = lo;
        for (const auto& t : tris) {
            for (const auto& c : t.corners) {
                lo = {std::min(lo.x, c.position.x), std::min(lo.y, c.position.y),
                      std::min(lo.z, c.position.z)};
                hi = {std::max(hi.x, c.position.x), std::max(hi.y, c.position.y),
                      std::max(hi.z, c.position.z)};
            }
        }
        // The middle of the bounding box, not the average position.
        const Vec3 centre = (lo + hi) * 0.5f;
        for (auto& t : tris) {
            for (auto& c : t.corners) c.position = c.position - centre;
        }
    }
    if (o.fitSize != 0) {
        float largest = 0;
        for (const auto& t : tris) {
            for (const auto& c : t.corners) {
                largest = std::max({largest, std::fabs(c.position.x), std::fabs(c.position.y),
                                    std::fabs(c.position.z)});
            }
        }
        // For example, a largest coordinate of 50 with fitSize 2 gives s ≈ 0.04, so the farthest
        // coordinate lands at about 2. The small addend keeps a model whose positions all sit at
        // the origin from dividing by zero.
        const float s = o.fitSize / (largest + 0.00001f);
        for (auto& t : tris) {
            for (auto& c : t.corners) c.position = c.position * s;
        }
    }
    if (o.scale != 1) {
        for (auto& t : tris) {
            for (auto& c : t.corners) c.position = c.position * o.scale;
        }
    }
}

void Smooth(std::vector<Triangle>& tris, const MqoObject& object, float blend) {
    // Only shading mode 1 uses the facet angle. Other modes, or a facet that rounds to 0, give
    // angle 0 and a limit of 10. No dot product of unit normals exceeds 10, so every corner is
    // changed.
    const int angle =
        object.shading == 1
            ? static_cast<int>(std::lround(std::clamp(object.facet, -1000.0f, 1000.0f)))
            : 0;
    // A corner keeps its own normal when its dot product with the face normal exceeds the cosine
    // of half the facet angle. A facet of 60 gives cos 30° ≈ 0.866.
    const float limit = angle == 0 ? 10.0f : std::cos(static_cast<float>(angle) * kDegree / 2);
    for (auto& t : tris) {
        for (auto& c : t.corners) {
            if (Dot(t.normal, c.normal) > limit) continue;
            // Other corners take the face normal. With a blend above zero they take a normalised
            // mix instead, so a blend of 0.3 keeps 30% of the corner's own normal.
            c.normal =
                blend > 0.00001f ? Normalise(t.normal * (1 - blend) + c.normal * blend) : t.normal;
        }
    }
}

// "@nr": roughens the look by tilting each triangle's normals towards one
// random direction. Presentation only, so it has its own generator.
void Roughen(std::vector<Triangle>& tris, float amount) {
    // The fixed seed makes the same model roughen the same way on every load.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> pick(0, 999);
    for (auto& t : tris) {
        // Each component lies in -500..499 before normalising.
        const Vec3 r = Normalise(Vec3{static_cast<float>(pick(random) - 500),
                                      static_cast<float>(pick(random) - 500),
                                      static_cast<float>(pick(random) - 500)});
        // The amount is the tag digit divided by 10, so "@nr5" mixes the two directions half and
        // half.
        for (auto& c : t.corners) c.normal = Normalise(c.normal * (1 - amount) + r * amount);
        t.normal = Normalise(t.normal * (1 - amount) + r * amount);
    }
}

// The 44 bytes two corners must share to share a vertex.
using CornerKey = std::array<char, 44>;

// Packs the fields byte for byte: 12 + 12 + 4 + 4 + 4 + 8 = 44. Equality is by bits, so 0.0 and
// -0.0 in one component give two different vertices.
CornerKey KeyOf(const Corner& c) {
    CornerKey key{};
    std::memcpy(key.data(), &c.position, 12);
    std::memcpy(key.data() + 12, &c.normal, 12);
    std::memcpy(key.data() + 24, &c.colour, 4);
    std::memcpy(key.data() + 28, &c.u, 4);
    std::memcpy(key.data() + 32, &c.v, 4);
    std::memcpy(key.data() + 36, c.blend.data(), 8);
    return key;
}

struct CornerKeyHash {
    std::size_t operator()(const CornerKey& key) const {
        // Hashes the raw 44 bytes, the same bytes that decide equality.
        return std::hash<std::string_view>{}(std::string_view(key.data(), key.size()));
    }
};

// Writes fields in the order position, blend, normal, colour, texture, with the sizes VertexStride
// adds. Fields missing from mesh.fields are skipped, so the bytes per vertex equal the stride.
void AppendVertex(Mesh& mesh, const Corner& c) {
    auto put = [&](const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        mesh.vertices.insert(mesh.vertices.end(), b, b + n);
    };
    put(&c.position, 12);
    if (mesh.fields & kVertexBlend) put(c.blend.data(), 8);
    if (mesh.fields & kVertexNormal) put(&c.normal, 12);
    if (mesh.fields & kVertexColour) {
        // Stored as A B G R from the high byte; the mesh wants A R G B.
        const std::uint32_t argb =
            (c.colour & 0xFF00FF00u) | (c.colour >> 16 & 0xFFu) | (c.colour & 0xFFu) << 16;
        put(&argb, 4);
    }
    if (mesh.fields & kVertexTexture) {
        put(&c.u, 4);
        put(&c.v, 4);
    }
}

// Builds the meshes of one material's triangles, sharing identical
// corners; a new mesh starts when 16-bit indices run out.
std::vector<Mesh> BuildMeshes(std::span<const Triangle> tris, unsigned fields, bool optimise) {
    std::vector<Mesh> meshes;
    std::unordered_map<CornerKey, std::uint16_t, CornerKeyHash> shared;
    for (const Triangle& t : tris) {
        // A new mesh starts once the current one holds more than 65532 vertices. The next triangle
        // adds at most three, so every index stays at or below 65534.
        if (meshes.empty() || meshes.back().VertexCount() > 65535 - 3) {
            meshes.emplace_back();
            meshes.back().fields = fields;
            meshes.back().stride = VertexStride(fields);
            // The map's indices refer to the previous mesh, so it must be emptied when a new mesh
            // starts.
            shared.clear();
        }
        Mesh& mesh = meshes.back();
        for (const Corner& c : t.corners) {
            auto [it, added] =
                shared.try_emplace(KeyOf(c), static_cast<std::uint16_t>(mesh.VertexCount()));
            if (added) AppendVertex(mesh, c);
            mesh.indices.push_back(it->second);
        }
    }
    for (Mesh& mesh : meshes) {
        // Bounds are computed once every vertex is in. Reordering only changes the order of
        // indices, so the bounds stay valid.
        mesh.ComputeBounds();
        if (optimise) mesh.OptimiseTriangleOrder();
    }
    return meshes;
}

}  // namespace

Material ConvertMaterial(const MqoMaterial& source, const MqoScene* scene,
                         const TextureLookup& texture) {
    Material m;
    m.name = source.name;
    const std::string name = Lower(source.name);
    const Colour specular = TagColour(name, "@cs").value_or(Colour{1, 1, 1, 1});
    // The ambient base is the "@ca" colour if present, otherwise the scene's ambient, otherwise
    // 0.25 grey. The material's amb factor then scales it.
    const Colour ambient =
        TagColour(name, "@ca").value_or(scene ? scene->amb : Colour{0.25f, 0.25f, 0.25f, 1});
    // Each of these tags takes one base-36 digit, so "@b2" gives 2 and "@bz" gives 35.
    if (auto d = TagDigits(name, "@b", 1); !d.empty()) m.blendMode = d[0];
    if (auto d = TagDigits(name, "@s", 1); !d.empty()) m.shadingMode = d[0];
    if (auto d = TagDigits(name, "@l", 1); !d.empty()) m.lightingMode = d[0];
    for (int n = 0; n < 8; ++n) {
        // Stage tags end in the stage number, so "@tb3" followed by a digit sets the blend mode of
        // stage 3.
        const std::string stage(1, static_cast<char>('0' + n));
        TextureStage& s = m.stages[static_cast<std::size_t>(n)];
        if (auto d = TagDigits(name, "@tb" + stage, 1); !d.empty()) s.blendMode = d[0];
        if (auto d = TagDigits(name, "@ts" + stage, 1); !d.empty()) s.addressMode = d[0];
        if (auto d = TagDigits(name, "@tf" + stage, 1); !d.empty()) s.filterMode = d[0];
        if (auto d = TagDigits(name, "@ta" + stage, 2); !d.empty()) {
            // Two digits, each offset by 8, so "@ta0a8" scrolls stage 0 by U 2 and V 0. The
            // possible range is -8..27.
            s.scrollU = static_cast<float>(d[0] - 8);
            s.scrollV = static_cast<float>(d[1] - 8);
        }
    }
    // Diffuse keeps the colour's alpha, which EffectivePreset reads to decide on blending.
    // Emissive is always opaque.
    m.diffuse = {source.col.r * source.dif, source.col.g * source.dif, source.col.b * source.dif,
                 source.col.a};
    m.ambient = Scaled(ambient, source.amb);
    m.emissive = {source.col.r * source.emi, source.col.g * source.emi, source.col.b * source.emi,
                  1};
    m.specular = Scaled(specular, source.spc);
    m.power = source.power;
    // The main texture goes to stage 0 and the bump picture to stage 1. Without a lookup, no stage
    // gets a picture.
    if (texture && !source.tex.empty()) m.stages[0].picture = texture(source.tex);
    if (texture && !source.bump.empty()) m.stages[1].picture = texture(source.bump);
    return m;
}

ModelObject ConvertObject(const MqoObject& object, const MqoDocument& document,
                          const ConversionOptions& options) {
    ModelObject out;
    out.name = object.name;
    // Positions are moved and scaled before normals are touched. Transform leaves both corner and
    // face normals alone, so smoothing and roughening see the unscaled normals.
    std::vector<Triangle> tris = Triangulate(object);
    Transform(tris, options);
    const std::string name = Lower(object.name);
    float blend = 0;
    // For example, "@nb7" gives a blend of 0.7.
    if (auto d = TagDigits(name, "@nb", 1); !d.empty()) blend = static_cast<float>(d[0]) / 10;
    Smooth(tris, object, blend);
    if (auto d = TagDigits(name, "@nr", 1); !d.empty() && d[0] > 0) {
        Roughen(tris, static_cast<float>(d[0]) / 10);
    }
    unsigned fields = 0;
    if (options.blendWeights) fields |= kVertexBlend;
    if (options.normals) fields |= kVertexNormal;
    // Vertex colours need both the option and colours in the object; otherwise the field and its 4
    // bytes are left out.
    if (options.vertexColours && object.hasVertexColours) fields |= kVertexColour;
    if (options.textureCoordinates) fields |= kVertexTexture;
    // A document without materials still shows its shapes, in the default
    // material.
    // Faces naming a material the document does not have are not drawn.
    const int materials = std::max<int>(1, static_cast<int>(document.materials.size()));
    std::erase_if(tris, [materials](const Triangle& t) {
        return t.material < 0 || t.material >= materials;
    });
    // Grouped by material in one pass, each group in the order of its faces.
    const auto byMaterial = [](const Triangle& a, const Triangle& b) {
        return a.material < b.material;
    };
    // The check skips sorting when faces are already grouped. The stable sort keeps face order
    // within each material.
    if (!std::is_sorted(tris.begin(), tris.end(), byMaterial)) {
        std::stable_sort(tris.begin(), tris.end(), byMaterial);
    }
    // Each run of one material becomes one or more meshes, with one part per mesh. With no
    // document materials the part is named after the object with a trailing underscore.
    for (auto first = tris.begin(); first != tris.end();) {
        const int m = first->material;
        const auto last = std::find_if(first, tris.end(),
                                       [m](const Triangle& t) { return t.material != m; });
        const std::string material = document.materials.empty()
                                         ? std::string()
                                         : document.materials[static_cast<std::size_t>(m)].name;
        for (Mesh& mesh : BuildMeshes(std::span<const Triangle>(first, last), fields,
                                      options.optimise)) {
            out.parts.push_back({object.name + "_" + material, m, std::move(mesh)});
        }
        first = last;
    }
    return out;
}

// The budget is a total count of pixels across every picture the cache accepts.
TextureCache::TextureCache(TextureFileReader read, std::size_t budget)
    : read_(std::move(read)), budget_(budget) {}

const TextureCache::Entry& TextureCache::Get(const std::string& file) {
    // Files are found in any letter case, so names are too.
    const auto [it, added] = entries_.try_emplace(Lower(file));
    if (added) it->second = Decode(file);
    return it->second;
}

TextureCache::Entry TextureCache::Decode(const std::string& file) {
    Entry entry;
    std::optional<Picture> picture;
    if (auto bytes = read_ ? read_(file, &entry.why) : std::nullopt) {
        entry.read = true;
        picture = DecodeTexture(file, *bytes, &entry.why);
    }
    // Only accepted pictures add to pixels_, so it never exceeds budget_ and the subtraction is
    // the room left. With a budget of 1,000,000 and 600,000 used, a 512 × 1024 picture (524,288
    // pixels) is refused.
    if (picture && picture->pixels.size() > budget_ - pixels_) {
        picture.reset();
        // entry.read stays true here, which tells a picture refused for size apart from a file
        // that could not be read.
        entry.why = "モデルのテクスチャが大きすぎます (合計 " + std::to_string(budget_) + " 画素まで)";
    }
    if (!picture) {
        // A generic reason is used when neither the reader nor the decoder gave one.
        if (entry.why.empty()) entry.why = "読めません";
        problems_.push_back(file + ": " + entry.why);
        return entry;
    }
    pixels_ += picture->pixels.size();
    // Shared ownership lets every material that names the file hold the same picture.
    entry.picture = std::make_shared<const Picture>(std::move(*picture));
    return entry;
}

Model BuildModel(const MqoDocument& document, const TextureFileReader& readTexture,
                 const ConversionOptions& options) {
    // Without a reader there is no cache, so the model gets no pictures and no texture problems.
    if (!readTexture) return BuildModel(document, nullptr, options);
    // The cache lives only for this call, so its pictures are not reused by later builds.
    TextureCache textures(readTexture, options.texturePixels);
    return BuildModel(document, &textures, options);
}

Model BuildModel(const MqoDocument& document, TextureCache* textures,
                 const ConversionOptions& options) {
    Model model;
    // The count before any default material is added, so it is 0 for a document without materials.
    model.documentMaterials = static_cast<int>(document.materials.size());
    const MqoScene* scene = document.scene ? &*document.scene : nullptr;
    TextureLookup texture;
    // The lambda holds a raw pointer, and it is used only within this call.
    if (textures) texture = [textures](const std::string& file) { return textures->Get(file).picture; };
    model.materials.reserve(document.materials.size());
    for (const MqoMaterial& m : document.materials) {
        model.materials.push_back(ConvertMaterial(m, scene, texture));
    }
    // This pairs with ConvertObject, which keeps material 0 when the document has none.
    if (model.materials.empty()) {
        Material plain;
        plain.name = "default";
        plain.diffuse = {0.8f, 0.8f, 0.8f, 1};
        plain.ambient = {0.2f, 0.2f, 0.2f, 1};
        plain.specular = {0, 0, 0, 1};
        model.materials.push_back(plain);
    }
    for (const MqoObject& o : document.objects) {
        model.objects.push_back(ConvertObject(o, document, options));
    }
    // Copied after every material is converted, since converting materials is the only step that
    // looks up pictures.
    if (textures) model.textureProblems = textures->Problems();
    return model;
}

std::optional<Model> LoadModel(std::string_view bytes, std::string_view fileName,
                               const TextureFileReader& readTexture, MqoError* error) {
    auto document = ReadMqoDocument(bytes, fileName, error);
    // A document that fails to read gives no model.
    if (!document) return std::nullopt;
    // Builds with the default conversion options.
    return BuildModel(*document, readTexture);
}

std::optional<Model> LoadModel(std::string_view bytes, std::string_view fileName,
                               TextureCache& textures, MqoError* error) {
    auto document = ReadMqoDocument(bytes, fileName, error);
    if (!document) return std::nullopt;
    return BuildModel(*document, &textures);
}

// Sums over every part of every object. Vertices shared inside one mesh count once, but a corner
// repeated in another mesh counts again in VertexCount.
int Model::TriangleCount() const {
    int n = 0;
    for (const auto& o : objects) {
        for (const auto& p : o.parts) n += p.mesh.TriangleCount();
    }
    return n;
}

int Model::VertexCount() const {
    int n = 0;
    for (const auto& o : objects) {
        for (const auto& p : o.parts) n += p.mesh.VertexCount();
    }
    return n;
}

}  // namespace velmora::view3d
