#include "steplexer.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "stepchars.h"
#include "stepreport.h"

namespace {

constexpr int32_t kEofChar = -1;
constexpr int32_t kBlockSize = 32767;

int32_t Upper(int32_t c) { return c < 0 ? c : kStepChars.upper[c]; }

int32_t HexValue(int32_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = Upper(c);
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

struct FixedKeyword {
    const char* text;
    int32_t kind;
};

const FixedKeyword kFixedKeywords[] = {
    {"DATA;", StepToken::kData},      {"&SCOPE", StepToken::kScope},   {"HEADER;", StepToken::kHeader},
    {"ENDSEC;", StepToken::kEndSec},  {"ENDSCOPE", StepToken::kEndScope}, {"ISO-10303-21;", StepToken::kIso},
    {"END-ISO-10303-21;", StepToken::kEndIso},
};
constexpr int32_t kLongestFixed = 17;

}  // namespace

StepLexer::StepLexer() = default;

StepLexer::~StepLexer() { CloseInput(); }

bool StepLexer::DecodeUpperHalf(StepReportText&, unsigned char, int32_t) { return false; }
bool StepLexer::DecodeFourOctet(StepReportText&, uint8_t, uint8_t, uint8_t, uint8_t) { return false; }
bool StepLexer::DecodeTwoOctet(StepReportText&, uint8_t, uint8_t) { return false; }

void StepLexer::ResetReading()
{
    line = 1;
    column = 0;
    depth = 0;
    std::free(buffer);
    buffer = nullptr;
    bufferSize = fill = position = 0;
    unread = fileSize = taken = 0;
    pendingEquals = false;
    fileOpen = false;
    token = StepToken();
}

bool StepLexer::OpenInput(const char* p)
{
    CloseInput();
    ClearReadContext();
    Prepare();
    ResetReading();
    if (!Open(p, false)) {
        ReportAtInput(20029, "Couldn't open the file!");
        opened = true;
        return false;
    }
    fileSize = Size();
    unread = fileSize;
    bufferSize = fileSize < kBlockSize + 1 ? int32_t(fileSize > 0 ? fileSize : 1) : kBlockSize;
    buffer = static_cast<unsigned char*>(std::malloc(size_t(bufferSize)));
    if (!buffer) {
        Close();
        ReportAtInput(20029, "Couldn't open the file!");
        opened = true;
        return false;
    }
    fileOpen = opened = true;
    NextToken();
    return true;
}

bool StepLexer::CloseInput()
{
    if (!opened)
        return true;
    const bool result = fileOpen ? Close() : true;
    ResetReading();
    opened = false;
    return result;
}

bool StepLexer::PushBack(int32_t c)
{
    if (depth >= kPushBackRoom)
        return false;
    stack[depth++] = c;
    return true;
}

// Line feeds, carriage returns and byte 26 never reach the scanners, not
// even inside strings.
int32_t StepLexer::ReadChar(bool raw)
{
    for (;;) {
        int32_t c;
        if (depth > 0) {
            c = stack[--depth];
            if (c == kEofChar)
                return kEofChar;
        } else {
            if (position >= fill) {
                const int32_t want = unread < bufferSize ? int32_t(unread) : bufferSize;
                const int32_t got = want > 0 && buffer ? StepFile::Read(buffer, want) : 0;
                if (got <= 0)
                    return kEofChar;
                unread -= got;
                fill = got;
                position = 0;
            }
            c = buffer[position++];
            ++taken;
            if (c == 10) {
                ++line;
                column = 1;
                Progress(taken, fileSize, 0);
                continue;
            }
            ++column;
        }
        if (c == 10 || c == 13 || c == 26)
            continue;
        return raw ? c : Upper(c);
    }
}

void StepLexer::Report(int32_t number, const char* text, int32_t atLine, int32_t atColumn)
{
    StepReportText t;
    t.Add("<");
    t.Add(Path());
    t.AddFormat(">, line %ld, column %ld: ", long(atLine), long(atColumn));
    t.Add(text);
    StepReport::Send(number, t.Text(false));
}

void StepLexer::ReportAtInput(int32_t number, const char* text) { Report(number, text, line, column); }

void StepLexer::ReportAtToken(int32_t number, const char* text) { Report(number, text, token.line, token.column); }

std::string StepLexer::CharName(int32_t c)
{
    if (c < 0)
        return "EOF";
    return std::string(1, char(c));
}

void StepLexer::SkipBlanks()
{
    for (;;) {
        const int32_t c = ReadChar(false);
        if (StepIs(c, kStepBlank))
            continue;
        if (c == '\\') {
            const int32_t d = ReadChar(false);
            const int32_t e = ReadChar(false);
            if ((d == 'N' || d == 'F') && e == '\\')
                continue;
            PushBack(e);
            PushBack(d);
            PushBack(c);
            return;
        }
        if (c == '/') {
            const int32_t d = ReadChar(false);
            if (d != '*') {
                PushBack(d);
                PushBack(c);
                return;
            }
            const int32_t openLine = line;
            const int32_t openColumn = column;
            for (;;) {
                const int32_t x = ReadChar(false);
                if (x == kEofChar) {
                    line = openLine;
                    column = openColumn;
                    ReportAtInput(20034, "Comment is not closed until the end of the file!");
                    break;
                }
                if (x != '*')
                    continue;
                const int32_t y = ReadChar(false);
                if (y == '/')
                    break;
                PushBack(y);
            }
            continue;
        }
        PushBack(c);
        return;
    }
}

void StepLexer::NextToken()
{
    if (pendingEquals) {
        pendingEquals = false;
        token.kind = StepToken::kEquals;
        return;
    }
    for (int attempt = 0; attempt < 4; ++attempt) {
        SkipBlanks();
        token.line = line;
        token.column = column;
        const int32_t c = ReadChar(false);
        bool ok = true;
        switch (c) {
        case kEofChar: token.kind = StepToken::kEof; return;
        case '(': token.kind = StepToken::kOpen; return;
        case ')': token.kind = StepToken::kClose; return;
        case ';': token.kind = StepToken::kSemicolon; return;
        case '$': token.kind = StepToken::kDollar; return;
        case '*': token.kind = StepToken::kStar; return;
        case ',': token.kind = StepToken::kComma; return;
        case '/': token.kind = StepToken::kSlash; return;
        case '=': token.kind = StepToken::kEquals; return;
        case '!': PushBack(c); ok = ScanKeyword(); break;
        case '\'': ok = ScanString(); break;
        case '"': ok = ScanBinary(); break;
        case '#': ok = ScanInstanceName(); break;
        case '.': ok = ScanEnumeration(); break;
        case '+': case '-': case '0': case '1': case '2': case '3': case '4':
        case '5': case '6': case '7': case '8': case '9':
            ok = ScanNumber(c);
            break;
        default:
            PushBack(c);
            ok = ScanFixedKeyword() || ScanKeyword();
            break;
        }
        if (ok)
            return;
        ReadChar(false);  // drop one character and try again
    }
    token.kind = StepToken::kInvalid;
}

bool StepLexer::ScanFixedKeyword()
{
    int32_t ahead[kLongestFixed];
    int32_t n = 0;
    // Most keywords are entity names: one look at the first character
    // spares them the table.
    ahead[n++] = ReadChar(false);
    if (ahead[0] != 'D' && ahead[0] != '&' && ahead[0] != 'H' && ahead[0] != 'E' && ahead[0] != 'I') {
        PushBack(ahead[0]);
        return false;
    }
    for (const FixedKeyword& k : kFixedKeywords) {
        int32_t i = 0;
        for (; k.text[i]; ++i) {
            if (i >= n)
                ahead[n++] = ReadChar(false);
            if (ahead[i] != (unsigned char)k.text[i])
                break;
        }
        if (!k.text[i]) {
            // Characters read beyond the keyword belong to what follows.
            for (int32_t j = n - 1; j >= i; --j)
                PushBack(ahead[j]);
            token.kind = k.kind;
            return true;
        }
    }
    for (int32_t j = n - 1; j >= 0; --j)
        PushBack(ahead[j]);
    return false;
}

bool StepLexer::ScanKeyword()
{
    int32_t c = ReadChar(false);
    if (c == '!') {
        SkipBlanks();
        token.userDefined = 1;
    } else {
        PushBack(c);
        token.userDefined = 0;
    }
    token.text.clear();
    int32_t first = kEofChar;
    for (bool atFirst = true;; atFirst = false) {
        c = ReadChar(false);
        if (atFirst)
            first = c;
        if (!StepIs(c, kStepWord)) {
            PushBack(c);
            break;
        }
        token.text.push_back(char(c));
    }
    if (token.text.empty()) {
        ReportAtToken(20043, ("Unknown or invalid token <" + CharName(first) + ">!").c_str());
        return false;
    }
    token.kind = StepToken::kKeyword;
    return true;
}

bool StepLexer::ScanInstanceName()
{
    // Numbers are kept exactly: one beyond 32 bits is refused, never wrapped.
    uint64_t n = 0;
    bool tooLarge = false;
    int32_t c;
    while (StepIs(c = ReadChar(false), kStepDigit)) {
        n = n * 10 + uint64_t(c - '0');
        if (n > UINT32_MAX) {
            tooLarge = true;
            n = UINT32_MAX;
        }
    }
    PushBack(c);
    if (tooLarge) {
        ReportAtToken(20039, "The instance number shall be a positive value below 4294967296!");
        return false;
    }
    if (n == 0) {
        ReportAtToken(20039, "The instance number shall be a positive value!");
        return false;
    }
    token.number = uint32_t(n);
    token.kind = StepToken::kInstance;
    return true;
}

bool StepLexer::ScanString()
{
    run.Restart();
    ScanStringRun();
    const int32_t c = ReadChar(false);
    if (c != '\'') {
        ReportAtInput(20030, ("Expecting (') at the end of the text string; found <" + CharName(c) + ">!").c_str());
        PushBack(c);
        return false;
    }
    token.text.assign(run.Text(false), size_t(run.Length()));
    token.kind = StepToken::kString;
    return true;
}

void StepLexer::ScanStringRun()
{
    int32_t alphabet = 1;
    for (;;) {
        const int32_t c = ReadChar(true);
        if (!StepIs(c, kStepStringChar)) {
            PushBack(c);
            return;
        }
        if (c == '\'') {
            const int32_t d = ReadChar(true);
            if (d == '\'') {
                run.AddChar('\'');
                continue;
            }
            PushBack(d);
            PushBack(c);
            return;
        }
        if (c == '\\') {
            const int32_t d = ReadChar(true), e = ReadChar(true), f = ReadChar(true);
            const int32_t D = Upper(d), E = Upper(e);
            if (d == '\\') {
                run.AddChar('\\');
                PushBack(f);
                PushBack(e);
            } else if (D == 'S' && e == '\\') {
                if (StepIs(f, kStepPrintable)) {
                    if (!DecodeUpperHalf(run, (unsigned char)f, alphabet)) {
                        ReportAtInput(10022, ("ISO 8859 coded character <" + CharName(f) + "> is replaced with a blank!").c_str());
                        run.AddChar(' ');
                    }
                } else {
                    ReportAtInput(10012, ("Invalid character <" + CharName(f) + "> - \\S\\ sequence is ignored!").c_str());
                }
            } else if (D == 'X' && e == '\\') {
                const int32_t g = ReadChar(true);
                if (HexValue(f) >= 0 && HexValue(g) >= 0) {
                    run.AddChar(char(HexValue(f) * 16 + HexValue(g)));
                } else {
                    ReportAtInput(10013, ("Invalid hexadecimal number <" + CharName(f) + CharName(g) +
                                          "> - binary character is ignored!").c_str());
                    PushBack(g);
                    PushBack(f);
                }
            } else if (D == 'P' && f == '\\') {
                if (E >= 'A' && E <= 'I')
                    alphabet = E - 'A' + 1;
                else
                    ReportAtInput(10014, ("Invalid alphabet reference <\\P" + CharName(e) +
                                          "\\> - only values from <A> to <I> are valid!").c_str());
            } else if (D == 'X' && e == '2' && f == '\\') {
                int decoded = 0;
                for (;;) {
                    int32_t q[4];
                    for (int32_t& x : q)
                        x = ReadChar(true);
                    if (q[0] == '\\' && Upper(q[1]) == 'X' && q[2] == '0' && q[3] == '\\')
                        break;
                    const std::string four = CharName(q[0]) + CharName(q[1]) + CharName(q[2]) + CharName(q[3]);
                    if (HexValue(q[0]) < 0 || HexValue(q[1]) < 0 || HexValue(q[2]) < 0 || HexValue(q[3]) < 0) {
                        ReportAtInput(10015, ("Invalid two-octet hexadecimal number <" + four +
                                              "> - ISO 10646 character is ignored!").c_str());
                        for (int i = 3; i >= 0; --i)
                            PushBack(q[i]);
                        break;
                    }
                    ++decoded;
                    if (!DecodeTwoOctet(run, uint8_t(HexValue(q[0]) * 16 + HexValue(q[1])),
                                        uint8_t(HexValue(q[2]) * 16 + HexValue(q[3])))) {
                        ReportAtInput(10023, ("ISO 10646 coded character <" + four + "> is replaced with a blank!").c_str());
                        run.AddChar(' ');
                    }
                }
                if (decoded == 0)
                    ReportAtInput(10016, "Missing hexadecimal numbers after \\X2\\!");
            } else if (D == 'X' && e == '4' && f == '\\') {
                int decoded = 0;
                for (;;) {
                    int32_t q[8];
                    for (int i = 0; i < 4; ++i)
                        q[i] = ReadChar(true);
                    if (q[0] == '\\' && Upper(q[1]) == 'X' && q[2] == '0' && q[3] == '\\')
                        break;
                    for (int i = 4; i < 8; ++i)
                        q[i] = ReadChar(true);
                    std::string eight;
                    bool hex = true;
                    for (int32_t x : q) {
                        eight += CharName(x);
                        hex = hex && HexValue(x) >= 0;
                    }
                    if (!hex) {
                        ReportAtInput(10017, ("Invalid four-octet hexadecimal number <" + eight +
                                              "> - ISO 10646 character is ignored!").c_str());
                        for (int i = 7; i >= 0; --i)
                            PushBack(q[i]);
                        break;
                    }
                    ++decoded;
                    uint8_t o[4];
                    for (int i = 0; i < 4; ++i)
                        o[i] = uint8_t(HexValue(q[2 * i]) * 16 + HexValue(q[2 * i + 1]));
                    if (!DecodeFourOctet(run, o[0], o[1], o[2], o[3])) {
                        ReportAtInput(10024, ("ISO 10646 coded character <" + eight + "> is replaced with a blank!").c_str());
                        run.AddChar(' ');
                    }
                }
                if (decoded == 0)
                    ReportAtInput(10018, "Missing hexadecimal numbers after \\X4\\!");
            } else if (e == '\\' && (D == 'N' || D == 'F')) {
                PushBack(f);
            } else {
                ReportAtInput(10019, ("Invalid control sequence <\\" + CharName(d) + CharName(e) + CharName(f) +
                                      "> - single backslash <\\> is inserted into the string!").c_str());
                run.AddChar('\\');
                PushBack(f);
                PushBack(e);
                PushBack(d);
            }
            continue;
        }
        if (c >= 128) {
            ReportAtInput(10021, ("Invalid character <" + CharName(c) + "> is replaced with a blank!").c_str());
            run.AddChar(' ');
            continue;
        }
        run.AddChar(char(c));
    }
}

bool StepLexer::ScanEnumeration()
{
    token.text.clear();
    int32_t c;
    while (StepIs(c = ReadChar(false), kStepWord))
        token.text.push_back(char(c));
    if (c == '.') {
        if (token.text.empty()) {
            ReportAtToken(20040, "An enumeration value shall not be empty!");
            return false;
        }
        token.kind = StepToken::kEnum;
        return true;
    }
    ReportAtInput(20031, ("Expecting '.' at the end of the enumeration; found <" + CharName(c) + ">!").c_str());
    PushBack(c);
    return false;
}

bool StepLexer::ScanBinary()
{
    std::string digits;
    int32_t c;
    for (;;) {
        c = ReadChar(false);
        if (!StepIs(c, kStepBinary))
            break;
        if (c == '\\') {
            const int32_t a = ReadChar(false), b = ReadChar(false);
            if ((a == 'N' || a == 'F') && b == '\\')
                continue;
            ReportAtInput(10020, ("Invalid control sequence <\\" + CharName(a) + CharName(b) +
                                  "> - backslash <\\> is ignored!").c_str());
            PushBack(b);
            PushBack(a);
            continue;
        }
        digits.push_back(char(c));
    }
    if (c != '"') {
        ReportAtInput(20032, ("Expecting '\"' at the end of the binary value; found <" + CharName(c) + ">!").c_str());
        PushBack(c);
        return false;
    }
    if (digits.empty() || digits[0] < '0' || digits[0] > '3') {
        ReportAtToken(20041, ("Expecting '0', '1', '2' or '3' at the start of the binary value; found <" +
                              (digits.empty() ? std::string() : digits.substr(0, 1)) + ">!").c_str());
        return false;
    }
    const int unused = digits[0] - '0';
    if (unused > 0 && digits.size() == 1) {
        ReportAtToken(20042, ("Missing binary value after the start value <" + digits.substr(0, 1) + ">!").c_str());
        return false;
    }
    token.text.clear();
    for (size_t i = 1; i < digits.size(); ++i) {
        const int32_t v = HexValue((unsigned char)digits[i]);
        for (int bit = 3; bit >= 0; --bit)
            token.text.push_back((v >> bit) & 1 ? '1' : '0');
    }
    token.text.erase(0, size_t(unused));
    token.kind = StepToken::kBinary;
    return true;
}

bool StepLexer::ScanNumber(int32_t first)
{
    const bool negative = first == '-';
    if (first != '+' && first != '-')
        PushBack(first);
    std::string digits;
    int32_t c;
    while (StepIs(c = ReadChar(false), kStepDigit))
        digits.push_back(char(c));
    PushBack(c);
    if (digits.empty()) {
        ReportAtInput(20033, "Missing or invalid integer or real value!");
        return false;
    }
    c = ReadChar(false);
    if (c == '.')
        return ScanReal(digits, negative);
    if (c == 'E') {
        PushBack(c);
        ReportAtInput(10010, "Missing full stop in real number!");
        return ScanReal(digits, negative);
    }
    PushBack(c);
    // An integer outside 32 bits is refused, never wrapped.
    uint64_t v = 0;
    const uint64_t limit = negative ? 2147483648ull : 2147483647ull;
    for (char d : digits) {
        v = v * 10 + uint64_t(d - '0');
        if (v > limit) {
            ReportAtInput(20033, "Missing or invalid integer or real value! The integer is out of the 32-bit range.");
            return false;
        }
    }
    token.integer = negative ? int32_t(-int64_t(v)) : int32_t(v);
    token.kind = StepToken::kInteger;
    return true;
}

bool StepLexer::ScanReal(const std::string& digits, bool negative)
{
    std::string text = digits + ".";
    int32_t c;
    while (StepIs(c = ReadChar(false), kStepDigit))
        text.push_back(char(c));
    if (c == 'E') {
        text.push_back('e');
        c = ReadChar(false);
        if (c == '+' || c == '-') {
            text.push_back(char(c));
            c = ReadChar(false);
        }
        if (!StepIs(c, kStepDigit)) {
            ReportAtInput(10011, "Missing or invalid exponent in real value!");
            PushBack(c);
            return false;
        }
        do {
            text.push_back(char(c));
        } while (StepIs(c = ReadChar(false), kStepDigit));
    }
    PushBack(c);
    errno = 0;
    double value = std::strtod(text.c_str(), nullptr);
    // A real beyond the range of doubles would become infinite: refused.
    if (std::isinf(value) || (errno == ERANGE && value != 0)) {
        ReportAtInput(20033, "Missing or invalid integer or real value! The real is out of the range of doubles.");
        return false;
    }
    token.real = negative ? -value : value;
    token.kind = StepToken::kReal;
    return true;
}

bool StepLexer::Expect(int32_t kind)
{
    if (token.kind == kind)
        return true;
    static const char* const what[] = {
        "", "", "<(> at the beginning of the list, the typed parameter or the simple record",
        "<)> at the end of the list, the typed parameter or the simple record", "a semicolon", "<$>", "<*>", "<,>",
        "<=>", "</>", "a text string", "a binary value", "an instance number", "an enumeration",
        "an integer value", "a real value", "a keyword", "the keyword <ISO-10303-21;>",
        "the keyword <END-ISO-10303-21;>", "the keyword <&SCOPE>", "the keyword <ENDSCOPE>",
        "the keyword <HEADER;>", "the keyword <DATA;>", "the keyword <ENDSEC;>"};
    const char* wanted = kind >= 0 && kind <= 23 ? what[kind] : "";
    std::string text = std::string("Expecting ") + wanted + "; found the token <" + TokenName() + ">!";
    ReportAtToken(20038, text.c_str());
    return false;
}

const char* StepLexer::TokenName()
{
    nameText.Restart();
    switch (token.kind) {
    case StepToken::kEof: nameText.Add("EOF"); break;
    case StepToken::kOpen: nameText.Add("start of list"); break;
    case StepToken::kClose: nameText.Add("end of list"); break;
    case StepToken::kSemicolon: nameText.Add("semicolon"); break;
    case StepToken::kDollar: nameText.Add("optional <$>"); break;
    case StepToken::kStar: nameText.Add("omitted <*>"); break;
    case StepToken::kComma: nameText.Add("comma"); break;
    case StepToken::kEquals: nameText.Add("equal sign"); break;
    case StepToken::kSlash: nameText.Add("Slash"); break;
    case StepToken::kString: nameText.Add("text string <"); nameText.Add(token.text.c_str()); nameText.Add(">"); break;
    case StepToken::kBinary: nameText.Add("binary value \""); nameText.Add(token.text.c_str()); nameText.Add("\""); break;
    case StepToken::kInstance: nameText.AddFormat("instance name #%lu", static_cast<unsigned long>(token.number)); break;
    case StepToken::kEnum: nameText.Add("enumeration ."); nameText.Add(token.text.c_str()); nameText.Add("."); break;
    case StepToken::kInteger: nameText.AddFormat("integer value %ld", long(token.integer)); break;
    case StepToken::kReal: nameText.AddFormat("real value %.16g", token.real); break;
    case StepToken::kKeyword:
        nameText.Add(token.userDefined ? "user defined keyword <" : "keyword <");
        nameText.Add(token.text.c_str());
        nameText.Add(">");
        break;
    case StepToken::kIso: nameText.Add("ISO-10303-21;"); break;
    case StepToken::kEndIso: nameText.Add("END-ISO-10303-21;"); break;
    case StepToken::kScope: nameText.Add("&SCOPE"); break;
    case StepToken::kEndScope: nameText.Add("ENDSCOPE"); break;
    case StepToken::kHeader: nameText.Add("HEADER;"); break;
    case StepToken::kData: nameText.Add("DATA;"); break;
    case StepToken::kEndSec: nameText.Add("ENDSEC;"); break;
    default: nameText.Add("Invalid"); break;
    }
    return nameText.Text(false);
}

namespace {

const char* const kSkipping =
    "Skipping all characters until this position due to previous errors - trying to continue parsing the file "
    "with the instance found here!";

}  // namespace

bool StepLexer::Resync()
{
    pendingEquals = false;
    while (token.kind == StepToken::kInstance) {
        const uint32_t n = token.number;
        NextToken();
        if (token.kind == StepToken::kEquals) {
            token.kind = StepToken::kInstance;
            token.number = n;
            pendingEquals = true;
            ReportAtInput(10009, kSkipping);
            return true;
        }
    }
    for (;;) {
        int32_t c;
        while ((c = ReadChar(false)) != '#')
            if (c == kEofChar)
                return false;
        c = ReadChar(false);
        if (!StepIs(c, kStepDigit))
            continue;
        uint64_t n = 0;
        do {
            n = n * 10 + uint64_t(c - '0');
            if (n > UINT32_MAX)
                n = uint64_t(UINT32_MAX) + 1;  // too large: not an instance name
        } while (StepIs(c = ReadChar(false), kStepDigit));
        PushBack(c);
        SkipBlanks();
        c = ReadChar(false);
        if (c == '=' && n > 0 && n <= UINT32_MAX) {
            token.kind = StepToken::kInstance;
            token.number = uint32_t(n);
            token.line = line;
            token.column = column;
            pendingEquals = true;
            ReportAtInput(10009, kSkipping);
            return true;
        }
        PushBack(c);
    }
}
