/*
 * Exercises frames, matrices, culling, draw queues, blend presets and mesh triangle order. Frames
 * form a tree under a root: World combines a frame's local matrix with its parents' unless
 * absolute is set, and Scene::Render walks the tree into opaque and translucent queues after
 * culling against the view volume. Mesh tests build raw position buffers by hand and compare
 * OptimiseTriangleOrder with a reference search written here.
 */
#include "view3d/pure/scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace velmora::view3d {
namespace {

// Compares each component within 1e-4, and what labels any failure.
void ExpectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// Row 0 is computed as up × direction = (0, 0.5, -0.1) × (0, 1, 1) = (0.5·1 − (−0.1)·1, 0, 0) =
// (0.6, 0, 0), normalised to (1, 0, 0). Rows 1 and 2 are stored without normalising, and row 3
// holds the position.
TEST(Frames, OrientationRowsKeepDirectionAndUpAsGiven) {
    Frame root;
    Frame* camera = root.AddChild();
    camera->SetPosition({0, 50, 200}, &root);
    camera->SetOrientation({0, 1, 1}, {0, 0.5f, -0.1f}, &root);
    ExpectNear(camera->local.Row(0), {1, 0, 0}, "normalise(up x direction)");
    ExpectNear(camera->local.Row(1), {0, 0.5f, -0.1f}, "up unchanged");
    ExpectNear(camera->local.Row(2), {0, 1, 1}, "direction unchanged");
    ExpectNear(camera->local.Row(3), {0, 50, 200}, "position kept");
}

TEST(Frames, RigidInverseUndoesRotationAndTranslationOnly) {
    const Mat4 m = Mat4::RotationY(0.7f) * Mat4::Translation({3, -4, 5});
    // A rotation followed by a translation, times its rigid inverse, gives the identity within
    // 1e-5.
    const Mat4 product = m * m.RigidInverse();
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(product.m[i][j], i == j ? 1.0f : 0.0f, 1e-5f);
    }
    // Scaled rows are transposed, not inverted.
    const Mat4 scaled = Mat4::Scaling(2) * Mat4::Translation({1, 0, 0});
    // Row 0 of the scaling, (2, 0, 0), is transposed unchanged and row 3 becomes −(2·1) = −2, so
    // the point x = 1 maps to 2·1 − 2 = 0.
    ExpectNear(scaled.RigidInverse().TransformPoint({1, 0, 0}), {0, 0, 0}, "2 x (1 - 1)");
    ExpectNear(scaled.RigidInverse().Row(3), {-2, 0, 0}, "translation row -(r0 . t)");
}

TEST(Frames, WorldMatricesFollowParentsUnlessAbsolute) {
    Frame root;
    Frame* ship = root.AddChild();
    // A quarter turn about Y, then a move to x = 100: the gun's (0, 0, 10) turns to (10, 0, 0) and
    // shifts to (110, 0, 0).
    ship->local = Mat4::RotationY(3.14159265f / 2) * Mat4::Translation({100, 0, 0});
    Frame* gun = ship->AddChild();
    gun->local = Mat4::Translation({0, 0, 10});  // 10 ahead of the ship
    // The ship looks along +X after a quarter turn: ahead is +X.
    ExpectNear(gun->World().TransformPoint({0, 0, 0}), {110, 0, 0}, "child of a turned parent");
    ExpectNear(gun->InverseWorld().TransformPoint({110, 0, 0}), {0, 0, 0}, "inverse world");
    gun->absolute = true;
    // With absolute set, only the local matrix applies.
    ExpectNear(gun->World().TransformPoint({0, 0, 0}), {0, 0, 10}, "absolute");
    gun->absolute = false;
    // Placing relative to another frame converts through both world matrices.
    Frame* marker = root.AddChild();
    // The ship's (0, 0, 10) is the world point (110, 0, 0); root is the identity, so that is also
    // marker's local row 3.
    marker->SetPosition({0, 0, 10}, ship);
    ExpectNear(marker->local.Row(3), {110, 0, 0}, "position relative to the ship");
}

