// Growing text in which a message is assembled. Mode 0 restarts on the next
// append, 1 appends, 2 keeps the text (never restarted).
#pragma once
#include <cstdint>

class StepReportText {
public:
    StepReportText() = default;
    ~StepReportText() { Free(); }
    StepReportText(const StepReportText&) = delete;
    StepReportText& operator=(const StepReportText&) = delete;

    enum Mode : uint8_t { kRestart = 0, kAppend = 1, kKeep = 2 };

    int32_t Add(const char* text);
    int32_t AddN(const char* text, int32_t n);
    int32_t AddChar(char c);
    int32_t AddFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    const char* Text(bool restart);
    void Grow(int32_t n);
    void Free();
    void Copy(const StepReportText& other, bool appending);
    void SetMode(Mode m) { mode = m; }
    void Restart() { length = 0; mode = kAppend; }
    int32_t Length() const { return length; }

private:
    void RestartIfDue();

    char* buffer = nullptr;
    int32_t capacity = 0;
    int32_t length = 0;
    Mode mode = kAppend;
};
