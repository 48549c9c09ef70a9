// Feeds arbitrary bytes to the lexer through an in-memory file and scans
// every token, resynchronising as the parser would.
#include <cstddef>
#include <cstdint>

#include "fuzzinput.h"
#include "steplexer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput input(data, size);
    StepLexer lexer;
    if (lexer.OpenInput("fuzz.ifc")) {
        for (int guard = 0; guard < 1000000 && lexer.Token().kind != StepToken::kEof; ++guard) {
            if (lexer.Token().kind == StepToken::kInvalid && !lexer.Resync())
                break;
            lexer.TokenName();
            lexer.NextToken();
        }
    }
    return 0;
}