// With a 12-byte stride the buffer holds positions only. The corner index is 4·x + 2·y + z, with a
// bit of 0 for −half, so corner 7 is (half, half, half). ComputeBounds derives sphereRadius from
// the corners, √3·half.
Mesh Cube(float half) {
    Mesh mesh;
    mesh.stride = 12;
    for (float x : {-half, half}) {
        for (float y : {-half, half}) {
            for (float z : {-half, half}) {
                const float p[3] = {x, y, z};
                const auto* b = reinterpret_cast<const std::uint8_t*>(p);
                mesh.vertices.insert(mesh.vertices.end(), b, b + 12);
            }
        }
    }
    mesh.indices = {0, 1, 2, 1, 3, 2};
    mesh.ComputeBounds();
    return mesh;
}

TEST(Scene, CullingAgainstTheViewVolume) {
    Scene scene;
    scene.projection.farZ = 1000;
    struct Case {
        Vec3 centre;
        float radius;
        bool visible;
    };
    const Case cases[] = {
        {{0, 0, 100}, 1, true},      {{0, 0, -5}, 1, false},     {{0, 0, -0.5f}, 1, true},
        {{0, 0, 1002}, 1, false},    {{0, 0, 1000.5f}, 1, true}, {{300, 0, 100}, 1, false},
        {{-300, 0, 100}, 10, false}, {{105, 0, 100}, 10, true},  {{0, 150, 100}, 10, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scene.SphereVisible(c.centre, c.radius), c.visible)
            << c.centre.x << " " << c.centre.y << " " << c.centre.z;
    }
}

// Frames are culled with the cube's radius √3. The frame at −50 is culled and the hidden one at 30
// skipped, while the callback returns kDrawnWithoutCulling and keeps the one at −60. Translucent
// entries come farthest first, 50 then 20, and glass (diffuse alpha 0.5, no texture) gets preset
// 2, as in the material test.
TEST(Scene, QueuesSortTranslucentFarthestFirstAndSkipHiddenAndCulled) {
    Scene scene;
    const Mesh cube = Cube(1);
    Material solid;
    solid.blendMode = 0;
    Material glass;
    glass.diffuse.a = 0.5f;
    auto add = [&](Vec3 at, const Material& m) {
        Frame* f = scene.root.AddChild();
        f->local = Mat4::Translation(at);
        f->mesh = &cube;
        f->material = &m;
        f->culling = true;
        f->cullRadius = cube.sphereRadius;
        return f;
    };
    add({0, 0, 10}, solid);
    add({0, 0, 20}, glass);
    add({0, 0, 50}, glass);
    add({0, 0, -50}, solid);  // behind the camera
    add({0, 0, 30}, solid)->hidden = true;
    Frame* callbackShown = add({0, 0, -60}, solid);
    callbackShown->callback = [](const Frame&) { return FrameVisibility::kDrawnWithoutCulling; };
    const DrawList list = scene.Render(scene.root);
    ASSERT_EQ(list.opaque.size(), 2u);
    EXPECT_FLOAT_EQ(list.opaque[0].depth, 10);
    EXPECT_FLOAT_EQ(list.opaque[1].depth, -60);
    ASSERT_EQ(list.translucent.size(), 2u);
    EXPECT_FLOAT_EQ(list.translucent[0].depth, 50);
    EXPECT_FLOAT_EQ(list.translucent[1].depth, 20);
    EXPECT_EQ(list.translucent[0].preset, 2);
}

TEST(Scene, BlendPresetsAndLightIndices) {
    const auto presets = StandardBlendPresets();
    ASSERT_EQ(presets.size(), 6u);
    EXPECT_FALSE(presets[0].translucent);
    EXPECT_EQ(presets[1].destination, BlendFactor::kOne);
    EXPECT_TRUE(presets[5].alphaTest);
    EXPECT_FALSE(presets[5].translucent);
    EXPECT_EQ(InvDestColourPreset().source, BlendFactor::kInvDestColour);
    // A group of two accepts indices 0 and 1 only; 2 and −1 give null.
    LightGroup lights(2);
    EXPECT_NE(lights.At(1), nullptr);
    EXPECT_EQ(lights.At(2), nullptr);
    EXPECT_EQ(lights.At(-1), nullptr);
}

