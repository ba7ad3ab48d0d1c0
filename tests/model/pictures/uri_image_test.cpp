/*
 * Tests how pictures given as lists of URIs are fetched, placed in a document model and swapped in
 * when they arrive. The fixture sends loads through a local stream service, and several tests
 * install GatedStreamService instead, so a fetch stays pending until the test calls release. That
 * lets a test inspect the placeholder first and the real picture afterwards. Arrivals reach the
 * model through waitForImageLoads, ensureLoadComplete or processCompletedImageLoads, or inside
 * createUriImage when it does not defer. The tests check sizes in pixels and twips, scale, undo
 * history and cancellation when the document is destroyed.
 */
#include "core/file_io.h"
#include "model/history/document_history.h"
#include "model/model_test_support.h"
#include "model/pictures/inline_picture_run.h"
#include "model/pictures/picture_editing.h"
#include "model/pictures/uri_image_load.h"
#include "model/story/piece_table.h"
#include "picture_test_support.h"
#include "platform/streams/local_uri_stream_service.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <condition_variable>
#include <mutex>

namespace velmo::model {
namespace {

using namespace std::chrono_literals;

// Base64-encodes the bytes with OpenSSL into a PNG data URI. The buffer holds four characters for
// each started three-byte group, plus one for the NUL that EVP_EncodeBlock writes. The returned
// length leaves out that NUL, so the resize drops it. For 5 bytes: 4 * ((5 + 2) / 3) + 1 = 9
// characters are reserved and 8 are kept.
std::u16string dataUri(const std::vector<uint8_t>& bytes)
{
    std::string encoded(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()), bytes.data(), static_cast<int>(bytes.size()));
    encoded.resize(static_cast<size_t>(length));
    return u"data:image/png;base64," + std::u16string(encoded.begin(), encoded.end());
}

/// A stream service that holds every fetch until released (or cancelled), then serves `bytes`.
class GatedStreamService final : public platform::IUriStreamService {
public:
    explicit GatedStreamService(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    // Blocks the fetching thread until release or cancellation. The cancelled flag is not tied to
    // the condition variable, so only the 5 ms timed wait lets a cancellation be noticed without a
    // notify.
    std::optional<std::vector<uint8_t>> open(std::u16string_view, const std::atomic<bool>& cancelled) const override
    {
        std::unique_lock lock(mutex_);
        while (!released_ && !cancelled)
            changed_.wait_for(lock, 5ms);
        // Cancellation wins even if release has already happened.
        if (cancelled)
            return std::nullopt;
        return bytes_;
    }
    // The flag is set under the lock before notifying, so a waiter cannot test it and then miss
    // the wakeup.
    void release()
    {
        {
            const std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
    }

private:
    std::vector<uint8_t> bytes_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool released_ = false;
};

class UriImageTest : public ::testing::Test {
protected:
    UriImageTest() { document_.images().setUriStreamService(&service_); }
    PieceTable& story() { return document_.mainPieceTable(); }

    // Declared before document_, so it is constructed first and destroyed after the document that
    // points to it.
    platform::LocalUriStreamService service_;
    DocumentModel document_{nullptr, &testCodec()};
};

TEST_F(UriImageTest, ADataUriLoadsAtOnceWhenAskedToWait)
{
    // With the last argument false, the load finishes inside createUriImage, so nothing is left
    // pending. 100 x 50 pixels become 1500 x 750 twips, which is 15 twips per pixel.
    const std::u16string uri = dataUri(pngBytes(100, 50));
    const auto reference = document_.images().createUriImage({uri}, {}, false);
    EXPECT_TRUE(reference->image().isLoaded());
    EXPECT_FALSE(reference->isLoadPending());
    EXPECT_EQ(reference->image().sizeInTwips(), (Size{1500, 750}));
    EXPECT_EQ(reference->image().uri(), uri);
    EXPECT_EQ(reference->uriList(), std::vector<std::u16string>{uri});
}

TEST_F(UriImageTest, WhatCannotBeFetchedStaysAPlaceholder)
{
    std::vector<uint8_t> damaged = pngBytes(10, 10);
    damaged.resize(damaged.size() / 2);
    // Each of these fails a different way: a remote https address, a missing file, a truncated
    // image, broken base64 and an ftp address.
    const std::u16string uris[] = {u"https://example.com/picture.png", u"file:///no/such/file.png", dataUri(damaged),
                                   u"data:image/png;base64,@@@", u"ftp://example.com/x.png"};
    for (const std::u16string& uri : uris) {
        SCOPED_TRACE(std::string(uri.begin(), uri.end()));
        const auto reference = document_.images().createUriImage({uri}, {40, 30}, true);
        EXPECT_TRUE(document_.images().waitForImageLoads(10s));
        EXPECT_FALSE(reference->image().isLoaded());
        // The failed picture keeps the requested 40 x 30 size as its placeholder size.
        EXPECT_EQ(reference->image().sizeInPixels(), (platform::ImageSize{40, 30}));
    }
    // A document with no stream service starts no load at all, even for a data URI that would
    // decode.
    DocumentModel withoutService(nullptr, &testCodec());
    const auto unserved = withoutService.images().createUriImage({dataUri(pngBytes(4, 4))}, {}, true);
    EXPECT_FALSE(unserved->isLoadPending());
    EXPECT_FALSE(unserved->image().isLoaded());
}

TEST_F(UriImageTest, TheFirstUriThatYieldsSomethingWins)
{
    // The first URI yields nothing here, so loading moves on; the 30 x 10 picture wins and the 20
    // x 20 one after it is never used.
    const auto reference = document_.images().createUriImage(
        {u"https://example.com/unserved.png", dataUri(pngBytes(30, 10)), dataUri(pngBytes(20, 20))}, {}, false);
    EXPECT_EQ(reference->image().sizeInPixels(), (platform::ImageSize{30, 10}));
}

TEST_F(UriImageTest, AFetchedFileReplacesThePlaceholderOfAnInlinePictureWithoutAnUndoStep)
{
    testing::TemporaryFolder folder("uri-images");
    const std::string path = folder.file("photo.png");
    // This image comes out at 20 twips per pixel instead of 15: 100 x 50 pixels become 2000 x 1000
    // twips.
    core::writeFileAtomically(path, pngBytes(100, 50, 72));
    GatedStreamService gate(core::readFile(path));
    document_.images().setUriStreamService(&gate);

    const auto linked = document_.images().createUriImage({u"file://" + std::u16string(path.begin(), path.end())}, {}, true);
    // The scale of 50 by 50 is kept after arrival and halves 2000 x 1000 to 1000 x 500.
    InlinePictureRun& run = insertInlinePicture(story(), DocumentLogPosition(0), *linked, 50, 50);
    EXPECT_FALSE(run.image()->image().isLoaded());
    // 32 pixels at 15 twips each give 480.
    EXPECT_EQ(run.originalSize(), (Size{480, 480})); // the 32-pixel placeholder
    EXPECT_EQ(document_.images().pendingLoadCount(), 1);

    document_.processCompletedImageLoads(); // nothing has arrived yet
    EXPECT_FALSE(run.image()->image().isLoaded());
    gate.release();
    EXPECT_TRUE(document_.images().waitForImageLoads(10s));
    ASSERT_TRUE(run.image()->image().isLoaded());
    EXPECT_EQ(run.originalSize(), (Size{2000, 1000}));
    EXPECT_EQ(run.actualSize(), (Size{1000, 500})); // the scale stays
    expectSound(document_);

    document_.history().undo(); // takes the picture out: the arrival was no step of its own
    EXPECT_EQ(story().storyText(), u"\r");
    EXPECT_FALSE(document_.history().canUndo());
}

TEST_F(UriImageTest, ATargetSizeOrADesiredSizeIsTakenWhenThePictureArrives)
{
    GatedStreamService gate(pngBytes(100, 50));
    document_.images().setUriStreamService(&gate);
    const auto targeted = document_.images().createUriImage({u"https://example.com/a.png"}, {200, 0}, true);
    const auto resized = document_.images().createUriImage({u"https://example.com/b.png"}, {}, true);
    InlinePictureRun& first = insertInlinePicture(story(), DocumentLogPosition(0), *targeted);
    InlinePictureRun& second = insertInlinePicture(story(), DocumentLogPosition(1), *resized);
    // Sized by hand while the placeholder is still shown; the arrival keeps this size.
    second.setActualSize({600, 300});
    gate.release();
    ASSERT_TRUE(document_.images().waitForImageLoads(10s));
    EXPECT_EQ(first.actualSize(), (Size{3000, 1500})); // 200 pixels at 96 DPI, height by the aspect ratio
    EXPECT_EQ(second.actualSize(), (Size{600, 300}));
    // 600 of the arrived width of 1500 twips (100 pixels at 15) is 40 percent.
    EXPECT_FLOAT_EQ(second.scaleX(), 40);
    expectSound(document_);
}

TEST_F(UriImageTest, ASaveWaitsOnlyUntilItsTimeOut)
{
    GatedStreamService gate(pngBytes(8, 8));
    document_.images().setUriStreamService(&gate);
    const auto reference = document_.images().createUriImage({u"https://example.com/slow.png"}, {}, true);
    // The gate still holds the fetch, so the 20 ms wait times out and the load stays pending.
    EXPECT_FALSE(reference->ensureLoadComplete(20ms)); // the placeholder would be saved
    EXPECT_TRUE(reference->isLoadPending());
    gate.release();
    EXPECT_TRUE(reference->ensureLoadComplete(10s));
    EXPECT_EQ(reference->image().sizeInPixels(), (platform::ImageSize{8, 8}));
}

TEST_F(UriImageTest, ADocumentClosedDuringAFetchCancelsIt)
{
    GatedStreamService gate(pngBytes(8, 8));
    // gate is declared first, so it still exists while destroying the document cancels the fetch
    // that waits in it.
    auto document = std::make_unique<DocumentModel>(nullptr, &testCodec());
    document->images().setUriStreamService(&gate);
    const auto reference = document->images().createUriImage({u"https://example.com/never.png"}, {}, true);
    InlinePictureRun& run = insertInlinePicture(document->mainPieceTable(), DocumentLogPosition(0), *reference);
    (void)run;
    document.reset(); // must not wait for the gate nor touch the freed document
    SUCCEED();
}

TEST_F(UriImageTest, ACopyInAnotherDocumentFetchesOnItsOwn)
{
    GatedStreamService gate(pngBytes(12, 6));
    document_.images().setUriStreamService(&gate);
    const auto original = document_.images().createUriImage({u"https://example.com/shared.png"}, {}, true);
    DocumentModel other(nullptr, &testCodec());
    other.images().setUriStreamService(&gate);
    // The clone keeps the URI and starts its own fetch in the other document, waiting on the same
    // gate.
    const auto copy = other.images().cloneReference(*original);
    EXPECT_TRUE(copy->isLoadPending());
    EXPECT_EQ(copy->uri(), u"https://example.com/shared.png");
    gate.release();
    EXPECT_TRUE(other.images().waitForImageLoads(10s));
    EXPECT_TRUE(copy->image().isLoaded());
    EXPECT_FALSE(original->image().isLoaded()); // its own document has not applied its fetch yet
    document_.processCompletedImageLoads();
    EXPECT_TRUE(document_.images().waitForImageLoads(10s));
    EXPECT_TRUE(original->image().isLoaded());
}

} // namespace
} // namespace velmo::model
