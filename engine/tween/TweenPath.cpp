#include "engine/tween/TweenPath.h"

#include <algorithm>

namespace engine::TweenPath {
namespace {
int SamplesPerSegment(PathShape shape) {
    return shape.type == PathType::Linear ? 1 : std::max(1, shape.resolution);
}

// Knot j of the curve's control polygon, past the ends too: a closed path wraps (its last knot
// repeats the first), an open one mirrors the end knot so the curve leaves it straight.
Vector3 Control(std::span<const Vector3> knots, bool closed, int j) {
    int last = int(knots.size()) - 1;
    if (j >= 0 && j <= last) return knots[j];
    if (closed && last >= 2) return knots[j < 0 ? j + last : j - last];
    if (j < 0) return knots[0] * 2.0f - knots[std::min(1, last)];
    return knots[last] * 2.0f - knots[std::max(0, last - 1)];
}

// The point at `local` (0..1) along segment `segment` (knots[segment] to knots[segment + 1]).
Vector3 SegmentPoint(std::span<const Vector3> knots, PathShape shape, int segment, float local) {
    Vector3 b = knots[segment], c = knots[segment + 1];
    if (local <= 0) return b;
    if (local >= 1) return c;
    if (shape.type == PathType::Linear) return b + (c - b) * local;
    Vector3 a = Control(knots, shape.closed, segment - 1);
    Vector3 d = Control(knots, shape.closed, segment + 2);
    float t = local, t2 = t * t, t3 = t2 * t;
    return 0.5f * (2.0f * b + (c - a) * t + (2.0f * a - 5.0f * b + 4.0f * c - d) * t2 +
                   (3.0f * b - a - 3.0f * c + d) * t3);
}
}  // namespace

float Measure(std::span<const Vector3> knots, PathShape shape, std::vector<float>& lengths) {
    lengths.clear();
    lengths.push_back(0);
    int segments = int(knots.size()) - 1;
    int samples = SamplesPerSegment(shape);
    float total = 0;
    for (int s = 0; s < segments; ++s) {
        Vector3 previous = knots[s];
        for (int k = 1; k <= samples; ++k) {
            Vector3 p = SegmentPoint(knots, shape, s, float(k) / float(samples));
            total += glm::length(p - previous);
            lengths.push_back(total);
            previous = p;
        }
    }
    return total;
}

Vector3 PointAt(std::span<const Vector3> knots, std::span<const float> lengths, PathShape shape, float u) {
    if (knots.empty()) return Vector3(0);
    if (knots.size() == 1 || lengths.size() < 2 || lengths.back() <= 0) return knots[0];
    if (u >= 1) return knots.back();
    float distance = std::max(u, 0.0f) * lengths.back();
    // The sample interval holding `distance`; zero-length intervals are skipped over.
    size_t k = size_t(std::upper_bound(lengths.begin(), lengths.end(), distance) - lengths.begin());
    k = std::clamp<size_t>(k, 1, lengths.size() - 1) - 1;
    float span = lengths[k + 1] - lengths[k];
    float within = span > 0 ? (distance - lengths[k]) / span : 0;
    int samples = SamplesPerSegment(shape);
    int segment = int(k) / samples;
    float local = (float(int(k) % samples) + within) / float(samples);
    return SegmentPoint(knots, shape, segment, local);
}

}  // namespace engine::TweenPath
