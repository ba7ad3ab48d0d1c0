#include "layout/background/background_formatter.h"

#include "fake_formatting_target.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>

namespace velmo::layout {
namespace {

constexpr int32_t kRowWidth = 10;
constexpr int32_t kRowsPerPage = 4;
/// Long enough for a thread that is about to block to have blocked; no result depends on it.
constexpr auto kSettle = std::chrono::milliseconds(20);

/// Holds every step at its start until opened.
class StepGate {
public:
    void enter()
    {
        std::unique_lock lock(mutex_);
        ++entered_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
    }
    void waitUntilEntered()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return entered_ > 0; });
    }
    void open()
    {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    bool isOpen()
    {
        std::lock_guard lock(mutex_);
        return open_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int entered_ = 0;
    bool open_ = false;
};

/// `count` paragraphs of 1 to 40 letters, so of 1 to 5 rows.
FakeStory makeStory(int count, uint32_t seed)
{
    std::mt19937 random(seed);
    FakeStory story;
    story.text.clear();
    for (int i = 0; i < count; ++i)
        story.text += std::string(std::uniform_int_distribution(1, 40)(random), static_cast<char>('a' + i % 26)) + '\r';
    return story;
}

class BackgroundFormatterTest : public ::testing::Test {
protected:
    void create(FakeStory story)
    {
        formatter_.reset();
        target_.reset();
        story_ = std::move(story);
        target_ = std::make_unique<FakeFormattingTarget>(story_, kRowWidth, kRowsPerPage);
        formatter_ = std::make_unique<BackgroundFormatter>(*target_);
    }

    /// Starts the worker and suspends it from this thread while its first step is running, so the
    /// suspension waits for that step and exactly one step is done.
    void startAndSuspendAfterFirstStep()
    {
        target_->setStepHook([this] { gate_.enter(); });
        formatter_->start();
        gate_.waitUntilEntered();
        std::thread opener([this] {
            std::this_thread::sleep_for(kSettle);
            gate_.open();
        });
        formatter_->suspendWorkThread();
        opener.join();
    }

    /// An edit made while holding the worker, as a batch update of the model does.
    void edit(const std::function<DocumentLogPosition(FakeStory&)>& change)
    {
        WorkThreadSuspension suspension(*formatter_);
        formatter_->notifyDocumentChanged(change(story_), DocumentLayoutResetType::PrimaryLayoutFormPosition);
    }

    [[nodiscard]] std::vector<FakeRow> synchronousRows() const
    {
        return FakeFormattingTarget::formatAll(story_, kRowWidth, kRowsPerPage);
    }

    StepGate gate_;
    FakeStory story_;
    std::unique_ptr<FakeFormattingTarget> target_;
    std::unique_ptr<BackgroundFormatter> formatter_; // last: its worker uses the target
};

TEST_F(BackgroundFormatterTest, SuspendingWaitsForTheStepInProgressAndNoLonger)
{
    create(makeStory(50, 1));
    startAndSuspendAfterFirstStep();
    EXPECT_TRUE(gate_.isOpen());
    // The worker gives the baton up at the end of its step and does not take it straight back.
    EXPECT_EQ(target_->stepCount(), 1);
    std::this_thread::sleep_for(kSettle);
    EXPECT_EQ(target_->stepCount(), 1);
    formatter_->resumeWorkThread();
    EXPECT_EQ(formatter_->waitForPrimaryLayoutComplete(), BackgroundWaitResult::Reached);
    EXPECT_EQ(target_->rows(), synchronousRows());
}

TEST_F(BackgroundFormatterTest, NestedSuspensionsReleaseOnlyAtTheOutermostResume)
{
    create(makeStory(50, 2));
    startAndSuspendAfterFirstStep();
    formatter_->suspendWorkThread();
    {
        WorkThreadSuspension third(*formatter_);
    }
    formatter_->resumeWorkThread();
    std::this_thread::sleep_for(kSettle);
    EXPECT_EQ(target_->stepCount(), 1);
    formatter_->resumeWorkThread();
    EXPECT_EQ(formatter_->waitForPrimaryLayoutComplete(), BackgroundWaitResult::Reached);
    EXPECT_EQ(target_->rows(), synchronousRows());
}

TEST_F(BackgroundFormatterTest, AnotherThreadGetsTheBatonOnlyAfterTheHolderResumes)
{
    create(makeStory(50, 3));
    startAndSuspendAfterFirstStep();
    std::atomic<bool> otherHolds = false;
    std::thread other([&] {
        WorkThreadSuspension suspension(*formatter_);
        otherHolds = true;
    });
    std::this_thread::sleep_for(kSettle);
    EXPECT_FALSE(otherHolds);
    formatter_->resumeWorkThread();
    other.join();
    EXPECT_TRUE(otherHolds);
    EXPECT_EQ(formatter_->waitForPrimaryLayoutComplete(), BackgroundWaitResult::Reached);
}

/// 30 paragraphs of 1 to 5 rows: about 75 rows on about 19 pages.
class BackgroundFormatterWaitTest : public BackgroundFormatterTest {
protected:
    enum class Caller { WhileWorkerRuns, BatonHolder, BeforeStart };

    struct Case {
        const char* name;
        std::function<BackgroundWaitResult(BackgroundFormatter&)> wait;
        /// What progress must show once the wait returned Reached.
        std::function<bool(const PrimaryLayoutProgress&)> reached;
    };

    static std::vector<Case> cases()
    {
        return {
            {"log position", [](auto& f) { return f.waitForPrimaryLayoutReachesLogPosition(DocumentLogPosition(200)); },
             [](const auto& p) { return p.position > DocumentLogPosition(200); }},
            {"story start", [](auto& f) { return f.waitForPrimaryLayoutReachesLogPosition(DocumentLogPosition(0)); },
             [](const auto& p) { return p.position > DocumentLogPosition(0); }},
            {"preferred page", [](auto& f) { return f.waitForPrimaryLayoutReachesPreferredPage(6); },
             [](const auto& p) { return p.pageCount > 7; }},
            {"page complete", [](auto& f) { return f.waitForPagePrimaryLayoutComplete(9); },
             [](const auto& p) { return p.completePageCount > 9; }},
            {"completion", [](auto& f) { return f.waitForPrimaryLayoutComplete(); }, nullptr},
        };
    }

    /// Runs `wait` as `caller`; returns the result and the progress right after it.
    std::pair<BackgroundWaitResult, PrimaryLayoutProgress> run(Caller caller, const std::function<BackgroundWaitResult(BackgroundFormatter&)>& wait)
    {
        create(makeStory(30, 4));
        switch (caller) {
        case Caller::WhileWorkerRuns: {
            formatter_->start();
            const BackgroundWaitResult result = wait(*formatter_);
            return {result, formatter_->progress()};
        }
        case Caller::BatonHolder: {
            formatter_->start();
            WorkThreadSuspension suspension(*formatter_);
            const BackgroundWaitResult result = wait(*formatter_);
            return {result, formatter_->progress()};
        }
        case Caller::BeforeStart: {
            const BackgroundWaitResult result = wait(*formatter_);
            return {result, formatter_->progress()};
        }
        }
        return {};
    }
};

TEST_F(BackgroundFormatterWaitTest, WaitsReturnOnceTheTargetGetsThere)
{
    for (const Caller caller : {Caller::WhileWorkerRuns, Caller::BatonHolder, Caller::BeforeStart}) {
        for (const Case& c : cases()) {
            SCOPED_TRACE(testing::Message() << c.name << ", caller " << static_cast<int>(caller));
            const auto [result, progress] = run(caller, c.wait);
            EXPECT_EQ(result, BackgroundWaitResult::Reached);
            if (c.reached)
                EXPECT_TRUE(c.reached(progress));
            else
                EXPECT_TRUE(formatter_->isPrimaryLayoutComplete());
        }
    }
}

TEST_F(BackgroundFormatterWaitTest, WaitsPastTheEndReturnWhenTheLayoutIsComplete)
{
    const std::pair<const char*, std::function<BackgroundWaitResult(BackgroundFormatter&)>> waits[] = {
        {"log position", [](auto& f) { return f.waitForPrimaryLayoutReachesLogPosition(DocumentLogPosition(1'000'000)); }},
        {"preferred page", [](auto& f) { return f.waitForPrimaryLayoutReachesPreferredPage(1000); }},
        {"page complete", [](auto& f) { return f.waitForPagePrimaryLayoutComplete(1000); }},
    };
    for (const Caller caller : {Caller::WhileWorkerRuns, Caller::BatonHolder, Caller::BeforeStart}) {
        for (const auto& [name, wait] : waits) {
            SCOPED_TRACE(testing::Message() << name << ", caller " << static_cast<int>(caller));
            EXPECT_EQ(run(caller, wait).first, BackgroundWaitResult::DocumentEnded);
            EXPECT_TRUE(formatter_->isPrimaryLayoutComplete());
            EXPECT_EQ(target_->rows(), synchronousRows());
        }
    }
}

TEST_F(BackgroundFormatterTest, APositionInsideATableIsReachedWhenTheTableIsLeft)
{
    // Rows: "aaaa\r" to 5, "|cell one " to 15, "text\r" to 20, "|cell two\r" to 30, "after\r" to 36.
    FakeStory story;
    story.text = "aaaa\r|cell one text\r|cell two\rafter\r";
    create(story);
    EXPECT_EQ(formatter_->waitForPrimaryLayoutReachesLogPosition(DocumentLogPosition(7)), BackgroundWaitResult::Reached);
    EXPECT_EQ(formatter_->progress(), (PrimaryLayoutProgress{DocumentLogPosition(36), 2, 1, false}));
}

TEST_F(BackgroundFormatterTest, AChangeInOrBeforeTheWorkersParagraphSendsItBackToThatParagraph)
{
    // Paragraphs of 30, 20 and 25 characters start at 0, 31 and 52; rows end at 10, 20, 30, 31,
    // then 41, 51, 52, then 62, 72, 78. The worker stands after `rowsBefore` rows when the change
    // comes.
    struct Case {
        const char* name;
        int rowsBefore;
        int32_t changeAt;
        int32_t restartAt; // -1: the worker goes on where it stood
    };
    const Case cases[] = {
        {"ahead of the worker in its paragraph", 5, 45, 31},
        {"behind the worker in its paragraph", 6, 33, 31},
        {"at the start of the worker's paragraph", 5, 31, 31},
        {"in an earlier paragraph", 6, 12, 0},
        {"in the next paragraph, not yet begun", 5, 60, -1},
        {"the worker at the end of the paragraph before", 7, 60, 52},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeStory story;
        story.text = std::string(30, 'a') + '\r' + std::string(20, 'b') + '\r' + std::string(25, 'c') + '\r';
        create(story);
        // Before start the waits format on this thread, so the worker stands exactly there.
        for (int row = 0; row < c.rowsBefore; ++row)
            ASSERT_EQ(formatter_->waitForPrimaryLayoutReachesLogPosition(formatter_->progress().position), BackgroundWaitResult::Reached);
        const PrimaryLayoutProgress before = formatter_->progress();
        edit([&](FakeStory& s) { return s.insert(c.changeAt, "XYZ"); });
        const DocumentLogPosition expected = c.restartAt < 0 ? before.position : c.restartAt == 0 ? DocumentLogPosition(-1) : DocumentLogPosition(c.restartAt);
        EXPECT_EQ(formatter_->progress().position, expected);
        EXPECT_EQ(formatter_->waitForPrimaryLayoutComplete(), BackgroundWaitResult::Reached);
        EXPECT_EQ(target_->rows(), synchronousRows());
    }
}

TEST_F(BackgroundFormatterTest, AResetWhileAnotherThreadWaitsForCompletion)
{
    create(makeStory(40, 5));
    startAndSuspendAfterFirstStep();
    BackgroundWaitResult result = BackgroundWaitResult::ShutDown;
    std::thread waiter([&] { result = formatter_->waitForPrimaryLayoutComplete(); });
    std::this_thread::sleep_for(kSettle);
    formatter_->notifyDocumentChanged(story_.insert(3, "inserted\rtext"), DocumentLayoutResetType::PrimaryLayoutFormPosition);
    formatter_->notifyDocumentChanged(DocumentLogPosition(0), DocumentLayoutResetType::AllPrimaryLayout);
    formatter_->resumeWorkThread();
    waiter.join();
    EXPECT_EQ(result, BackgroundWaitResult::Reached);
    EXPECT_EQ(target_->rows(), synchronousRows());
}

TEST_F(BackgroundFormatterTest, AResetThatCutsTheStoryEndsAWaitForALaterPage)
{
    create(makeStory(80, 6));
    startAndSuspendAfterFirstStep();
    BackgroundWaitResult result = BackgroundWaitResult::Reached;
    std::thread waiter([&] { result = formatter_->waitForPrimaryLayoutReachesPreferredPage(20); });
    std::this_thread::sleep_for(kSettle);
    formatter_->notifyDocumentChanged(story_.erase(10, story_.size()), DocumentLayoutResetType::PrimaryLayoutFormPosition);
    formatter_->resumeWorkThread();
    waiter.join();
    EXPECT_EQ(result, BackgroundWaitResult::DocumentEnded);
    EXPECT_EQ(target_->rows(), synchronousRows());
}

TEST_F(BackgroundFormatterTest, ShutDownWhileSuspendedEndsEveryWait)
{
    create(makeStory(40, 7));
    startAndSuspendAfterFirstStep();
    BackgroundWaitResult completion = BackgroundWaitResult::Reached;
    BackgroundWaitResult page = BackgroundWaitResult::Reached;
    std::thread completionWaiter([&] { completion = formatter_->waitForPrimaryLayoutComplete(); });
    std::thread pageWaiter([&] { page = formatter_->waitForPagePrimaryLayoutComplete(3); });
    std::this_thread::sleep_for(kSettle);
    formatter_->shutDown();
    completionWaiter.join();
    pageWaiter.join();
    EXPECT_EQ(completion, BackgroundWaitResult::ShutDown);
    EXPECT_EQ(page, BackgroundWaitResult::ShutDown);
    EXPECT_EQ(target_->stepCount(), 1);
    // The holder still gives the baton back, and nothing waits any more.
    formatter_->resumeWorkThread();
    EXPECT_EQ(formatter_->waitForPrimaryLayoutReachesLogPosition(DocumentLogPosition(0)), BackgroundWaitResult::ShutDown);
    formatter_->start();
    EXPECT_EQ(target_->stepCount(), 1);
}

TEST_F(BackgroundFormatterTest, ShutDownEndsAWaitThatFormatsOnTheWaitingThread)
{
    create(makeStory(40, 8));
    target_->setStepHook([this] {
        if (target_->stepCount() == 10)
            formatter_->shutDown();
    });
    EXPECT_EQ(formatter_->waitForPrimaryLayoutComplete(), BackgroundWaitResult::ShutDown);
    EXPECT_EQ(target_->stepCount(), 10);
}

TEST_F(BackgroundFormatterTest, ShutDownStopsAWorkerInTheMiddleOfALongStory)
{
    create(makeStory(2000, 9));
    // About 5000 rows at 100 microseconds each: half a second, far more than the test needs.
    target_->setStepHook([] { std::this_thread::sleep_for(std::chrono::microseconds(100)); });
    formatter_->start();
    EXPECT_EQ(formatter_->waitForPrimaryLayoutReachesPreferredPage(3), BackgroundWaitResult::Reached);
    formatter_->shutDown();
    const int32_t steps = target_->stepCount();
    EXPECT_FALSE(formatter_->isPrimaryLayoutComplete());
    std::this_thread::sleep_for(kSettle);
    EXPECT_EQ(target_->stepCount(), steps);
}

/// Random edits, resets, nested suspensions and waits from two threads while the worker formats:
/// the rows it leaves equal those of one synchronous run over the final story.
TEST_F(BackgroundFormatterTest, StressEndsAsASynchronousRun)
{
    FakeStory story = makeStory(1000, 10);
    story.text.insert(40, "|in a table\r|and on\r");
    create(story);
    // Slows the worker down so that edits find it in the middle of the story.
    target_->setStepHook([] { std::this_thread::yield(); });
    formatter_->start();

    std::atomic<bool> stop = false;
    std::thread reader([&] {
        std::mt19937 random(11);
        while (!stop) {
            switch (std::uniform_int_distribution(0, 3)(random)) {
            case 0:
                formatter_->waitForPrimaryLayoutReachesLogPosition(DocumentLogPosition(std::uniform_int_distribution(-1, 8000)(random)));
                break;
            case 1:
                formatter_->waitForPagePrimaryLayoutComplete(std::uniform_int_distribution(0, 200)(random));
                break;
            case 2: {
                // While it holds the baton the rows stay still and in order.
                WorkThreadSuspension suspension(*formatter_);
                const std::vector<FakeRow>& rows = target_->rows();
                for (size_t i = 1; i < rows.size(); ++i)
                    ASSERT_LT(rows[i - 1].start, rows[i].start);
                break;
            }
            case 3:
                std::this_thread::yield();
                break;
            }
        }
    });

    std::mt19937 random(12);
    const auto number = [&random](int from, int to) { return std::uniform_int_distribution(from, to)(random); };
    const auto hasSynchronousRows = [this] {
        EXPECT_EQ(formatter_->waitForPrimaryLayoutComplete(), BackgroundWaitResult::Reached);
        WorkThreadSuspension suspension(*formatter_);
        return target_->rows() == synchronousRows();
    };
    for (int round = 1; round <= 600; ++round) {
        // Checked on the way as well: a later change before a wrong row would hide it.
        if (round % 100 == 0 && !hasSynchronousRows()) {
            ADD_FAILURE() << "the rows differ from a synchronous run after round " << round;
            break;
        }
        switch (number(0, 5)) {
        case 0:
        case 1: {
            const int depth = number(1, 3);
            for (int i = 0; i < depth; ++i)
                formatter_->suspendWorkThread();
            for (int edits = number(1, 3); edits > 0; --edits) {
                // Half of the edits land around where the worker stands, in the paragraph it is on.
                const int32_t at = number(0, 1) == 0 ? number(0, story_.size()) : formatter_->progress().position.value() + number(-5, 15);
                const DocumentLogPosition changeStart = number(0, 1) == 0
                                                            ? story_.insert(at, std::string(number(1, 12), 'x') + (number(0, 3) == 0 ? "\r|t" : ""))
                                                            : story_.erase(at, number(1, 25));
                formatter_->notifyDocumentChanged(changeStart, number(0, 20) == 0 ? DocumentLayoutResetType::AllPrimaryLayout
                                                                                   : DocumentLayoutResetType::PrimaryLayoutFormPosition);
            }
            for (int i = 0; i < depth; ++i)
                formatter_->resumeWorkThread();
            break;
        }
        case 2:
            formatter_->waitForPrimaryLayoutReachesLogPosition(DocumentLogPosition(number(0, story_.size())));
            break;
        case 3: {
            WorkThreadSuspension suspension(*formatter_);
            formatter_->waitForPrimaryLayoutReachesPreferredPage(number(0, 200));
            break;
        }
        case 4:
            std::this_thread::yield();
            break;
        case 5:
            std::this_thread::sleep_for(std::chrono::microseconds(number(0, 200)));
            break;
        }
    }

    EXPECT_TRUE(hasSynchronousRows());
    stop = true;
    reader.join();
}

} // namespace
} // namespace velmo::layout
