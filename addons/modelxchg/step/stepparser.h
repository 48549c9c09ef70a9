// The exchange structure of an ISO 10303-21 file on top of the lexer: the
// opening keywords, the header section and the instances of the data
// section, handed out one at a time as parsed records. Syntax errors drop
// the instance and reading resumes at the next instance name.
#pragma once
#include <cstdint>

#include "steparena.h"
#include "steplexer.h"
#include "stepparam.h"

class StepParser : public StepLexer {
public:
    // Lists and typed parameters nest at most this deep, scopes at most
    // kMaxScopeDepth: deeper input is reported and its instance dropped.
    static constexpr int kMaxNesting = 100;
    static constexpr int kMaxScopeDepth = 16;

    enum HeaderEntity { kFileName = 0, kFileDescription = 1, kFileSchema = 2 };

    StepParser() : records(10000) {}
    ~StepParser() override;

    bool OpenFile(const char* path);
    bool CloseFile();
    void Reset();
    void ReadHeader();
    StepParsedInstance* NextInstance();

    bool InHeader() const { return inHeader; }
    bool InData() const { return inData; }

protected:
    // Takes the first header entity of each kind; the header section's
    // owner reads it into the header record.
    virtual void TakeHeaderEntity(HeaderEntity, const StepRecord*) {}

private:
    bool ParseInstance(int scopeDepth);
    bool ParseScope(int scopeDepth);
    StepRecord* ParseRecord();
    StepParam* ParseParamList(int depth);
    StepParam* ParseParam(int depth);
    StepParam* NewParam(int32_t kind);
    void Enqueue(StepParsedInstance* entry);
    bool TooDeep(int depth);

    StepArena records;
    bool inHeader = false;
    bool inData = false;
    bool opened = false;
    bool tooDeep = false;
    StepParsedInstance* first = nullptr;
    StepParsedInstance* last = nullptr;
};
