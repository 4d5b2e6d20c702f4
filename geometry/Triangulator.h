#pragma once
#include <memory>
#include <span>
#include <vector>

#include "core/types/Vector2.h"
#include "platform/jobs/JobSystem.h"

// Ear-clipping triangulation of an outline, in either winding. Triangles come out clockwise in the
// x-y plane and in the reverse order of their discovery. A polygon that is not simple, or is
// degenerate, may give up part-way; the triangles found until then are kept. A corner with a NaN or
// infinite point is never clipped, so no such point reaches a triangle.
//
// Two forms: Triangulate() at once on the points given to the constructor, and a background run on
// the worker pool (TriangulateWithJob), collected by calling UpdateJobStatus once per frame.
class Triangulator {
public:
    // One background run. Its buffers belong to the run alone until the result is collected; the
    // triangulator then keeps them for its next run (a run that ends after its owner has gone
    // takes them with it). The result buffer is laid out by the run itself, on the worker.
    struct TriangulationJob {
        std::vector<Vector2> m_points;
        std::vector<int> indices;         // 3·n entries, the result at their end
        std::vector<int> nbIndicesArray;  // one entry: indices written

        // Clips the ears into the end of indices. Runs on a worker thread.
        void Execute();
        float Area() const;
        bool Snip(int u, int v, int w, int n, std::span<const int> V) const;
        static bool InsideTriangle(Vector2 A, Vector2 B, Vector2 C, Vector2 P);
    };

    // An idle triangulator for background runs.
    Triangulator() = default;
    // Copies the points for Triangulate().
    explicit Triangulator(std::span<const Vector2> points);
    Triangulator(const Triangulator&) = delete;
    Triangulator& operator=(const Triangulator&) = delete;
    Triangulator(Triangulator&&) = default;
    Triangulator& operator=(Triangulator&&) = default;

    // Three indices per triangle. Fewer than three points give 3·n zeros.
    std::vector<int> Triangulate();
    // The same result through the straightforward whole-ring ear test; Triangulate is checked
    // against it.
    std::vector<int> TriangulateReference();
    // Signed area of the constructor's points, positive when counter-clockwise.
    float Area() const;
    // Whether the corner at ring positions u, v, w (of the first n entries of V) is an ear.
    bool Snip(int u, int v, int w, int n, std::span<const int> V) const;
    // Points on an edge or a corner count as inside.
    static bool InsideTriangle(Vector2 A, Vector2 B, Vector2 C, Vector2 P);

    // Starts a background run on a copy of points. pointsChecked: the caller has made sure there
    // are at least three, all finite, so there is nothing to warn about.
    void TriangulateWithJob(std::span<const Vector2> points, bool pointsChecked = false);
    // Poll once per frame. True exactly when it has just collected a finished run into `indexes`:
    // on the first poll that finds it finished, at the latest on the fourth (which waits for it),
    // or at once when forceComplete is set.
    bool UpdateJobStatus(bool forceComplete);

    JobHandle triangulateHandle;
    // Result of the last collected background run.
    std::vector<int> indexes;
    bool isTriangulating = false;
    // Indices written by the last Triangulate().
    int nbIndices = 0;

private:
    std::vector<int> Run(bool reference);

    std::vector<Vector2> m_points;
    int _frameCounter = 0;
    std::shared_ptr<TriangulationJob> currentJob;
    std::shared_ptr<TriangulationJob> _spareJob;  // the last collected run, for its buffers
};
