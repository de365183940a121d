// Metasequoia text documents (".mqo"): the ship and aircraft models. The
// reader takes the subset of the format the viewer draws (scene, materials,
// objects with vertices and faces) and skips everything else; the builder
// turns the document into one triangle mesh per object and material.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "view3d/pure/scene.h"

namespace velmora::view3d {

// What one document may hold; more is refused with the file and line.
// docs/scenario-authoring.md states the same figures.
inline constexpr int kMaxMqoObjects = 4096;
inline constexpr int kMaxMqoMaterials = 65536;
inline constexpr int kMaxMqoVertices = 1000000;  // all objects together
inline constexpr int kMaxMqoFaces = 1000000;     // all objects together
inline constexpr int kMaxMqoCorners = 4000000;   // all faces together
inline constexpr int kMaxFaceCorners = 64;
inline constexpr float kMaxMqoCoordinate = 1000000;  // either way on each axis
// Decoded texture pixels of one model (4 bytes each): one 8192 x 8192
// picture or many smaller ones. Textures past it are left off.
inline constexpr std::size_t kMaxModelTexturePixels = std::size_t{8192} * 8192;

struct MqoScene {
    Vec3 pos, lookat;
    float head = 0, pich = 0, ortho = 0, zoom2 = 0;
    Colour amb{0.25f, 0.25f, 0.25f, 1};
};

struct MqoMaterial {
    std::string name;  // UTF-8
    int shader = 3;
    Colour col;
    float dif = 0, amb = 0, emi = 0, spc = 0, power = 0;
    std::string tex, aplane, bump;  // UTF-8 file names
};

struct MqoVertex {
    Vec3 position;
    Vec3 normal;
    std::array<std::uint32_t, 2> blend{};  // weight and indices; zero from the reader
};

struct MqoFace {
    // Up to four corners, as documents of this format hold; more are split
    // into a fan when the object is converted.
    std::vector<int> v;
    int material = 0;
    std::vector<std::array<float, 2>> uv;
    std::vector<std::uint32_t> col;  // 0xFFFFFFFF when absent
    Vec3 normal;
};

struct MqoObject {
    std::string name;  // UTF-8
    int visible = 15, locking = 0, shading = 0;
    float facet = 59.5f;
    Colour color{1, 1, 1, 1};
    int colorType = 0;
    bool hasVertexColours = false;
    std::vector<MqoVertex> vertices;
    std::vector<MqoFace> faces;
};

struct MqoDocument {
    std::optional<MqoScene> scene;
    std::vector<MqoMaterial> materials;
    std::vector<MqoObject> objects;
};

// A document that cannot be read; the message names the file and line.
struct MqoError {
    std::string message;  // file, line and reason
    int line = 0;
    std::string reason;
};

// Parses a document. fileName only labels messages. Returns the document or
// the error; nothing in the bytes can make it fail otherwise.
std::optional<MqoDocument> ReadMqoDocument(std::string_view bytes, std::string_view fileName,
                                           MqoError* error);

// Reverses every face, computes face normals and smooth vertex normals.
void PostProcessFaces(MqoObject& object);

struct ConversionOptions {
    bool vertexColours = true;
    bool textureCoordinates = true;
    bool normals = true;
    bool optimise = true;
    bool blendWeights = false;
    bool centre = false;
    float fitSize = 0;
    float scale = 1;
    std::size_t texturePixels = kMaxModelTexturePixels;  // budget of decoded textures
};

struct SubObject {
    std::string name;  // object name + "_" + material name
    int material = 0;
    Mesh mesh;
};

struct ModelObject {
    std::string name;
    std::vector<SubObject> parts;
};

// A loaded model: the materials of the document and its objects' meshes.
struct Model {
    std::vector<Material> materials;
    std::vector<ModelObject> objects;
    // Materials of the document (a document without any is drawn in one
    // default material, which this does not count).
    int documentMaterials = 0;
    // "file: reason" for each texture a material names that was not applied.
    std::vector<std::string> textureProblems;

    bool Empty() const { return objects.empty(); }
    int TriangleCount() const;
    int VertexCount() const;
};

// Reads a texture file named in a material (relative to the model's
// folder); nothing, with the reason in *why, when it is missing or refused.
using TextureFileReader =
    std::function<std::optional<std::string>(const std::string& name, std::string* why)>;

// Decodes a texture picture by its file name's extension (".bmp", ".jpg",
// ".png"); sides that are not a power of two from 2 to 65536 become 256.
// Nothing, with the reason in *why, for another extension or bytes that
// are not such a picture. BMP goes through the scenario pictures' reader.
std::optional<Picture> DecodeTexture(const std::string& name, std::string_view bytes,
                                     std::string* why = nullptr);

// The decoded picture of a texture file a material names; nullptr leaves
// the texture off.
using TextureLookup = std::function<std::shared_ptr<const Picture>(const std::string& name)>;

Material ConvertMaterial(const MqoMaterial& source, const MqoScene* scene,
                         const TextureLookup& texture);
ModelObject ConvertObject(const MqoObject& object, const MqoDocument& document,
                          const ConversionOptions& options);
// The textures of one model: each file read and decoded once, however many
// materials name it, all of them together within the budget. One that
// cannot be read or decoded, or would take the model past the budget, is
// left off with "file: reason" in Problems().
class TextureCache {
  public:
    TextureCache(TextureFileReader read, std::size_t budget = kMaxModelTexturePixels);

    struct Entry {
        std::shared_ptr<const Picture> picture;  // nullptr: left off
        std::string why;                         // why it is left off
        bool read = false;                       // the file's bytes were had
    };
    // The texture a material names (any letter case).
    const Entry& Get(const std::string& file);

    const std::vector<std::string>& Problems() const { return problems_; }

  private:
    Entry Decode(const std::string& file);

    TextureFileReader read_;
    std::size_t budget_;
    std::vector<std::string> problems_;
    std::map<std::string, Entry> entries_;  // by lower-case name
    std::size_t pixels_ = 0;
};

// Each texture file is read and decoded once for all the materials naming
// it; one that cannot be read or decoded, or would take the model past
// options.texturePixels, is left off with "file: reason" in
// textureProblems.
Model BuildModel(const MqoDocument& document, const TextureFileReader& readTexture,
                 const ConversionOptions& options = {});
// The same with textures taken from a cache another reader shares (and
// within its budget); none when textures is nullptr.
Model BuildModel(const MqoDocument& document, TextureCache* textures,
                 const ConversionOptions& options = {});

// Reads and builds in one step.
std::optional<Model> LoadModel(std::string_view bytes, std::string_view fileName,
                               const TextureFileReader& readTexture, MqoError* error);
std::optional<Model> LoadModel(std::string_view bytes, std::string_view fileName,
                               TextureCache& textures, MqoError* error);

}  // namespace velmora::view3d
