#include "layout/background/background_formatter.h"

#include <cassert>
#include <optional>

namespace velmo::layout {

BackgroundFormatter::BackgroundFormatter(IBackgroundFormattingTarget& target) : target_(target), progress_(target.progress()) {}

BackgroundFormatter::~BackgroundFormatter()
{
    shutDown();
}

void BackgroundFormatter::start()
{
    std::lock_guard lock(mutex_);
    if (started_ || terminated_)
        return;
    started_ = true;
    worker_ = std::thread([this] { workLoop(); });
}

void BackgroundFormatter::shutDown()
{
    std::thread worker;
    {
        std::lock_guard lock(mutex_);
        assert(std::this_thread::get_id() != worker_.get_id() && "the worker cannot shut itself down");
        terminated_ = true;
        worker = std::move(worker_);
    }
    workerWake_.notify_all();
    stateChanged_.notify_all();
    if (worker.joinable())
        worker.join();
}

void BackgroundFormatter::workLoop()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        // A thread asking for the baton goes first: without that test the worker, which still
        // holds the mutex when its step ends, would begin the next step before the asker woke.
        workerWake_.wait(lock, [this] {
            return terminated_ || (suspendCount_ == 0 && batonRequests_ == 0 && !primaryLayoutComplete_);
        });
        if (terminated_)
            return;
        stepRunning_ = true;
        formatOneRow(lock);
        stepRunning_ = false;
    }
}

void BackgroundFormatter::suspendWorkThread()
{
    std::unique_lock lock(mutex_);
    acquireBaton(lock);
}

void BackgroundFormatter::resumeWorkThread()
{
    std::lock_guard lock(mutex_);
    releaseBaton();
}

void BackgroundFormatter::acquireBaton(std::unique_lock<std::mutex>& lock)
{
    assert(std::this_thread::get_id() != worker_.get_id() && "a step cannot wait for the end of itself");
    if (holdsBaton()) {
        ++suspendCount_;
        return;
    }
    ++batonRequests_;
    // Woken by the end of a step (formatOneRow) or by the holder's last resume.
    stateChanged_.wait(lock, [this] { return suspendCount_ == 0 && !stepRunning_; });
    --batonRequests_;
    suspendCount_ = 1;
    suspendOwner_ = std::this_thread::get_id();
}

void BackgroundFormatter::releaseBaton()
{
    assert(holdsBaton() && "only the thread that suspended the worker resumes it");
    if (!holdsBaton())
        return;
    if (--suspendCount_ > 0)
        return;
    suspendOwner_ = std::thread::id();
    stateChanged_.notify_all();
    workerWake_.notify_all();
}

bool BackgroundFormatter::holdsBaton() const
{
    return suspendCount_ > 0 && suspendOwner_ == std::this_thread::get_id();
}

void BackgroundFormatter::formatOneRow(std::unique_lock<std::mutex>& lock)
{
    lock.unlock();
    const bool more = target_.formatNextRow();
    const PrimaryLayoutProgress progress = target_.progress();
    lock.lock();
    record(progress, !more);
}

void BackgroundFormatter::record(const PrimaryLayoutProgress& progress, bool complete)
{
    progress_ = progress;
    primaryLayoutComplete_ = complete;
    stateChanged_.notify_all();
}

void BackgroundFormatter::notifyDocumentChanged(DocumentLogPosition changeStart, DocumentLayoutResetType resetType)
{
    switch (resetType) {
    case DocumentLayoutResetType::None:
    case DocumentLayoutResetType::SecondaryLayout:
        // The rows stay; the final pass of the pages shown is not driven from here.
        return;
    case DocumentLayoutResetType::AllPrimaryLayout:
    case DocumentLayoutResetType::PrimaryLayoutFormPosition:
        break;
    }

    WorkThreadSuspension suspension(*this);
    if (resetType == DocumentLayoutResetType::AllPrimaryLayout) {
        target_.resetAll();
    } else {
        const DocumentLogPosition resetPosition = target_.resetFrom(changeStart);
        bool passed = false;
        {
            std::lock_guard lock(mutex_);
            // At, not beyond: a worker inside the changed paragraph built its rows from the old
            // text, wherever in the paragraph the change lies.
            passed = primaryLayoutComplete_ || progress_.position >= resetPosition;
        }
        if (passed)
            target_.restartFrom(resetPosition);
    }
    const PrimaryLayoutProgress progress = target_.progress();
    std::lock_guard lock(mutex_);
    // Not complete even when the worker had not got there: the change may have added text after
    // the end it had reached. The worker goes on when the last suspension ends.
    record(progress, false);
}

template <typename Reached>
BackgroundWaitResult BackgroundFormatter::waitUntil(Reached reached)
{
    std::unique_lock lock(mutex_);
    assert(std::this_thread::get_id() != worker_.get_id() && "a step cannot wait for later steps");
    const auto outcome = [&]() -> std::optional<BackgroundWaitResult> {
        if (terminated_)
            return BackgroundWaitResult::ShutDown;
        if (reached(progress_, primaryLayoutComplete_))
            return BackgroundWaitResult::Reached;
        if (primaryLayoutComplete_)
            return BackgroundWaitResult::DocumentEnded;
        return std::nullopt;
    };

    std::optional<BackgroundWaitResult> result;
    if (holdsBaton() || !started_) {
        // Nobody else formats while this thread holds the baton or before the worker exists, so
        // sleeping here would wait for a step that never comes.
        const bool tookBaton = !holdsBaton();
        if (tookBaton)
            acquireBaton(lock);
        while (!(result = outcome()))
            formatOneRow(lock);
        if (tookBaton)
            releaseBaton();
        return *result;
    }
    stateChanged_.wait(lock, [&] { return (result = outcome()).has_value(); });
    return *result;
}

BackgroundWaitResult BackgroundFormatter::waitForPrimaryLayoutReachesLogPosition(DocumentLogPosition logPosition)
{
    return waitUntil([logPosition](const PrimaryLayoutProgress& progress, bool) {
        return !progress.insideTable && progress.position > logPosition;
    });
}

BackgroundWaitResult BackgroundFormatter::waitForPrimaryLayoutReachesPreferredPage(int32_t pageIndex)
{
    return waitUntil([pageIndex](const PrimaryLayoutProgress& progress, bool) {
        return !progress.insideTable && progress.pageCount - 1 > pageIndex;
    });
}

BackgroundWaitResult BackgroundFormatter::waitForPagePrimaryLayoutComplete(int32_t pageIndex)
{
    return waitUntil([pageIndex](const PrimaryLayoutProgress& progress, bool complete) {
        return progress.completePageCount > pageIndex || (complete && pageIndex < progress.pageCount);
    });
}

BackgroundWaitResult BackgroundFormatter::waitForPrimaryLayoutComplete()
{
    return waitUntil([](const PrimaryLayoutProgress&, bool complete) { return complete; });
}

PrimaryLayoutProgress BackgroundFormatter::progress() const
{
    std::lock_guard lock(mutex_);
    return progress_;
}

bool BackgroundFormatter::isPrimaryLayoutComplete() const
{
    std::lock_guard lock(mutex_);
    return primaryLayoutComplete_;
}

} // namespace velmo::layout
