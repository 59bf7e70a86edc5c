#include "framework/gfx/WorkerPool.h"

#include <algorithm>
#include <system_error>

#include "platform/CrashHandler.h"

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

void WorkerPool::Start() {
    started_ = true;
    for (int32_t part = 1; part <= threads_; ++part) {
        try {
            workers_.emplace_back(&WorkerPool::Serve, this, part);
        } catch (const std::system_error&) {
            break;
        }
    }
}

void WorkerPool::Run(int32_t parts, const std::function<void(int32_t)>& work) {
    if (parts <= 0) return;
    if (parts > 1 && !started_) Start();
    const int32_t helped = std::min(parts - 1, static_cast<int32_t>(workers_.size()));
    if (helped > 0) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            work_ = &work;
            helped_ = helped;
            pending_ = helped;
            ++round_;
        }
        wake_.notify_all();
    }
    work(0);
    for (int32_t part = helped + 1; part < parts; ++part) work(part);
    if (helped > 0) {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return pending_ == 0; });
        work_ = nullptr;
    }
}

void WorkerPool::Serve(int32_t part) {
    // A fault while scaling is reported like one of the main thread, stack overflow included.
    CrashHandler::PrepareThread();
    uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || round_ != seen; });
        if (stopping_) return;
        seen = round_;
        if (part > helped_) continue;
        const std::function<void(int32_t)>* work = work_;
        lock.unlock();
        (*work)(part);
        lock.lock();
        if (--pending_ == 0) done_.notify_one();
    }
}
