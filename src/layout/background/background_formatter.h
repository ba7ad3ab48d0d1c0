#pragma once

#include "core/positions.h"
#include "layout/background/background_formatting_target.h"
#include "layout/background/document_layout_reset_type.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace velmo::layout {

/// How a wait for the background formatter ended.
enum class BackgroundWaitResult {
    /// What was waited for exists.
    Reached,
    /// Primary layout is complete without getting there (a position or page past the end).
    DocumentEnded,
    /// The formatter was shut down first.
    ShutDown,
};

/// Runs primary layout of one view's main story on a worker thread, one row per step, while the
/// user-interface thread edits and paints.
///
/// The layout has one baton: the worker holds it during a step, and the user-interface thread takes
/// it by suspending the worker (counted and nestable) around every batch update of the model and
/// around painting. A suspension waits for at most the step in progress; once a thread asks for the
/// baton the worker starts no further step until that thread has had it and given it back.
///
/// Waits never hang on a signal nobody raises: the thread that holds the baton formats the missing
/// rows itself; any other thread sleeps until a step, a reset, completion or shutdown wakes it, or,
/// while the worker has not been started, takes the baton and formats itself. The target's steps
/// never call back into the formatter.
class BackgroundFormatter {
public:
    /// The target outlives the formatter.
    explicit BackgroundFormatter(IBackgroundFormattingTarget& target);
    /// Shuts down.
    ~BackgroundFormatter();
    BackgroundFormatter(const BackgroundFormatter&) = delete;
    BackgroundFormatter& operator=(const BackgroundFormatter&) = delete;

    /// Starts the worker thread; after shutDown() nothing.
    void start();
    /// Stops the worker after its current step and joins it; every waiter returns ShutDown. Safe
    /// from any thread but the worker, also while the worker is suspended, and more than once.
    void shutDown();

    /// Takes the baton: returns once no step runs and none will start until the matching resume.
    /// Nested calls by the holder only count. Another thread waits until the holder has resumed.
    void suspendWorkThread();
    /// Gives the baton back when the count drops to 0. Only the holder calls it.
    void resumeWorkThread();

    /// Re-formats after a model change starting at `changeStart`. A change in or before the
    /// paragraph the worker is on sends the worker back to that paragraph's start, even when the
    /// change lies ahead of the worker inside the paragraph: its rows were cut from the old text.
    /// Suspends the worker meanwhile, so it may be called inside a batch update or outside one.
    void notifyDocumentChanged(DocumentLogPosition changeStart, DocumentLayoutResetType resetType);

    /// Returns once primary layout has passed `logPosition` outside a table.
    BackgroundWaitResult waitForPrimaryLayoutReachesLogPosition(DocumentLogPosition logPosition);
    /// Returns once a page after `pageIndex` has been begun outside a table, so that page is full.
    BackgroundWaitResult waitForPrimaryLayoutReachesPreferredPage(int32_t pageIndex);
    /// Returns once page `pageIndex`'s primary formatting is complete.
    BackgroundWaitResult waitForPagePrimaryLayoutComplete(int32_t pageIndex);
    /// Returns once the whole story is laid out.
    BackgroundWaitResult waitForPrimaryLayoutComplete();

    /// How far primary layout had got after the last step or reset.
    [[nodiscard]] PrimaryLayoutProgress progress() const;
    [[nodiscard]] bool isPrimaryLayoutComplete() const;

private:
    void workLoop();
    /// With mutex_ held: the suspension protocol of suspendWorkThread() and resumeWorkThread().
    void acquireBaton(std::unique_lock<std::mutex>& lock);
    void releaseBaton();
    [[nodiscard]] bool holdsBaton() const;
    /// With mutex_ held and the baton taken: one step, run with mutex_ released.
    void formatOneRow(std::unique_lock<std::mutex>& lock);
    /// With mutex_ held: stores what a step or reset left and wakes every waiter.
    void record(const PrimaryLayoutProgress& progress, bool complete);
    template <typename Reached>
    BackgroundWaitResult waitUntil(Reached reached);

    IBackgroundFormattingTarget& target_;

    // Everything below is guarded by mutex_.
    mutable std::mutex mutex_;
    /// Wakes the worker: a resume to 0, a reset that leaves work, shutdown.
    std::condition_variable workerWake_;
    /// Wakes everyone else: the end of a step, a reset, completion, a resume to 0, shutdown.
    std::condition_variable stateChanged_;
    int32_t suspendCount_ = 0;
    std::thread::id suspendOwner_;
    /// Threads waiting for the baton; while there are any the worker starts no step.
    int32_t batonRequests_ = 0;
    bool stepRunning_ = false;
    bool primaryLayoutComplete_ = false;
    bool started_ = false;
    bool terminated_ = false;
    PrimaryLayoutProgress progress_;
    std::thread worker_; // last: started after everything it uses exists
};

/// Holds the worker suspended for a scope.
class WorkThreadSuspension {
public:
    explicit WorkThreadSuspension(BackgroundFormatter& formatter) : formatter_(formatter) { formatter_.suspendWorkThread(); }
    ~WorkThreadSuspension() { formatter_.resumeWorkThread(); }
    WorkThreadSuspension(const WorkThreadSuspension&) = delete;
    WorkThreadSuspension& operator=(const WorkThreadSuspension&) = delete;

private:
    BackgroundFormatter& formatter_;
};

} // namespace velmo::layout
