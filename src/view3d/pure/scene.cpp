/*
 * Turns built meshes and a tree of frames into a draw list. Meshes hold interleaved vertex bytes
 * laid out as VertexStride describes, plus 16-bit indices. ComputeBounds must run on a mesh before
 * any frame holding it is visited, because Visit reads the bounding-sphere centre for depth.
 * Frames own their children and compose their local matrices up the parent chain, while the Set
 * methods convert values given relative to another frame into the parent's space. Render walks
 * from a chosen frame, culls by bounding spheres in view space and sorts items into opaque,
 * translucent and overlay lists by blend preset.
 */
#include "view3d/pure/scene.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "view3d/pure/debug_log.h"

namespace velmora::view3d {

// Starts at 1, so 0 is never handed out until the counter wraps. Atomic increments give distinct
// keys across threads.
std::uint64_t NextResourceKey() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

// The index is the preset number that EffectivePreset returns and that a frame may hold. Visit
// sends an item to the translucent list when its preset's translucent flag is set.
std::vector<BlendPreset> StandardBlendPresets() {
    using F = BlendFactor;
    return {
        {false, false, false, F::kOne, F::kZero},
        {true, false, true, F::kSrcAlpha, F::kOne},
        {true, false, true, F::kSrcAlpha, F::kInvSrcAlpha},
        {true, false, true, F::kZero, F::kInvSrcColour},
        {true, false, true, F::kZero, F::kSrcColour},
        {false, true, false, F::kOne, F::kZero},
    };
}

BlendPreset InvDestColourPreset() {
    return {true, false, true, BlendFactor::kInvDestColour, BlendFactor::kInvSrcColour};
}

BlendPreset OneInvSrcColourPreset() {
    return {true, false, true, BlendFactor::kOne, BlendFactor::kInvSrcColour};
}

bool Material::HasTexture() const {
    return std::any_of(stages.begin(), stages.end(),
                       [](const TextureStage& s) { return s.picture != nullptr; });
}

// For example, blendMode 0 with a diffuse alpha of 0.5 gives preset 2, so a see-through material
// blends without a blend tag. blendMode 2 without any texture drops to 0 when opaque. Other modes
// pass through, and Visit replaces any out-of-range result with 0.
int EffectivePreset(const Material& material) {
    if (material.blendMode == 2 && !material.HasTexture()) {
        return material.diffuse.a < 0.9999f ? 2 : 0;
    }
    if (material.blendMode == 0 && material.diffuse.a < 0.9999f) return 2;
    return material.blendMode;
}

// Position always takes 12 bytes, and all fields together take 44. The order must match what
// AppendVertex writes.
int VertexStride(unsigned fields) {
    int stride = 12;
    if (fields & kVertexBlend) stride += 8;
    if (fields & kVertexNormal) stride += 12;
    if (fields & kVertexColour) stride += 4;
    if (fields & kVertexTexture) stride += 8;
    return stride;
}

// ---------------------------------------------------------------- meshes

Vec3 Mesh::Position(int vertex) const {
    // Position is the first field of every layout, so it sits at the start of each stride.
    Vec3 p;
    std::memcpy(
        &p, vertices.data() + static_cast<std::size_t>(vertex) * static_cast<std::size_t>(stride),
        12);
    return p;
}

void Mesh::ComputeBounds() {
    const int n = VertexCount();
    if (n == 0) {
        boxMin = boxMax = sphereCentre = {};
        sphereRadius = 0;
        return;
    }
    boxMin = boxMax = Position(0);
    for (int i = 1; i < n; ++i) {
        const Vec3 p = Position(i);
        boxMin = {std::min(boxMin.x, p.x), std::min(boxMin.y, p.y), std::min(boxMin.z, p.z)};
        boxMax = {std::max(boxMax.x, p.x), std::max(boxMax.y, p.y), std::max(boxMax.z, p.z)};
    }
    // The sphere encloses the box. A box from (0,0,0) to (2,2,1) gives centre (1,1,0.5) and radius
    // 1.5.
    sphereCentre = (boxMin + boxMax) * 0.5f;
    sphereRadius = Length(boxMax - boxMin) * 0.5f;
}

namespace {

// How many triangles ahead, wrapping round, the next edge-sharing triangle is sought.
constexpr std::size_t kSearchWindow = 512;

// Two or more matching indices mean the triangles have two corners in common, which is an edge.
bool SharesEdge(const std::uint16_t* a, const std::uint16_t* b) {
    int shared = 0;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (a[i] == b[j]) ++shared;
        }
    }
    return shared >= 2;
}

}  // namespace

