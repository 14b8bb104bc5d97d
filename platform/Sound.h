// SPDX-License-Identifier: MIT
// Asynchronous WAV playback: Play returns at once, never waits for the device, and stays silent
// where there is no audio device or no such file.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

namespace quindelo {

// Whether the system offers an audio output at this moment (none on a machine without a sound
// device or sound server, nor without an application object).
bool AudioOutputAvailable();
// Replaces the system's answer for AudioOutputAvailable (tests); an empty probe brings the
// system back. Returns the probe that was in effect.
std::function<bool()> SetAudioOutputProbe(std::function<bool()> probe);

class TSoundPlayer {
  public:
    TSoundPlayer();
    ~TSoundPlayer();
    TSoundPlayer(const TSoundPlayer&) = delete;
    TSoundPlayer& operator=(const TSoundPlayer&) = delete;

    // Starts the sound and returns; the same sound asked for again starts over. A missing or
    // undecodable file, no audio output or no application object: nothing is heard. Plain 8- and
    // 16-bit PCM files play everywhere.
    void Play(const std::filesystem::path& wav);
    // The path of the last sound asked for (for tests and diagnostics).
    const std::filesystem::path& LastPlayed() const { return last_; }

  private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
    std::filesystem::path last_;
};

} // namespace quindelo
