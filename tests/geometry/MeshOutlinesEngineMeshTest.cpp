/*
 * Checks the MeshUtils functions that take a whole Mesh: the surface area and the turning inside
 * out. Most tests start from one clockwise rectangle or a small mesh with a defect, and capture
 * the log where a message matters. Turning a mesh over has to change triangles and normals
 * together, so the results are also compared with normals recalculated from the new winding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/MeshUtils.h"
#include "platform/log/Log.h"
#include "platform/render/Mesh.h"

namespace {

// Two by three units, so the area is 6. Triangle 0,2,1 runs clockwise seen from negative z, which
// gives normals along -z.
Mesh Quad() {
    Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 3, 0}});
    mesh.SetTriangles({0, 2, 1, 0, 3, 2});
    return mesh;
}

TEST(MeshUtilsEngineMesh, AreaOfAMeshIsTheAreaOfItsArrays) {
    Mesh quad = Quad();
    EXPECT_FLOAT_EQ(MeshUtils::GetMeshArea(quad), 6.f);
    EXPECT_FLOAT_EQ(MeshUtils::GetMeshArea(quad), MeshUtils::GetMeshArea(quad.vertices(), quad.triangles()));
    EXPECT_FLOAT_EQ(MeshUtils::GetMeshArea(Mesh{}), 0.f);

    // Vertices but no triangles, and a mesh whose triangles were refused.
    Mesh bare;
    bare.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    EXPECT_FLOAT_EQ(MeshUtils::GetMeshArea(bare), 0.f);
    LogCapture log;
    // Index 5 names none of the three vertices.
    bare.SetTriangles({0, 1, 5});
    EXPECT_FLOAT_EQ(MeshUtils::GetMeshArea(bare), 0.f);
}

// A single NaN corner would turn the whole sum into NaN, so zero and exactly one warning are
// expected instead.
TEST(MeshUtilsEngineMesh, NonFiniteMeshHasNoArea) {
    Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {NAN, 0, 0}, {0, 1, 0}});
    mesh.SetTriangles({0, 1, 2});
    LogCapture log;
    EXPECT_FLOAT_EQ(MeshUtils::GetMeshArea(mesh), 0.f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST(MeshUtilsEngineMesh, ReverseNormalsTurnsTheMeshInsideOut) {
    Mesh mesh = Quad();
    mesh.RecalculateNormals();
    ASSERT_TRUE(mesh.normals()[0] == Vector3(0, 0, -1)) << "clockwise faces the camera";
    // Taken before the change, to compare with afterwards.
    uint64_t version = mesh.version();

    MeshUtils::ReverseNormals(mesh);
    // The first two indices of each triangle trade places: 0,2,1 becomes 2,0,1 and 0,3,2 becomes
    // 3,0,2.
    EXPECT_EQ(mesh.triangles(), (std::vector<int>{2, 0, 1, 3, 0, 2}));
    for (const Vector3& n : mesh.normals()) EXPECT_TRUE(n == Vector3(0, 0, 1));
    EXPECT_NE(mesh.version(), version) << "renderers must see the change";

    // The new normals are the ones the new winding gives.
    std::vector<Vector3> reversed = mesh.normals();
    mesh.RecalculateNormals();
    for (size_t i = 0; i < reversed.size(); ++i) EXPECT_TRUE(mesh.normals()[i] == reversed[i]) << i;

    // Twice is the identity.
    MeshUtils::ReverseNormals(mesh);
    EXPECT_EQ(mesh.triangles(), Quad().triangles());
}

TEST(MeshUtilsEngineMesh, ReverseNormalsWithoutNormalsOnlyFlipsTheTriangles) {
    Mesh mesh = Quad();
    LogCapture log;
    // Normals were never calculated for this mesh. The list must stay empty, and flipping the
    // triangles must not raise an error.
    MeshUtils::ReverseNormals(mesh);
    EXPECT_TRUE(mesh.normals().empty());
    EXPECT_EQ(mesh.triangles(), (std::vector<int>{2, 0, 1, 3, 0, 2}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    Mesh empty;
    MeshUtils::ReverseNormals(empty);
    EXPECT_TRUE(empty.triangles().empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