// Greedy reordering makes consecutive triangles share edges where possible. Trailing indices that
// don't form a whole triangle keep their place at the end.
void Mesh::OptimiseTriangleOrder() {
    const std::size_t count = indices.size() / 3;
    if (count < 3) return;
    // The triangles using each vertex, so that the triangles sharing an edge
    // with one are found without walking the search window.
    const std::uint16_t highest = *std::max_element(indices.begin(), indices.begin() +
                                                    static_cast<std::ptrdiff_t>(count * 3));
    // The vertex-to-triangle lists work as follows. Counts are stored one slot up and then
    // prefix-summed, so users[first[v]] up to users[first[v+1]] lists the triangles using v. If
    // vertex 0 is in triangles 0 and 2 and vertex 1 only in triangle 0, first begins {0, 2, 3}.
    std::vector<std::uint32_t> first(highest + 2u, 0);
    for (std::size_t i = 0; i < count * 3; ++i) ++first[indices[i] + 1u];
    for (std::size_t v = 1; v < first.size(); ++v) first[v] += first[v - 1];
    std::vector<std::uint32_t> users(count * 3);
    {
        // These are write cursors, one per vertex, starting at each list's beginning.
        std::vector<std::uint32_t> fill(first.begin(), first.end() - 1);
        for (std::size_t i = 0; i < count * 3; ++i)
            users[fill[indices[i]]++] = static_cast<std::uint32_t>(i / 3);
    }
    // Capped at count - 1, so the wrapping search never comes back round to the current triangle.
    const std::size_t window = std::min(kSearchWindow, count - 1);
    std::vector<bool> used(count, false);
    // The nearest triangle after current (in the window, wrapping round) that
    // shares an edge with it and is not placed yet; count when there is none.
    auto nextSharingEdge = [&](std::size_t current) {
        const std::uint16_t* corners = &indices[current * 3];
        std::size_t users_of_corners = 0;
        for (int c = 0; c < 3; ++c) users_of_corners += first[corners[c] + 1u] - first[corners[c]];
        // When the corners' user lists together are longer than the window, scanning the window
        // directly is cheaper. Both paths find the nearest qualifying triangle within the window.
        if (users_of_corners > window) {
            for (std::size_t step = 1; step <= window; ++step) {
                const std::size_t t = (current + step) % count;
                if (!used[t] && SharesEdge(corners, &indices[t * 3])) return t;
            }
            return count;
        }
        std::size_t best = count, bestStep = window + 1;
        for (int c = 0; c < 3; ++c) {
            for (std::uint32_t u = first[corners[c]]; u < first[corners[c] + 1u]; ++u) {
                const std::size_t t = users[u];
                // The forward distance with wraparound: with count 100, current 10 and t 3 the
                // step is 93.
                const std::size_t step = (t + count - current) % count;
                if (step == 0 || step >= bestStep || used[t]) continue;
                if (SharesEdge(corners, &indices[t * 3])) {
                    best = t;
                    bestStep = step;
                }
            }
        }
        return best;
    };
    std::vector<std::uint16_t> out;
    out.reserve(indices.size());
    std::size_t current = 0;
    std::size_t firstUnused = 0;
    // Starts at triangle 0 and follows the nearest edge-sharing triangle. When there is none, it
    // jumps to the lowest-numbered triangle not yet placed.
    for (std::size_t placed = 0; placed < count; ++placed) {
        used[current] = true;
        out.insert(out.end(), indices.begin() + static_cast<std::ptrdiff_t>(current * 3),
                   indices.begin() + static_cast<std::ptrdiff_t>(current * 3 + 3));
        while (firstUnused < count && used[firstUnused]) ++firstUnused;
        if (firstUnused == count) break;
        // Otherwise the first one not yet placed.
        const std::size_t next = nextSharingEdge(current);
        current = next < count ? next : firstUnused;
    }
    out.insert(out.end(), indices.begin() + static_cast<std::ptrdiff_t>(count * 3), indices.end());
    indices = std::move(out);
}

// ---------------------------------------------------------------- frames

Frame* Frame::AddChild() {
    // The parent owns its children. The returned pointer stays valid as long as the parent keeps
    // the child.
    children_.push_back(std::make_unique<Frame>());
    children_.back()->parent_ = this;
    return children_.back().get();
}

// Root first and direct parent last, without the frame itself.
std::vector<const Frame*> Frame::Ancestors() const {
    std::vector<const Frame*> out;
    for (const Frame* f = parent_; f != nullptr; f = f->parent_) out.push_back(f);
    std::reverse(out.begin(), out.end());
    return out;
}

// Composes the local matrix with each ancestor's, outward to the root. An absolute frame ignores
// its parents. An absolute ancestor adds nothing, but ancestors above it still do. When enabled,
// second is applied in front of the result.
Mat4 Frame::World() const {
    Mat4 w = local;
    if (!absolute) {
        for (const Frame* f = parent_; f != nullptr; f = f->parent_) {
            if (!f->absolute) w = w * f->local;
        }
    }
    return secondEnabled ? second * w : w;
}

namespace {

Mat4 WorldOf(const Frame* f) {
    return f ? f->World() : Mat4::Identity();
}
Mat4 InverseWorldOf(const Frame* f) {
    return f ? f->InverseWorld() : Mat4::Identity();
}

}  // namespace

