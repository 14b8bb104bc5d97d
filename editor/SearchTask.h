// SPDX-License-Identifier: MIT
// One position search at a time on a worker thread, so that the window keeps drawing, opening
// menus and moving tiles meanwhile: the search's progress and result come back to the window's
// thread as calls queued on this object.
#pragma once

#include <QObject>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

namespace quindelo {

class TSearchTask : public QObject {
    Q_OBJECT
  public:
    using TDelivery = std::function<void()>;
    using TPost = std::function<void(TDelivery)>;

    TSearchTask() = default;
    // Cancels a search still running and waits for it.
    ~TSearchTask() override;

    // Runs work(post) on a worker thread, after stopping a search still running. What post is
    // handed and what work returns are called on this object's thread, in that order, unless
    // the search is dropped first. work reads CancelFlag().
    void Start(std::function<TDelivery(const TPost& post)> work);
    // Asks the search to stop soon; its result still arrives.
    void Cancel();
    // Cancels the search and forgets it: nothing of it arrives any more.
    void Drop();
    // From Start until the result arrives or the search is dropped.
    bool Running() const { return running_; }
    const std::atomic<bool>* CancelFlag() const { return &cancel_; }

  private:
    void Join();

    std::thread thread_;
    std::atomic<bool> cancel_{false};
    uint64_t runs_ = 0;   // runs started
    uint64_t wanted_ = 0; // the run whose calls are still wanted; 0 for none
    bool running_ = false;
};

} // namespace quindelo
