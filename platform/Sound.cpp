// SPDX-License-Identifier: MIT
// Placeholder until the audio back end lands: remembers the request and plays nothing.
#include "Sound.h"

namespace quindelo {

struct TSoundPlayer::TImpl {};

TSoundPlayer::TSoundPlayer() = default;
TSoundPlayer::~TSoundPlayer() = default;

void TSoundPlayer::Play(const std::filesystem::path& wav) {
    last_ = wav;
}

} // namespace quindelo
