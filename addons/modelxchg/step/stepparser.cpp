#include "stepparser.h"

#include <cstring>
#include <string>

#include "stepreport.h"

StepParser::~StepParser() { Reset(); }

bool StepParser::OpenFile(const char* path)
{
    Reset();
    opened = true;
    if (!OpenInput(path) || !Expect(StepToken::kIso))
        return false;
    NextToken();
    if (!Expect(StepToken::kHeader))
        return false;
    NextToken();
    inHeader = true;
    ReadHeader();
    return true;
}

bool StepParser::CloseFile()
{
    Reset();
    const bool result = CloseInput();
    ClearReadContext();
    CloseAndReset();
    return result;
}

void StepParser::Reset()
{
    if (!opened)
        return;
    records.Destroy();
    inHeader = inData = false;
    first = last = nullptr;
    opened = false;
}

void StepParser::ReadHeader()
{
    static const char* const names[] = {"FILE_NAME", "FILE_DESCRIPTION", "FILE_SCHEMA"};
    bool seen[3] = {false, false, false};
    for (;;) {
        StepParsedInstance* entry = NextInstance();
        if (!entry || IsAborted())
            break;
        const StepRecord* record = entry->records;
        if (entry->external) {
            StepReport::Send(10025, "Header instances have to be written using internal mapping!");
            continue;
        }
        if (record->userDefined) {
            StepReport::Send(10027, ("User defined Entity <" + std::string(record->keyword) +
                                     "> in the header section is ignored!").c_str());
            continue;
        }
        int which = -1;
        for (int i = 0; i < 3; ++i)
            if (std::strcmp(record->keyword, names[i]) == 0)
                which = i;
        if (which < 0) {
            StepReport::Send(10026, ("Header instance of unknown type <" + std::string(record->keyword) +
                                     "> is ignored!").c_str());
        } else if (seen[which]) {
            StepReport::Send(10029, ("A header instance of type <" + std::string(record->keyword) +
                                     "> has already been defined; the new instance is ignored!").c_str());
        } else {
            seen[which] = true;
            TakeHeaderEntity(HeaderEntity(which), record);
        }
    }
    for (int i = 0; i < 3; ++i)
        if (!seen[i])
            StepReport::Send(20044, ("Missing " + std::string(names[i]) + " instance in the header section!").c_str());
}

StepParsedInstance* StepParser::NextInstance()
{
    if (first) {
        StepParsedInstance* entry = first;
        first = entry->next;
        if (!first)
            last = nullptr;
        entry->next = nullptr;
        return entry;
    }
    records.Reset();
    if (token.kind == StepToken::kEndSec) {
        NextToken();
        if (inHeader) {
            inHeader = false;
            if (Expect(StepToken::kData)) {
                inData = true;
                NextToken();
            }
        } else if (Expect(StepToken::kEndIso)) {
            inData = false;
            NextToken();
            if (token.kind != StepToken::kEof)
                ReportAtInput(20035, "<END-ISO-10303-21;> shall not be followed by any data!");
        }
        return nullptr;
    }
    if (token.kind == StepToken::kEof || token.kind == StepToken::kInvalid) {
        if (inHeader || inData)
            ReportAtInput(20036, "Unexpected end of file!");
        return nullptr;
    }
    const bool wasHeader = inHeader;
    StepParsedInstance* entry = nullptr;
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (attempt > 0 && !Resync())
            break;
        if (ParseInstance(0)) {
            entry = first;
            first = entry->next;
            if (!first)
                last = nullptr;
            entry->next = nullptr;
            break;
        }
        inHeader = false;
    }
    if (wasHeader && !inHeader && entry) {
        // The header broke off: this instance opens the data section.
        entry->next = first;
        first = entry;
        if (!last)
            last = entry;
        return nullptr;
    }
    return entry;
}

void StepParser::Enqueue(StepParsedInstance* entry)
{
    entry->next = nullptr;
    if (last)
        last->next = entry;
    else
        first = entry;
    last = entry;
}

bool StepParser::ParseInstance(int scopeDepth)
{
    if (scopeDepth == 0)
        tooDeep = false;
    StepParsedInstance* entry = nullptr;
    if (inHeader) {
        StepRecord* record = ParseRecord();
        if (!record)
            return false;
        entry = static_cast<StepParsedInstance*>(records.Alloc(sizeof(StepParsedInstance)));
        if (!entry)
            return false;
        *entry = {0, record, 0, nullptr};
    } else {
        if (!Expect(StepToken::kInstance))
            return false;
        const uint32_t number = token.number;
        NextToken();
        if (tooDeep || !Expect(StepToken::kEquals))
            return false;
        NextToken();
        if (token.kind == StepToken::kScope && !ParseScope(scopeDepth + 1))
            return false;
        StepRecord* recs = nullptr;
        uint8_t external = 0;
        if (token.kind == StepToken::kKeyword) {
            recs = ParseRecord();
        } else if (token.kind == StepToken::kOpen) {
            NextToken();
            external = 1;
            StepRecord* tail = nullptr;
            while (token.kind == StepToken::kKeyword && !tooDeep) {
                StepRecord* r = ParseRecord();
                if (!r)
                    continue;
                (tail ? tail->next : recs) = r;
                tail = r;
            }
            if (tooDeep || !Expect(StepToken::kClose))
                return false;
            NextToken();
        } else {
            ReportAtInput(20037, ("Expecting a single simple record or a list of Simple Records; found the token <" +
                                  std::string(TokenName()) + ">!").c_str());
            return false;
        }
        if (!recs)
            return false;
        entry = static_cast<StepParsedInstance*>(records.Alloc(sizeof(StepParsedInstance)));
        if (!entry)
            return false;
        *entry = {number, recs, external, nullptr};
    }
    if (!Expect(StepToken::kSemicolon))
        return false;
    NextToken();
    Enqueue(entry);
    return true;
}

