// Feeds arbitrary bytes to the parser through an in-memory file and takes
// every instance, printing each parameter as the value readers' messages do.
#include <cstddef>
#include <cstdint>

#include "fuzzinput.h"
#include "stepparser.h"
#include "stepreporttext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput input(data, size);
    StepParser parser;
    parser.OpenFile("fuzz.ifc");
    // Header trouble leaves the data section to the instances that follow.
    for (int section = 0; section < 2; ++section)
        while (StepParsedInstance* e = parser.NextInstance())
            for (const StepRecord* r = e->records; r; r = r->next) {
                StepReportText t;
                for (const StepParam* p = r->params; p; p = p->next)
                    StepParam::Print(p, t);
            }
    parser.CloseFile();
    return 0;
}
