// SPDX-License-Identifier: MIT
// Move sounds, synthesised: plain PCM WAV files that every player decodes.
#include "assets.h"
#include "shading.h"

#include <cmath>

namespace quindelo::assets {

namespace {

constexpr double kPi = 3.14159265358979;

void Put16(std::vector<uint8_t>& out, unsigned v) {
    out.push_back(uint8_t(v & 0xFF));
    out.push_back(uint8_t((v >> 8) & 0xFF));
}
void Put32(std::vector<uint8_t>& out, unsigned v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(tag[i]));
}

// samples in -1..1; 16-bit signed or 8-bit unsigned PCM, mono.
std::vector<uint8_t> Wav(const std::vector<double>& samples, unsigned rate, unsigned bits) {
    const unsigned bytesPerSample = bits / 8;
    const unsigned dataSize = unsigned(samples.size()) * bytesPerSample;
    std::vector<uint8_t> out;
    out.reserve(44 + dataSize + 1);
    PutTag(out, "RIFF");
    Put32(out, 36 + dataSize + (dataSize & 1));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, rate);
    Put32(out, rate * bytesPerSample);
    Put16(out, bytesPerSample);
    Put16(out, bits);
    PutTag(out, "data");
    Put32(out, dataSize);
    for (double s : samples) {
        s = std::clamp(s, -1.0, 1.0);
        if (bits == 16)
            Put16(out, unsigned(uint16_t(int16_t(std::lround(s * 32767)))));
        else
            out.push_back(uint8_t(std::lround(128 + s * 127)));
    }
    if (dataSize & 1) out.push_back(0);
    return out;
}

// A short fade at both ends keeps the speaker from popping.
void Fade(std::vector<double>& s, unsigned rate) {
    const size_t n = std::min(s.size() / 2, size_t(rate / 1000 * 2));
    for (size_t i = 0; i < n; ++i) {
        const double g = double(i) / n;
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

} // namespace

std::vector<uint8_t> MakeMoveSound() {
    // A tile settling into place: a bright tick over a soft wooden body, 70 ms.
    const unsigned rate = 44100;
    std::vector<double> s(rate * 70 / 1000);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        const double tick = std::sin(2 * kPi * 2350 * t) * std::exp(-t / 0.004);
        const double body =
            std::sin(2 * kPi * 420 * t + 0.8 * std::sin(2 * kPi * 210 * t)) * std::exp(-t / 0.018);
        const double grit = (Hash(int(i), 0, 3) - 0.5) * std::exp(-t / 0.0015);
        s[i] = 0.35 * tick + 0.45 * body + 0.25 * grit;
    }
    Fade(s, rate);
    return Wav(s, rate, 16);
}

std::vector<uint8_t> MakeSlideSound() {
    // A tile gliding over felt: band-limited noise that swells and fades, 120 ms.
    const unsigned rate = 44100;
    std::vector<double> s(rate * 120 / 1000);
    double low = 0, band = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / s.size();
        const double noise = Hash(int(i), 1, 9) * 2 - 1;
        low += 0.18 * (noise - low); // one-pole low pass
        band += 0.5 * (low - band);
        const double envelope = std::sin(kPi * std::pow(t, 0.6));
        s[i] = 1.6 * (low - band * 0.6) * envelope * envelope;
    }
    Fade(s, rate);
    return Wav(s, rate, 16);
}

std::vector<uint8_t> MakeKnockSound() {
    // A knock on a wooden block: two damped partials, 90 ms, 8-bit.
    const unsigned rate = 22050;
    std::vector<double> s(rate * 90 / 1000);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        s[i] = 0.55 * std::sin(2 * kPi * 820 * t) * std::exp(-t / 0.012) +
               0.35 * std::sin(2 * kPi * 1960 * t) * std::exp(-t / 0.005);
    }
    Fade(s, rate);
    return Wav(s, rate, 8);
}

} // namespace quindelo::assets
