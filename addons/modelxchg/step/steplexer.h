// Tokens of an exchange file in the clear-text encoding of ISO 10303-21:
// case folded outside strings, white space, comments and print-control
// directives skipped, string directives decoded, numbers converted. Every
// problem is a numbered message with file, line and column, and the lexer
// recovers by dropping characters: bad input never stops it.
#pragma once
#include <cstdint>
#include <string>

#include "stepfile.h"
#include "stepreadcontext.h"
#include "stepreporttext.h"

struct StepToken {
    enum Kind : int32_t {
        kInvalid = 0, kEof = 1, kOpen = 2, kClose = 3, kSemicolon = 4, kDollar = 5, kStar = 6, kComma = 7,
        kEquals = 8, kSlash = 9, kString = 10, kBinary = 11, kInstance = 12, kEnum = 13, kInteger = 14,
        kReal = 15, kKeyword = 16, kIso = 17, kEndIso = 18, kScope = 19, kEndScope = 20, kHeader = 21,
        kData = 22, kEndSec = 23
    };
    int32_t kind = kInvalid;
    int32_t line = 0;
    int32_t column = 0;
    int32_t integer = 0;
    double real = 0;
    uint32_t number = 0;
    uint8_t userDefined = 0;
    std::string text;
};

class StepLexer : public virtual StepFile, public StepReadContext {
public:
    StepLexer();
    ~StepLexer() override;

    // Decoders of the string directives \S\, \X4\ and \X2\: append the
    // decoded character to the text and answer true, or decline.
    virtual bool DecodeUpperHalf(StepReportText& text, unsigned char c, int32_t alphabet);
    virtual bool DecodeFourOctet(StepReportText& text, uint8_t o1, uint8_t o2, uint8_t o3, uint8_t o4);
    virtual bool DecodeTwoOctet(StepReportText& text, uint8_t high, uint8_t low);

    bool OpenInput(const char* path);
    bool CloseInput();
    void NextToken();
    bool Expect(int32_t kind);
    const char* TokenName();
    bool Resync();
    void ReportAtInput(int32_t number, const char* text);
    void ReportAtToken(int32_t number, const char* text);
    static std::string CharName(int32_t c);

    const StepToken& Token() const { return token; }
    int64_t CharactersRead() const { return taken; }

    // Room of the push-back stack, above the deepest look-ahead of the
    // scanners; a push beyond it is refused rather than written past the
    // stack.
    static constexpr int kPushBackRoom = 32;

protected:
    StepToken token;

private:
    int32_t ReadChar(bool raw);
    bool PushBack(int32_t c);
    void ResetReading();
    void SkipBlanks();
    bool ScanFixedKeyword();
    bool ScanKeyword();
    bool ScanInstanceName();
    bool ScanString();
    void ScanStringRun();
    void ScanBackslash();
    bool ScanEnumeration();
    bool ScanBinary();
    bool ScanNumber(int32_t first);
    bool ScanReal(const std::string& digits, bool negative);
    void Report(int32_t number, const char* text, int32_t atLine, int32_t atColumn);

    int32_t line = 1;
    int32_t column = 0;
    int32_t stack[kPushBackRoom];
    int32_t depth = 0;
    unsigned char* buffer = nullptr;
    int32_t bufferSize = 0;
    int32_t fill = 0;
    int32_t position = 0;
    int64_t unread = 0;
    int64_t fileSize = 0;
    int64_t taken = 0;
    bool pendingEquals = false;
    bool fileOpen = false;
    bool opened = false;

    StepReportText run;       // characters of the string being scanned
    StepReportText nameText;  // the token name
};
