#pragma once
// Easing functions by their usual (Penner / DOTween) names, as pure maps of progress 0..1.
// Inline, like raylib's reasings.h: a tween step evaluates one every frame.
#include <cmath>
#include <cstdint>

namespace engine {

enum class Ease : uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    Flash, InFlash, OutFlash, InOutFlash,
};

// Shared default of the ease parameter: the Back overshoot, the Elastic amplitude and the
// number of Flash half-waves.
inline constexpr float DEFAULT_OVERSHOOT = 1.70158f;

namespace Easing {
inline constexpr float PI = 3.14159265358979f;

inline float Power(float t, int n) {
    float r = t;
    for (int i = 1; i < n; ++i) r *= t;
    return r;
}
inline float InPower(float t, int n) { return Power(t, n); }
inline float OutPower(float t, int n) { return 1 - Power(1 - t, n); }
inline float InOutPower(float t, int n) { return t < 0.5f ? Power(2 * t, n) / 2 : 1 - Power(2 - 2 * t, n) / 2; }

inline float OutBounce(float t) {
    constexpr float N = 7.5625f, D = 2.75f;
    if (t < 1 / D) return N * t * t;
    if (t < 2 / D) {
        t -= 1.5f / D;
        return N * t * t + 0.75f;
    }
    if (t < 2.5f / D) {
        t -= 2.25f / D;
        return N * t * t + 0.9375f;
    }
    t -= 2.625f / D;
    return N * t * t + 0.984375f;
}

// Penner's elastic: the phase shift s makes the wave pass 0 (In) or 1 (Out) at the ends.
inline float ElasticShift(float& amplitude, float period) {
    if (amplitude < 1) {
        amplitude = 1;
        return period / 4;
    }
    return period / (2 * PI) * std::asin(1 / amplitude);
}
inline float InElastic(float t, float amplitude, float period) {
    if (period <= 0) period = 0.3f;
    float s = ElasticShift(amplitude, period);
    t -= 1;
    return -(amplitude * std::exp2(10 * t) * std::sin((t - s) * 2 * PI / period));
}
inline float OutElastic(float t, float amplitude, float period) {
    if (period <= 0) period = 0.3f;
    float s = ElasticShift(amplitude, period);
    return amplitude * std::exp2(-10 * t) * std::sin((t - s) * 2 * PI / period) + 1;
}
inline float InOutElastic(float t, float amplitude, float period) {
    if (period <= 0) period = 0.45f;
    float s = ElasticShift(amplitude, period);
    t = t * 2 - 1;
    float wave = amplitude * std::sin((t - s) * 2 * PI / period);
    if (t < 0) return -0.5f * std::exp2(10 * t) * wave;
    return 0.5f * std::exp2(-10 * t) * wave + 1;
}

inline float InBack(float t, float s) { return t * t * ((s + 1) * t - s); }
inline float OutBack(float t, float s) {
    float u = t - 1;
    return u * u * ((s + 1) * u + s) + 1;
}
inline float InOutBack(float t, float overshoot) {
    float s = overshoot * 1.525f;
    float u = 2 * t;
    if (u < 1) return u * u * ((s + 1) * u - s) / 2;
    u -= 2;
    return (u * u * ((s + 1) * u + s) + 2) / 2;
}

// Half-waves alternate 0 -> 1 and 1 -> 0; `halfWaves` of them fill the (warped) time.
inline float FlashWave(float warped, float halfWaves) {
    if (halfWaves <= 0) return warped;
    float phase = warped * halfWaves;
    float index = std::floor(phase);
    float f = phase - index;
    return std::fmod(index, 2.0f) == 0 ? f : 1 - f;
}
}  // namespace Easing

// Eased progress for t in 0..1 (t outside is clamped). Every ease maps 0 to exactly 0 and 1 to
// exactly 1 except the Flash family, which ends wherever its last half-wave stops.
//   overshootOrAmplitude: Back overshoot; Elastic amplitude (below 1 counts as 1); Flash: how
//                         many half-waves between start (0) and end (1), fractions allowed.
//   period:               Elastic period (0 picks the classic 0.3, or 0.45 for InOutElastic).
// The Flash eases are a triangle wave over time warped by Linear / InQuad / OutQuad / InOutQuad.
// Always inlined: inside a tween step the call alone would cost a fifth of the step.
[[gnu::always_inline]] inline float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period = 0.0f) {
    using namespace Easing;
    if (!(t > 0)) return 0;  // also catches NaN
    if (t >= 1) {
        if (ease < Ease::Flash) return 1;
        t = 1;
    }
    float a = overshootOrAmplitude;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * PI / 2);
        case Ease::OutSine: return std::sin(t * PI / 2);
        case Ease::InOutSine: return -(std::cos(PI * t) - 1) / 2;
        case Ease::InQuad: return InPower(t, 2);
        case Ease::OutQuad: return OutPower(t, 2);
        case Ease::InOutQuad: return InOutPower(t, 2);
        case Ease::InCubic: return InPower(t, 3);
        case Ease::OutCubic: return OutPower(t, 3);
        case Ease::InOutCubic: return InOutPower(t, 3);
        case Ease::InQuart: return InPower(t, 4);
        case Ease::OutQuart: return OutPower(t, 4);
        case Ease::InOutQuart: return InOutPower(t, 4);
        case Ease::InQuint: return InPower(t, 5);
        case Ease::OutQuint: return OutPower(t, 5);
        case Ease::InOutQuint: return InOutPower(t, 5);
        case Ease::InExpo: return std::exp2(10 * t - 10);
        case Ease::OutExpo: return 1 - std::exp2(-10 * t);
        case Ease::InOutExpo: return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(10 - 20 * t)) / 2;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
        case Ease::InElastic: return InElastic(t, a, period);
        case Ease::OutElastic: return OutElastic(t, a, period);
        case Ease::InOutElastic: return InOutElastic(t, a, period);
        case Ease::InBack: return InBack(t, a);
        case Ease::OutBack: return OutBack(t, a);
        case Ease::InOutBack: return InOutBack(t, a);
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
        case Ease::Flash: return FlashWave(t, a);
        case Ease::InFlash: return FlashWave(InPower(t, 2), a);
        case Ease::OutFlash: return FlashWave(OutPower(t, 2), a);
        case Ease::InOutFlash: return FlashWave(InOutPower(t, 2), a);
    }
    return t;
}
inline float Evaluate(Ease ease, float t) { return Evaluate(ease, t, DEFAULT_OVERSHOOT, 0.0f); }

}  // namespace engine