// Comparing sorted lists of triangles checks that the same five triangles survive while their
// order changes; the radius is the corner distance √3 = √12 / 2.
TEST(Meshes, OptimisingKeepsEveryTriangle) {
    Mesh mesh = Cube(1);
    mesh.indices = {0, 1, 2, 4, 5, 6, 2, 1, 3, 6, 5, 7, 0, 2, 4};
    auto sorted = [](std::vector<std::uint16_t> idx) {
        std::vector<std::array<std::uint16_t, 3>> tris;
        for (std::size_t i = 0; i < idx.size(); i += 3)
            tris.push_back({idx[i], idx[i + 1], idx[i + 2]});
        std::sort(tris.begin(), tris.end());
        return tris;
    };
    const auto before = sorted(mesh.indices);
    mesh.OptimiseTriangleOrder();
    EXPECT_EQ(sorted(mesh.indices), before);
    // (2 1 3) shares the edge 1-2 with (0 1 2) and comes right after it.
    EXPECT_EQ(mesh.indices[3], 2);
    EXPECT_NEAR(mesh.sphereRadius, std::sqrt(12.0f) / 2, 1e-5f);
}

// The order by plain search: the first unplaced triangle sharing an edge
// within 512 steps after the current one, else the first unplaced one.
std::vector<std::uint16_t> OrderBySearch(const std::vector<std::uint16_t>& idx) {
    const std::size_t count = idx.size() / 3;
    // Two triangles are neighbours when at least two index pairs match; (0 1 2) and (2 1 3) match
    // on 1 and 2.
    auto shares = [&](std::size_t a, std::size_t b) {
        int n = 0;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) n += idx[a * 3 + i] == idx[b * 3 + j];
        return n >= 2;
    };
    std::vector<bool> used(count);
    std::vector<std::uint16_t> out;
    std::size_t current = 0;
    for (std::size_t placed = 0; placed < count; ++placed) {
        used[current] = true;
        out.insert(out.end(), idx.begin() + static_cast<long>(current * 3),
                   idx.begin() + static_cast<long>(current * 3 + 3));
        std::size_t next = count;
        // The window wraps modulo count, and step < count keeps it from coming back round to
        // current in small meshes.
        for (std::size_t step = 1; step <= 512 && step < count && next == count; ++step) {
            const std::size_t t = (current + step) % count;
            if (!used[t] && shares(current, t)) next = t;
        }
        // With no neighbour in the window, the search falls back to the lowest unplaced triangle.
        for (std::size_t t = 0; t < count && next == count; ++t) {
            if (!used[t]) next = t;
        }
        // After the last placement next stays at count, which ends the loop with all triangles
        // placed.
        current = next;
    }
    return out;
}

// Each list has 3000 triangles; the fan's hub 0 is in all of them, far more than the 512-step
// window covers, and the optimised order must match the reference exactly.
TEST(Meshes, OptimisedOrderIsThatOfTheSearchWindow) {
    // A strip in shuffled order (neighbours near and far) and a fan whose
    // hub is used by more triangles than the window holds.
    std::mt19937 random(5);
    std::vector<std::uint16_t> strip, fan;
    for (std::uint16_t i = 0; i < 3000; ++i) {
        strip.insert(strip.end(), {i, static_cast<std::uint16_t>(i + 1), static_cast<std::uint16_t>(i + 2)});
        fan.insert(fan.end(), {0, static_cast<std::uint16_t>(1 + i), static_cast<std::uint16_t>(2 + i)});
    }
    for (std::vector<std::uint16_t>* idx : {&strip, &fan}) {
        std::vector<std::array<std::uint16_t, 3>> tris;
        for (std::size_t i = 0; i < idx->size(); i += 3) tris.push_back({(*idx)[i], (*idx)[i + 1], (*idx)[i + 2]});
        // Whole triangles are shuffled, not their indices, so each triangle keeps its winding.
        std::shuffle(tris.begin(), tris.end(), random);
        idx->clear();
        for (const auto& t : tris) idx->insert(idx->end(), t.begin(), t.end());
        Mesh mesh;
        mesh.indices = *idx;
        mesh.OptimiseTriangleOrder();
        EXPECT_EQ(mesh.indices, OrderBySearch(*idx));
    }
}

}  // namespace
}  // namespace velmora::view3d
