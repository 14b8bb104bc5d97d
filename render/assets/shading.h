// SPDX-License-Identifier: MIT
// Small colour and noise helpers shared by the pictures.
#pragma once

#include <QColor>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quindelo::assets {

// Light falls from the top left; a surface whose outward normal is (nx, ny) gets this much.
inline double LightOn(double nx, double ny) {
    return (-nx - ny) * 0.70710678;
}

// Multiplies the brightness: f > 1 lightens towards white, f < 1 darkens.
inline QColor Shade(QColor c, double f) {
    auto ch = [f](int v) {
        const double r = f >= 1 ? v + (255 - v) * (f - 1) : v * f;
        return std::clamp(int(std::lround(r)), 0, 255);
    };
    return QColor(ch(c.red()), ch(c.green()), ch(c.blue()));
}

inline QColor Mix(QColor a, QColor b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return QColor(int(std::lround(a.red() + (b.red() - a.red()) * t)),
                  int(std::lround(a.green() + (b.green() - a.green()) * t)),
                  int(std::lround(a.blue() + (b.blue() - a.blue()) * t)));
}

// A fixed pseudo-random value in [0, 1) for integer coordinates: textures come out the same on
// every build.
inline double Hash(int x, int y, int seed = 0) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / double(0x1000000);
}

// Smooth value noise, periodic in x and y with the given period (in lattice cells).
inline double ValueNoise(double x, double y, int period, int seed) {
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    auto at = [&](int ix, int iy) {
        return Hash(((ix % period) + period) % period, ((iy % period) + period) % period, seed);
    };
    auto s = [](double t) { return t * t * (3 - 2 * t); };
    const double a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    const double u = s(fx), v = s(fy);
    return (a * (1 - u) + b * u) * (1 - v) + (c * (1 - u) + d * u) * v;
}

// Four octaves of value noise in [0, 1).
inline double Turbulence(double x, double y, int period, int seed) {
    double sum = 0, amp = 0.5, norm = 0;
    for (int o = 0; o < 4; ++o) {
        sum += amp * ValueNoise(x, y, period, seed + o);
        norm += amp;
        x *= 2, y *= 2, period *= 2, amp *= 0.5;
    }
    return sum / norm;
}

} // namespace quindelo::assets
