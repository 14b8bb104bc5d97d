// SPDX-License-Identifier: MIT
#include "SearchTask.h"

#include <QMetaObject>

#ifdef _WIN32
#define NOMINMAX
#include <windows.h>
#elif defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace quindelo {

namespace {

// The search yields to the window's thread when both want the same core, so that drags and
// drawing keep their pace on a busy machine.
void YieldToTheWindow() {
#ifdef _WIN32
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
#elif defined(__linux__)
    // Linux keeps a nice value per thread; 0 here names the calling thread.
    setpriority(PRIO_PROCESS, 0, getpriority(PRIO_PROCESS, 0) + 5);
#endif
}

} // namespace

TSearchTask::~TSearchTask() {
    Drop();
    Join();
}

void TSearchTask::Join() {
    if (thread_.joinable()) thread_.join();
}

void TSearchTask::Start(std::function<TDelivery(const TPost& post)> work) {
    Drop();
    Join();
    cancel_ = false;
    const uint64_t run = ++runs_;
    wanted_ = run;
    running_ = true;
    // Calls queued on this object are discarded with it; the destructor joins the worker first,
    // so no call can be queued on a destroyed object.
    auto post = [this, run](TDelivery f) {
        QMetaObject::invokeMethod(
            this, [this, run, f = std::move(f)] {
                if (wanted_ == run) f();
            },
            Qt::QueuedConnection);
    };
    thread_ = std::thread([this, run, work = std::move(work), post] {
        YieldToTheWindow();
        TDelivery done = work(post);
        QMetaObject::invokeMethod(
            this, [this, run, done = std::move(done)] {
                if (wanted_ != run) return;
                running_ = false;
                wanted_ = 0;
                if (done) done();
            },
            Qt::QueuedConnection);
    });
}

void TSearchTask::Cancel() {
    cancel_ = true;
}

void TSearchTask::Drop() {
    cancel_ = true;
    wanted_ = 0;
    running_ = false;
}

} // namespace quindelo
