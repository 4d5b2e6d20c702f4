#include "geometry/Triangulator.h"

#include <cmath>
#include <string>

#include "geometry/EarClipper.h"
#include "platform/log/Log.h"

namespace {
// Polls a run may stay unfinished before the next poll waits for it.
constexpr int kMaxPendingPolls = 3;

// Bad input is triangulated anyway (NaN corners are never ears), but say so once per call.
void WarnAboutInput(std::span<const Vector2> points) {
    if (points.size() < 3) {
        Log::Warning("Triangulator => fewer than three points : " + std::to_string(points.size()));
        return;
    }
    for (size_t i = 0; i < points.size(); ++i) {
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) {
            Log::Warning("Triangulator => non-finite point at index : " + std::to_string(i));
            return;
        }
    }
}
}  // namespace

void Triangulator::TriangulationJob::Execute() {
    // The result buffer is laid out here, on the worker, not by the thread that hands the run over.
    indices.assign(m_points.size() <= 2 ? 0 : 3 * m_points.size(), 0);
    if (m_points.size() <= 2) return;
    nbIndicesArray[0] = EarClipper::Clip(m_points, indices);
}

float Triangulator::TriangulationJob::Area() const {
    return EarClipper::Area(m_points);
}

bool Triangulator::TriangulationJob::Snip(int u, int v, int w, int n, std::span<const int> V) const {
    return EarClipper::Snip(m_points, u, v, w, n, V);
}

bool Triangulator::TriangulationJob::InsideTriangle(Vector2 A, Vector2 B, Vector2 C, Vector2 P) {
    return EarClipper::InsideTriangle(A, B, C, P);
}

Triangulator::Triangulator(std::span<const Vector2> points) : m_points(points.begin(), points.end()) {}

std::vector<int> Triangulator::Triangulate() {
    return Run(false);
}

std::vector<int> Triangulator::TriangulateReference() {
    return Run(true);
}

std::vector<int> Triangulator::Run(bool reference) {
    WarnAboutInput(m_points);
    size_t n = m_points.size();
    nbIndices = 0;
    // Fewer than three points: the untouched index buffer, degenerate triangles of point 0.
    if (n < 3) return std::vector<int>(3 * n, 0);
    // Both clippers fill the buffer from its end, already in the order returned.
    std::vector<int> result(3 * n);
    if (reference) {
        std::vector<int> ring(n);
        EarClipper::InitRing(m_points, ring);
        nbIndices = EarClipper::ClipReference(m_points, ring, result);
    } else {
        nbIndices = EarClipper::Clip(m_points, result);
    }
    result.erase(result.begin(), result.end() - nbIndices);
    return result;
}

float Triangulator::Area() const {
    return EarClipper::Area(m_points);
}

bool Triangulator::Snip(int u, int v, int w, int n, std::span<const int> V) const {
    return EarClipper::Snip(m_points, u, v, w, n, V);
}

bool Triangulator::InsideTriangle(Vector2 A, Vector2 B, Vector2 C, Vector2 P) {
    return EarClipper::InsideTriangle(A, B, C, P);
}

void Triangulator::TriangulateWithJob(std::span<const Vector2> points, bool pointsChecked) {
    if (isTriangulating) {
        // The pending run keeps its own buffers and finishes harmlessly; its result is dropped.
        Log::Warning("Triangulator => a new run replaces one never collected");
    }
    if (!pointsChecked) WarnAboutInput(points);
    _frameCounter = 0;
    // The last collected run's buffers serve again when nothing else holds them.
    std::shared_ptr<TriangulationJob> job = _spareJob.use_count() == 1 ? std::move(_spareJob) : nullptr;
    _spareJob.reset();
    if (!job) job = std::make_shared<TriangulationJob>();
    job->m_points.assign(points.begin(), points.end());
    job->nbIndicesArray.assign(1, 0);
    isTriangulating = true;
    currentJob = job;
    // The task holds the run alone; the main thread looks at it again only after waiting on the handle.
    triangulateHandle = JobSystem::Schedule([job] { job->Execute(); });
}

bool Triangulator::UpdateJobStatus(bool forceComplete) {
    if (!isTriangulating) return false;
    ++_frameCounter;
    if (!triangulateHandle.IsCompleted() && _frameCounter <= kMaxPendingPolls && !forceComplete) return false;
    triangulateHandle.Complete();
    isTriangulating = false;
    int count = currentJob->nbIndicesArray[0];
    indexes.assign(currentJob->indices.end() - count, currentJob->indices.end());
    _spareJob = std::move(currentJob);
    triangulateHandle = JobHandle();
    _frameCounter = 0;
    return true;
}