bool StepParser::ParseScope(int scopeDepth)
{
    if (scopeDepth > kMaxScopeDepth) {
        ReportAtToken(20038, "Scopes are nested too deeply; the instance is dropped!");
        tooDeep = true;
        return false;
    }
    if (!Expect(StepToken::kScope))
        return false;
    NextToken();
    if (ParseInstance(scopeDepth))
        while (!IsAborted() && token.kind == StepToken::kInstance)
            if (!ParseInstance(scopeDepth))
                break;
    if (tooDeep || !Expect(StepToken::kEndScope))
        return false;
    NextToken();
    if (token.kind == StepToken::kSlash) {
        NextToken();
        if (!Expect(StepToken::kInstance))
            return false;
        NextToken();
        while (token.kind == StepToken::kComma) {
            NextToken();
            if (token.kind == StepToken::kInstance)
                NextToken();
        }
        if (!Expect(StepToken::kSlash))
            return false;
        NextToken();
    }
    return true;
}

StepRecord* StepParser::ParseRecord()
{
    if (!Expect(StepToken::kKeyword))
        return nullptr;
    const char* keyword = records.StrDupN(token.text.data(), token.text.size());
    const uint8_t userDefined = token.userDefined;
    NextToken();
    if (!Expect(StepToken::kOpen))
        return nullptr;
    NextToken();
    StepParam* params = ParseParamList(1);
    if (tooDeep || !Expect(StepToken::kClose))
        return nullptr;
    NextToken();
    StepRecord* record = static_cast<StepRecord*>(records.Alloc(sizeof(StepRecord)));
    if (!record || !keyword)
        return nullptr;
    *record = {keyword, userDefined, params, nullptr};
    return record;
}

StepParam* StepParser::ParseParamList(int depth)
{
    StepParam* head = ParseParam(depth);
    if (!head)
        return nullptr;
    StepParam* tail = head;
    while (token.kind == StepToken::kComma && !tooDeep) {
        NextToken();
        if (StepParam* p = ParseParam(depth)) {
            tail->next = p;
            tail = p;
        }
    }
    return head;
}

StepParam* StepParser::NewParam(int32_t kind)
{
    StepParam* p = static_cast<StepParam*>(records.Alloc(sizeof(StepParam)));
    if (p) {
        std::memset(p, 0, sizeof *p);
        p->kind = kind;
    }
    return p;
}

bool StepParser::TooDeep(int depth)
{
    if (depth <= kMaxNesting)
        return false;
    if (!tooDeep)
        ReportAtToken(20038, "Lists and typed parameters are nested too deeply; the instance is dropped!");
    tooDeep = true;
    return true;
}

StepParam* StepParser::ParseParam(int depth)
{
    if (tooDeep)
        return nullptr;
    StepParam* p = nullptr;
    switch (token.kind) {
    case StepToken::kOpen: {
        if (TooDeep(depth))
            return nullptr;
        NextToken();
        StepParam* elements = token.kind == StepToken::kClose ? nullptr : ParseParamList(depth + 1);
        if (tooDeep || !Expect(StepToken::kClose))
            return nullptr;
        NextToken();
        p = NewParam(StepParam::kList);
        if (p)
            p->list = elements;
        return p;
    }
    case StepToken::kKeyword: {
        if (TooDeep(depth))
            return nullptr;
        const char* keyword = records.StrDupN(token.text.data(), token.text.size());
        const uint8_t userDefined = token.userDefined;
        NextToken();
        if (!Expect(StepToken::kOpen))
            return nullptr;
        NextToken();
        StepParam* inner = ParseParam(depth + 1);
        if (!inner || tooDeep || !Expect(StepToken::kClose))
            return nullptr;
        NextToken();
        p = NewParam(StepParam::kTyped);
        if (p) {
            p->inner = inner;
            p->keyword = keyword;
            p->userDefined = userDefined;
        }
        return p;
    }
    case StepToken::kDollar: p = NewParam(StepParam::kUnset); break;
    case StepToken::kStar: p = NewParam(StepParam::kOmitted); break;
    case StepToken::kInteger:
        if ((p = NewParam(StepParam::kInteger)))
            p->integer = token.integer;
        break;
    case StepToken::kReal:
        if ((p = NewParam(StepParam::kReal)))
            p->real = token.real;
        break;
    case StepToken::kInstance:
        if ((p = NewParam(StepParam::kReference)))
            p->reference = token.number;
        break;
    case StepToken::kString:
    case StepToken::kEnum:
    case StepToken::kBinary:
        p = NewParam(token.kind == StepToken::kString ? StepParam::kString
                     : token.kind == StepToken::kEnum ? StepParam::kEnum : StepParam::kBinary);
        if (p)
            p->text = records.StrDupN(token.text.data(), token.text.size());
        break;
    default:
        return nullptr;
    }
    NextToken();
    return p;
}
