#include <functional>

#include "filefixture.h"
#include "loopdriver.h"
#include "picturefixture.h"
#include "../movieoutput.h"

#include <vfw.h>

namespace {

using filetest::Reported;

class MovieOutput : public filetest::FileLayer {
protected:
    void SetUp() override
    {
        filetest::FileLayer::SetUp();
        bool available = true;
        ASSERT_EQ(MovieOutputInit(&available), 0);
        EXPECT_FALSE(available);  // no movie library on this system
        EXPECT_FALSE(IsQuickTimeMovieKind());
        ClearMovieRecording();
        SetMovieRecording(24, 1);
        Rect source = {0, 0, 16, 32};
        MovieSetSourceRect(&source);
    }
    void TearDown() override
    {
        MovieOutputExit();
        filetest::FileLayer::TearDown();
    }
    std::string Path(const char* name) { return tmp.path() + "/" + name; }

    // Writes `frames` frames with the given repeat count and reads the
    // movie back: samples and which of them are key frames.
    std::vector<bool> WriteAndRead(int frames, int16_t repeat)
    {
        EXPECT_EQ(MovieBeginShow(folder, "walk.avi", 0, true), 0);
        EXPECT_TRUE(CurrentMovieState()->open);
        MovieSetSlidePars(1, repeat, nullptr);
        for (int i = 0; i < frames; i++) {
            PicHandle pic = pictest::Dib24Picture(32, 16, 0x102030u * uint32_t(i + 1));
            EXPECT_EQ(MovieAddFrame(pic, nullptr), 0) << i;
            KillPicture(pic);
        }
        std::string path = AVIMoviePath();
        MovieEndShow();
        EXPECT_EQ(AVILastError(), 0);
        std::vector<bool> keys;
        AVIFileInit();
        PAVISTREAM stream = nullptr;
        if (AVIStreamOpenFromFileA(&stream, path.c_str(), streamtypeVIDEO, 0, OF_READ, nullptr) == AVIERR_OK) {
            AVISTREAMINFOA info = {};
            AVIStreamInfoA(stream, &info, sizeof info);
            EXPECT_EQ(info.dwRate / info.dwScale, DWORD(kAVIFrameRate));
            EXPECT_EQ(info.rcFrame.right, 32);
            EXPECT_EQ(info.rcFrame.bottom, 16);
            for (LONG i = 0; i < AVIStreamLength(stream); i++)
                keys.push_back(AVIStreamIsKeyFrame(stream, i));
            AVIStreamRelease(stream);
        }
        AVIFileExit();
        return keys;
    }
};

TEST_F(MovieOutput, QuickTimeKindAnswersUnavailableWithoutTheLibrary)
{
    SelectMovieKind(kQuickTimeMovieKind);
    ASSERT_TRUE(IsQuickTimeMovieKind());
    struct Case {
        const char* name;
        std::function<int16_t()> call;
    };
    const Case cases[] = {
        {"last error", [] { return MovieGetLastError(); }},
        {"begin", [] { return MovieBegin(true); }},
        {"adjust", [] { return MovieAdjustCompression(true); }},
        {"set compression", [] { return MovieSetCompression(1, 2, 3, 4); }},
        {"compress", [] { return MovieCompressPicture(); }},
        {"begin show", [this] { return MovieBeginShow(folder, "q.mov", 0, true); }},
        {"add frame", [] { return MovieAddFrame(nullptr, nullptr); }},
        {"info text", [this] { return MovieCreateInfoText(folder, "q.mov", nullptr); }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.call(), -1111) << c.name;
    EXPECT_FALSE(MovieNeedPicture());
    int32_t rate = -5;
    MovieGetFrameRate(&rate);
    EXPECT_EQ(rate, -5);
    MovieEndShow();
    EXPECT_TRUE(Reported().empty());
    EXPECT_FALSE(std::ifstream(Path("q.mov")).good());
}

TEST_F(MovieOutput, AVIKindAnswersOfItsOwn)
{
    EXPECT_EQ(MovieBegin(true), 0);
    EXPECT_EQ(MovieBegin(false), -1111);
    EXPECT_EQ(MovieAdjustCompression(true), 0);
    EXPECT_EQ(MovieCompressPicture(), 0);
    EXPECT_EQ(MovieSetCompression(1, 2, 3, 4), -1111);
    EXPECT_EQ(MovieCreateInfoText(folder, "x", nullptr), -1111);
    int32_t rate = 0;
    MovieGetFrameRate(&rate);
    EXPECT_EQ(rate, kAVIFrameRate);
    MovieSetFrameRate(25);
    MovieGetFrameRate(&rate);
    EXPECT_EQ(rate, 25);
    MovieSetFrameRate(kAVIFrameRate);
    EXPECT_EQ(AVIInit(false), -1111);
}

TEST_F(MovieOutput, NeedPictureUnlessOpenInSlideModeZero)
{
    EXPECT_TRUE(MovieNeedPicture());
    ASSERT_EQ(MovieBeginShow(folder, "n.avi", 0, true), 0);
    EXPECT_FALSE(MovieNeedPicture());  // begin clears the slide mode
    MovieSetSlidePars(2, 1, nullptr);
    EXPECT_TRUE(MovieNeedPicture());
    MovieEndShow();
}

TEST_F(MovieOutput, FramesAreWrittenWithKeyFramesEverySeventh)
{
    std::vector<bool> keys = WriteAndRead(9, 1);
    ASSERT_EQ(keys.size(), 9u);
    EXPECT_TRUE(keys[0]);
    EXPECT_TRUE(keys[7]);
    EXPECT_FALSE(Reported().size());
}

TEST_F(MovieOutput, RepeatCountWritesEachFrameSoManyTimes)
{
    std::vector<bool> keys = WriteAndRead(1, 3);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_TRUE(keys[0]);
}

TEST_F(MovieOutput, FailedFrameIsReportedAndTheFileDeletedAtTheEnd)
{
    ASSERT_EQ(MovieBeginShow(folder, "bad.avi", 0, true), 0);
    EXPECT_NE(std::string(AVIMoviePath()).find("bad.avi"), std::string::npos);
    PicHandle pic = pictest::Dib24Picture(32, 16, 0xFF0000);
    EXPECT_EQ(MovieAddFrame(pic, nullptr), 0);
    KillPicture(pic);
    EXPECT_EQ(MovieAddFrame(nullptr, nullptr), -1111);
    EXPECT_FALSE(CurrentMovieState()->open);
    EXPECT_EQ(Reported().size(), 1u);
    MovieEndShow();
    EXPECT_FALSE(std::ifstream(Path("bad.avi")).good());
    EXPECT_STREQ(AVIMoviePath(), "");
}

TEST_F(MovieOutput, EmptySourceRectangleMakesNoMovie)
{
    Rect empty = {0, 0, 0, 32};
    MovieSetSourceRect(&empty);
    EXPECT_EQ(MovieBeginShow(folder, "empty.avi", 0, true), -1111);
    EXPECT_FALSE(CurrentMovieState()->open);
    EXPECT_FALSE(std::ifstream(Path("empty.avi")).good());
    EXPECT_EQ(Reported().size(), 1u);
}

bool optionsCancelled = false;

// Cancels the thread's visible dialog (the compression options).
BOOL CALLBACK CancelDialog(HWND w, LPARAM)
{
    char name[16] = {};
    GetClassNameA(w, name, sizeof name);
    if (std::string(name) == "#32770" && IsWindowVisible(w)) {
        PostMessageA(w, WM_COMMAND, IDCANCEL, 0);
        optionsCancelled = true;
    }
    return TRUE;
}

// The user cancels the compression options: no movie and no file.
TEST_F(MovieOutput, CancelledOptionDialogLeavesNoFile)
{
    optionsCancelled = false;
    swtest::LoopDriver drive;
    for (int i = 0; i < 50; i++)
        drive.Call([] {
            if (!optionsCancelled)
                EnumThreadWindows(GetCurrentThreadId(), CancelDialog, 0);
        });
    drive.Start();
    EXPECT_EQ(MovieBeginShow(folder, "cancel.avi", 0, false), -1);
    drive.Stop();
    EXPECT_TRUE(optionsCancelled);
    EXPECT_FALSE(CurrentMovieState()->open);
    EXPECT_FALSE(std::ifstream(Path("cancel.avi")).good());
    EXPECT_STREQ(AVIMoviePath(), "");
}

TEST_F(MovieOutput, BeginReplacesAnOldFileOfTheName)
{
    filetest::Put(Path("old.avi"), "not a movie");
    std::vector<bool> keys;
    ASSERT_EQ(MovieBeginShow(folder, "old.avi", 0, true), 0);
    PicHandle pic = pictest::Dib24Picture(32, 16, 0xFF0000);
    EXPECT_EQ(MovieAddFrame(pic, nullptr), 0);
    KillPicture(pic);
    MovieEndShow();
    EXPECT_EQ(filetest::Get(Path("old.avi")).substr(0, 4), "RIFF");
}

}  // namespace
