// Recording settings of movie output, read by the window capture: the
// recording flag, the mode byte and the frame depth.  Win32-free.
#pragma once

#include <cstdint>

// Movie kinds.
enum : int16_t { kQuickTimeMovieKind = 55, kAVIMovieKind = 56 };

// 24 records as 32; above 32 the grey depths (34, 36, 40) become 2, 4, 8.
int16_t MovieDepthOfRequest(int16_t depth);

void SetMovieRecording(int16_t depth, uint8_t mode);
void ClearMovieRecording();
bool IsMovieRecording();
uint8_t MovieRecordingMode();
int16_t MovieDepth();
// The header mode of captured frames: 0 while recording with mode 0, else 64.
int16_t MovieFrameHeaderMode();

// Whether the write of frame `counter` carries the key-frame flag: every
// `interval`-th frame from 0 when the interval is not 0.
bool IsMovieKeyFrame(int32_t counter, int32_t interval);
