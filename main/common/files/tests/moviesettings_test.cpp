#include <gtest/gtest.h>

#include "moviesettings.h"

namespace {

TEST(MovieSettings, DepthRequestsAndHeaderMode)
{
    struct Case {
        int16_t request, depth;
    } cases[] = {{24, 32}, {32, 32}, {16, 16}, {8, 8}, {1, 1}, {34, 2}, {36, 4}, {40, 8}};
    for (const Case& c : cases)
        EXPECT_EQ(MovieDepthOfRequest(c.request), c.depth) << c.request;

    ClearMovieRecording();
    EXPECT_FALSE(IsMovieRecording());
    EXPECT_EQ(MovieFrameHeaderMode(), 64);
    SetMovieRecording(40, 0);
    EXPECT_TRUE(IsMovieRecording());
    EXPECT_EQ(MovieDepth(), 8);
    EXPECT_EQ(MovieFrameHeaderMode(), 0);
    SetMovieRecording(24, 2);
    EXPECT_EQ(MovieDepth(), 32);
    EXPECT_EQ(MovieRecordingMode(), 2);
    EXPECT_EQ(MovieFrameHeaderMode(), 64);
    ClearMovieRecording();
    EXPECT_EQ(MovieRecordingMode(), 0);
    EXPECT_EQ(MovieFrameHeaderMode(), 64);
}

TEST(MovieSettings, KeyFramesEverySeventhFrame)
{
    struct Case {
        int32_t counter, interval;
        bool key;
    } cases[] = {{0, 7, true}, {1, 7, false}, {6, 7, false}, {7, 7, true}, {14, 7, true}, {0, 0, false}, {5, 0, false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsMovieKeyFrame(c.counter, c.interval), c.key) << c.counter << '/' << c.interval;
}

}  // namespace
