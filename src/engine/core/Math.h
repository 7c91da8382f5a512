/*
 * Supplies small value types for 2D work: vectors, a rotation about one axis, colors and
 * rectangles, with scalar helpers for blending and clamping. Vector arithmetic is constexpr, while
 * Length and Normalized are not, as they go through std::sqrt.
 */
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o_) const { return {x + o_.x, y + o_.y}; }
    constexpr Vec2 operator-(Vec2 o_) const { return {x - o_.x, y - o_.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s_) const { return {x * s_, y * s_}; }
    constexpr Vec2 operator/(float s_) const { return {x / s_, y / s_}; }
    constexpr Vec2& operator+=(Vec2 o_) {
        x += o_.x;
        y += o_.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o_) {
        x -= o_.x;
        y -= o_.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s_) {
        x *= s_;
        y *= s_;
        return *this;
    }
    // Compares the floats exactly, so results of different calculations can differ by rounding
    // alone.
    constexpr bool operator==(const Vec2&) const = default;

    float Length() const { return std::sqrt(x * x + y * y); }
    // Skips the square root, which is enough to compare distances against a squared limit: (3, 4)
    // gives 25 where Length gives 5.
    constexpr float SqrLength() const { return x * x + y * y; }
    // A vector of length 1e-12 or less gives zero instead of a division by almost nothing, so the
    // result is not sure to have length 1.
    Vec2 Normalized() const {
        const float len = Length();
        return len > 1e-12f ? Vec2{x / len, y / len} : Vec2{};
    }
    static constexpr float Dot(Vec2 a_, Vec2 b_) { return a_.x * b_.x + a_.y * b_.y; }
};

// Lets the scalar stand on the left, which a member operator cannot do.
constexpr Vec2 operator*(float s_, Vec2 v_) {
    return v_ * s_;
}

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v_) : x(v_.x), y(v_.y) {}  // NOLINT: a 2D point is a 3D point at depth 0

    constexpr Vec3 operator+(Vec3 o_) const { return {x + o_.x, y + o_.y, z + o_.z}; }
    constexpr Vec3 operator-(Vec3 o_) const { return {x - o_.x, y - o_.y, z - o_.z}; }
    constexpr Vec3 operator*(float s_) const { return {x * s_, y * s_, z * s_}; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 XY() const { return {x, y}; }
};

// Rotation about the view axis only; z is sin(angle / 2), w is cos(angle / 2).
struct Quaternion {
    // FromDegrees leaves x and y at zero, and Degrees ignores them.
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    static Quaternion Identity() { return {}; }
    static Quaternion FromDegrees(float degrees_);
    float Degrees() const;
    constexpr bool operator==(const Quaternion&) const = default;
};

// The default is opaque white. Channels are not clamped on construction.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // Maps 0 to 255 onto 0 to 1, so 51 becomes 0.2. Values outside that range are not clamped.
    static constexpr Color FromBytes(int r_, int g_, int b_, int a_ = 255) {
        return {r_ / 255.0f, g_ / 255.0f, b_ / 255.0f, a_ / 255.0f};
    }
    static Color Lerp(Color a_, Color b_, float t_);
};

struct Rect {
    float x = 0.0f;  // left
    float y = 0.0f;  // bottom
    float width = 0.0f;
    float height = 0.0f;

    // All four edges count as inside, so a point on the shared edge of two adjoining rects is in
    // both, and a rect of zero size still contains its own corner.
    constexpr bool Contains(Vec2 p_) const {
        return p_.x >= x && p_.x <= x + width && p_.y >= y && p_.y <= y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

// t_ is not clamped, so Lerp(0, 10, 1.5) gives 15. Color::Lerp applies Clamp01 first to stay
// between its ends.
inline float Lerp(float a_, float b_, float t_) {
    return a_ + (b_ - a_) * t_;
}
// NaN fails both comparisons and comes back unchanged.
inline float Clamp01(float v_) {
    return v_ < 0.0f ? 0.0f : (v_ > 1.0f ? 1.0f : v_);
}

}  // namespace engine