void Frame::SetOrientation(Vec3 direction, Vec3 up, const Frame* reference) {
    // Row 0 is the normalised cross product of up and direction, row 1 is up and row 2 is
    // direction. Only row 0 is normalised here, and row 3 is kept.
    Vec3 rows[3] = {Normalise(Cross(up, direction)), up, direction};
    // A null reference means world space. The rows go from the reference's space to world and then
    // into the parent's space with TransformNormal, so translations don't affect them.
    if (reference != parent_) {
        const Mat4 toWorld = WorldOf(reference);
        const Mat4 toParent = InverseWorldOf(parent_);
        for (Vec3& r : rows) r = toParent.TransformNormal(toWorld.TransformNormal(r));
    }
    for (int i = 0; i < 3; ++i) local.SetRow(i, rows[i]);
}

void Frame::SetPosition(Vec3 position, const Frame* reference) {
    if (reference != parent_) {
        position =
            InverseWorldOf(parent_).TransformPoint(WorldOf(reference).TransformPoint(position));
    }
    // Row 3 holds the translation and leaves the orientation rows untouched.
    local.SetRow(3, position);
}

void Frame::SetMatrix(const Mat4& matrix, const Frame* reference) {
    // The same reference-to-parent conversion, applied to the whole matrix.
    local = reference == parent_ ? matrix : matrix * WorldOf(reference) * InverseWorldOf(parent_);
}

// ---------------------------------------------------------------- lights

Light* LightGroup::At(int n) {
    // An out-of-range index logs a line and gives null.
    if (n < 0 || n >= Count()) {
        DebugLog::Instance().Line("TSXLightGroup @ SXLib: 範囲外のライトを参照しようとしました");
        return nullptr;
    }
    return &lights_[static_cast<std::size_t>(n)];
}

// ---------------------------------------------------------------- scene

Mat4 Projection::Matrix() const {
    // A fieldOfView of π/2 gives yScale 1. The aspect only widens or narrows x.
    const float yScale = 1.0f / std::tan(fieldOfView / 2);
    return Mat4::Perspective(yScale * aspect, yScale, nearZ, farZ);
}

// The camera is a child of root, so its world matrix composes like any other frame's.
Scene::Scene() : camera(root.AddChild()) {}

bool Scene::SphereVisible(Vec3 c, float r) const {
    // In view space, z points ahead. A sphere wholly behind the eye, or farther than farZ by more
    // than r, is rejected. No near-plane test is made.
    if (c.z < -r || c.z > r + projection.farZ) return false;
    const float yScale = 1.0f / std::tan(projection.fieldOfView / 2);
    const float xScale = yScale * projection.aspect;
    // Side planes through the eye: inside when |x| * scale <= z.
    const float nx = std::sqrt(xScale * xScale + 1), ny = std::sqrt(yScale * yScale + 1);
    if ((c.x * xScale - c.z) / nx > r || (-c.x * xScale - c.z) / nx > r) return false;
    if ((c.y * yScale - c.z) / ny > r || (-c.y * yScale - c.z) / ny > r) return false;
    return true;
}

void Scene::Visit(const Frame& frame, const Mat4& view, bool cull, DrawList& out) const {
    bool visible = true;
    // A callback replaces the hidden flag. kHidden skips the whole subtree, while the other values
    // set cull for this frame and the frames below it.
    if (frame.callback) {
        const FrameVisibility v = frame.callback(frame);
        if (v == FrameVisibility::kHidden) return;
        cull = v != FrameVisibility::kDrawnWithoutCulling;
        visible = true;
    } else if (frame.hidden) {
        return;
    }
    const Mat4 world = frame.World();
    // Frames without a callback are tested whenever culling is set, whatever cull says. Frames
    // with a callback are tested only when cull is set. A failed test also skips the children.
    if (!frame.callback || cull) {
        if (frame.culling) {
            const Vec3 c = (world * view).TransformPoint(frame.cullCentre);
            if (!SphereVisible(c, frame.cullRadius)) return;
        }
    }
    if (visible && frame.mesh != nullptr) {
        DrawItem item;
        item.mesh = frame.mesh;
        item.material = frame.material;
        item.world = world;
        item.preset = frame.material ? EffectivePreset(*frame.material) : frame.blendPreset;
        // Any preset outside the table falls back to 0.
        if (item.preset < 0 || item.preset >= static_cast<int>(presets.size())) item.preset = 0;
        // The view-space z of the mesh's sphere centre, so ComputeBounds must have run on the
        // mesh.
        item.depth = (world * view).TransformPoint(frame.mesh->sphereCentre).z;
        // Overlay takes precedence over translucency.
        if (frame.overlay) {
            out.overlay.push_back(item);
        } else if (presets[static_cast<std::size_t>(item.preset)].translucent) {
            out.translucent.push_back(item);
        } else {
            out.opaque.push_back(item);
        }
    }
    for (const auto& child : frame.Children()) Visit(*child, view, cull, out);
}

DrawList Scene::Render(const Frame& top) const {
    DrawList out;
    // The view matrix is the inverse of the camera frame's world matrix.
    out.view = camera->InverseWorld();
    out.projection = projection.Matrix();
    Visit(top, out.view, true, out);
    if (sortTranslucent) {
        // Larger depth comes first, so drawing goes far to near. The stable sort keeps traversal
        // order for equal depths.
        std::stable_sort(out.translucent.begin(), out.translucent.end(),
                         [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
    }
    return out;
}

}  // namespace velmora::view3d
