#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A few threads that take parts of one piece of work beside the calling thread and sleep
// between pieces. They start with the first piece cut into more than one part; a thread that
// cannot start leaves its parts to the calling thread.
class WorkerPool {
public:
    explicit WorkerPool(int32_t threads) : threads_(threads > 0 ? threads : 0) {}
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Into how many parts a piece of work is best cut: the threads and the calling thread.
    int32_t Parts() const { return threads_ + 1; }

    // Runs work(part) once for every part in [0, parts) and returns when all have run. The
    // calling thread takes part 0 and every part no thread is there for.
    void Run(int32_t parts, const std::function<void(int32_t)>& work);

private:
    void Start();
    void Serve(int32_t part);

    int32_t threads_;
    bool started_ = false;
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(int32_t)>* work_ = nullptr;
    int32_t helped_ = 0;   // parts 1 .. helped_ go to the threads this round
    int32_t pending_ = 0;  // of those, not yet done
    uint64_t round_ = 0;
    bool stopping_ = false;
};
