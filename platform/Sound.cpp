// SPDX-License-Identifier: MIT
#include "Sound.h"

#include "model/files.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <cstdint>
#include <map>
#include <system_error>
#include <utility>

namespace quindelo {

namespace {

// A test plays one sound over and over, the dialog's Play button a few: keep the recent ones
// decoded so that a sound is not read again for every move.
constexpr size_t kCachedSounds = 8;

// Lives in the sound thread and owns every sound effect there.
class TSoundWorker : public QObject {
  public:
    void Play(const fs::path& wav) {
        WatchDevices();
        // Without an output an effect never reports its end and complains on every play.
        if (output_.isNull()) return;

        std::error_code ec;
        const fs::file_time_type stamp = fs::last_write_time(wav, ec);
        if (ec) return;
        const uintmax_t size = fs::file_size(wav, ec);
        if (ec) return;

        TEntry& entry = cache_[wav];
        // An effect decodes its file once and stays bound to its output: a file replaced on
        // disk or another output needs a fresh one.
        if (!entry.Effect || entry.Stamp != stamp || entry.Size != size ||
            entry.Effect->audioDevice() != output_) {
            entry.Effect = std::make_unique<QSoundEffect>(output_);
            entry.Effect->setSource(QUrl::fromLocalFile(QString::fromStdString(PathToUtf8(wav))));
            entry.Stamp = stamp;
            entry.Size = size;
        }
        entry.LastUse = ++clock_;
        // A new effect plays once loaded; an undecodable file stays silent. One still playing
        // starts over.
        if (entry.Effect->isPlaying()) entry.Effect->stop();
        entry.Effect->play();
        Trim();
    }

  private:
    struct TEntry {
        std::unique_ptr<QSoundEffect> Effect;
        fs::file_time_type Stamp{};
        uintmax_t Size = 0;
        uint64_t LastUse = 0;
    };

    void WatchDevices() {
        if (devices_) return;
        devices_ = std::make_unique<QMediaDevices>();
        connect(devices_.get(), &QMediaDevices::audioOutputsChanged, this,
                [this] { output_ = QMediaDevices::defaultAudioOutput(); });
        output_ = QMediaDevices::defaultAudioOutput();
    }

    void Trim() {
        while (cache_.size() > kCachedSounds) {
            const auto oldest =
                std::min_element(cache_.begin(), cache_.end(), [](const auto& a, const auto& b) {
                    return a.second.LastUse < b.second.LastUse;
                });
            cache_.erase(oldest);
        }
    }

    std::map<fs::path, TEntry> cache_;
    std::unique_ptr<QMediaDevices> devices_;
    QAudioDevice output_;
    uint64_t clock_ = 0;
};

std::function<bool()>& AudioProbe() {
    static std::function<bool()> probe;
    return probe;
}

} // namespace

bool AudioOutputAvailable() {
    if (const std::function<bool()>& probe = AudioProbe()) return probe();
    return QCoreApplication::instance() && !QMediaDevices::audioOutputs().isEmpty();
}

std::function<bool()> SetAudioOutputProbe(std::function<bool()> probe) {
    return std::exchange(AudioProbe(), std::move(probe));
}

// Starting a sound on an audio server takes from one to fifteen milliseconds on the calling
// thread (the output stream is opened synchronously); a drag step must not wait for that, so
// the effects live in a thread of their own and Play only posts the request there.
struct TSoundPlayer::TImpl {
    QThread Thread;
    TSoundWorker* Worker = nullptr;

    ~TImpl() {
        if (!Worker) return;
        // The effects belong to the sound thread and end there.
        QMetaObject::invokeMethod(
            Worker, [w = Worker] { delete w; }, Qt::BlockingQueuedConnection);
        Thread.quit();
        Thread.wait();
    }
};

TSoundPlayer::TSoundPlayer() : impl_(std::make_unique<TImpl>()) {}

TSoundPlayer::~TSoundPlayer() = default;

void TSoundPlayer::Play(const fs::path& wav) {
    last_ = wav;
    // Sound effects need the application object; a command-line run has none.
    if (!QCoreApplication::instance()) return;
    TImpl& d = *impl_;
    if (!d.Worker) {
        d.Thread.setObjectName("Sound");
        d.Worker = new TSoundWorker;
        d.Worker->moveToThread(&d.Thread);
        d.Thread.start();
    }
    QMetaObject::invokeMethod(
        d.Worker, [w = d.Worker, wav] { w->Play(wav); }, Qt::QueuedConnection);
}

} // namespace quindelo
