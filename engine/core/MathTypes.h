#pragma once
// Shared value types and the Unity-style scalar and rotation helpers the whole engine uses.
// The world is left-handed (x right, y up, +z forward). glm's quaternion maths is the same in
// either handedness; only what the axes mean changes, so a positive angle about +y turns +z
// toward +x (a right turn) and a positive angle about +x turns +z toward -y (looking down).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

// Mathf.Approximately: equal within a tolerance that scales with the magnitudes.
inline bool Approximately(float a, float b) {
    float scale = std::max(std::abs(a), std::abs(b));
    return std::abs(b - a) < std::max(1e-6f * scale, std::numeric_limits<float>::min() * 8.0f);
}

inline bool ApproxEqual(Vector3 a, Vector3 b, float tolerance = 1e-5f) {
    Vector3 d = a - b;
    return glm::dot(d, d) <= tolerance * tolerance;
}

inline float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

// t is clamped to 0..1, as Unity's Mathf.Lerp.
inline float Lerp(float from, float to, float t) { return from + (to - from) * Clamp01(t); }

// Where value lies between from and to, clamped to 0..1; 0 when the range is empty.
inline float InverseLerp(float from, float to, float value) {
    if (from == to) return 0.0f;
    return Clamp01((value - from) / (to - from));
}

// Like Unity's Mathf.Sign: zero counts as positive.
inline int Sign(float value) { return value >= 0.0f ? 1 : -1; }

inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + float(Sign(target - current)) * maxDelta;
}

// Wraps t into [0, length).
inline float Repeat(float t, float length) {
    float r = t - std::floor(t / length) * length;
    return r >= length ? 0.0f : r;
}

// Shortest signed difference from current to target, in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    return delta > 180.0f ? delta - 360.0f : delta;
}

// Interpolates along the shorter way round; the result is not wrapped (350 -> 10 passes 360).
inline float LerpAngle(float from, float to, float t) { return from + DeltaAngle(from, to) * Clamp01(t); }

// Unity's Quaternion.Euler: rotate about z, then x, then y (degrees).
inline Quaternion EulerToQuat(Vector3 degrees) {
    Vector3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, Vector3(0, 1, 0)) * glm::angleAxis(r.x, Vector3(1, 0, 0)) *
           glm::angleAxis(r.z, Vector3(0, 0, 1));
}

// Unity's eulerAngles: the inverse of EulerToQuat, each angle in [0, 360). Pitch comes out in
// [0, 90] or [270, 360). Looking straight up or down, roll is folded into yaw and reported as 0.
inline Vector3 QuatToEuler(Quaternion q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    Vector3 right = m[0], up = m[1], forward = m[2];
    float horizontal = std::sqrt(forward.x * forward.x + forward.z * forward.z);
    float x = std::atan2(-forward.y, horizontal);
    float y, z;
    if (horizontal > 1e-6f) {
        y = std::atan2(forward.x, forward.z);
        z = std::atan2(right.y, up.y);
    } else {
        y = std::atan2(-right.z, right.x);
        z = 0.0f;
    }
    Vector3 degrees = glm::degrees(Vector3(x, y, z));
    return {Repeat(degrees.x, 360.0f), Repeat(degrees.y, 360.0f), Repeat(degrees.z, 360.0f)};
}

// Unity's Quaternion.LookRotation: +z turns to forward and +y as close to up as it can get.
// A zero forward gives the identity; a forward parallel to up takes the shortest turn from +z.
inline Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3(0, 1, 0)) {
    float length = glm::length(forward);
    if (length < 1e-9f) return Quaternion(1, 0, 0, 0);
    Vector3 z = forward / length;
    Vector3 x = glm::cross(up, z);
    float xLength = glm::length(x);
    if (xLength < 1e-6f) return glm::rotation(Vector3(0, 0, 1), z);
    x /= xLength;
    return glm::quat_cast(glm::mat3(x, glm::cross(z, x), z));
}

// Vector3.MoveTowards: steps from current toward target by at most maxDistance, never past it.
inline Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
    Vector3 d = target - current;
    float distance = glm::length(d);
    if (distance <= maxDistance || distance < 1e-9f) return target;
    return current + d / distance * maxDistance;
}

// Quaternion.RotateTowards: turns from `from` toward `to` by at most maxDegrees, the shorter
// way, never past it.
inline Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float dot = std::min(std::abs(glm::dot(from, to)), 1.0f);
    float angle = glm::degrees(2.0f * std::acos(dot));
    if (angle <= maxDegrees || angle < 1e-6f) return to;
    return glm::slerp(from, to, maxDegrees / angle);
}

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    // "#RRGGBB" or "#RRGGBBAA". Anything else is logged and gives white.
    // "#RRGGBB" or "#RRGGBBAA"; empty for anything else.
    static std::optional<Color> TryParseHex(std::string_view text) {
        auto digit = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
        float channels[4] = {1, 1, 1, 1};
        for (size_t i = 1; i < text.size(); i += 2) {
            int high = digit(text[i]), low = digit(text[i + 1]);
            if (high < 0 || low < 0) return std::nullopt;
            channels[i / 2] = float(high * 16 + low) / 255.0f;
        }
        return Color{channels[0], channels[1], channels[2], channels[3]};
    }

    // As TryParseHex; a bad text is logged and gives white.
    static Color FromHex(std::string_view text) {
        if (std::optional<Color> c = TryParseHex(text)) return *c;
        Log::Error("Color: '{}' is not a #RRGGBB or #RRGGBBAA colour; using white", text);
        return {};
    }

    // t is clamped to 0..1.
    static Color Lerp(Color from, Color to, float t) {
        t = Clamp01(t);
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }

    bool ApproxEquals(Color other, float tolerance) const {
        return std::abs(r - other.r) <= tolerance && std::abs(g - other.g) <= tolerance &&
               std::abs(b - other.b) <= tolerance && std::abs(a - other.a) <= tolerance;
    }
    // Colours that went through 8-bit channels or a lerp still compare equal.
    bool operator==(const Color& other) const { return ApproxEquals(other, 1e-5f); }
};

}  // namespace engine
