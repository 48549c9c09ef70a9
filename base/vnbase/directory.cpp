#include <windows.h>

#include "interface_codes.h"
#include "memory_manager.h"
#include "service_tables.h"

// The library's single export: the interface table for a four-character
// code, or null.  Tables stay at fixed addresses while the library is
// loaded.

namespace {

// "BRR2": an object whose first operation receives a text; TBX hands it
// the reason when a program is ended through ExitToShell, and the text
// goes to the report file.
struct TextObject;
typedef void(VN_STDCALL* TextOperation)(const TextObject* self, const char* text);
struct TextObject {
    const TextOperation* operations;
};

void VN_STDCALL ReportText(const TextObject*, const char* text)
{
    if (text)
        vnbase::BugRep_ReportError(text);
}

const TextOperation kTextOperations[] = {ReportText};
const TextObject kTextObject = {kTextOperations};

}  // namespace

extern "C" const void* VN_CDECL GetInterface(InterfaceCode code)
{
    switch (code) {
    case vncode::BM01: return vnbase::MemoryTableBM01();
    case vncode::BM02: return vnbase::MemoryTableBM02();
    case vncode::BN01: return vnbase::BlockTable();
    case vncode::CH01: return vnbase::CharSetTable();
    case vncode::CK01: return vnbase::ClockTable();
    case vncode::DB01:
    case vncode::DB02: return vnbase::DebugChannelTable();
    case vncode::DT01: return vnbase::DateTimeTable();
    case vncode::IV01: return vnbase::ByteOrderTable();
    case vncode::PM01: return vnbase::PerfMonTable();
    case vncode::TI01: return vnbase::TimerTable();
    case vncode::TP01: return vnbase::StopwatchTable();
    case vncode::VA01:
    case vncode::VA02: return vnbase::DynArrayTable();
    case vncode::VT01: return vnbase::SlotTableTable();
    case vncode::RS01: return vnbase::ReservedTable();
    case vncode::BRR2: return &kTextObject;
    default: return nullptr;  // RN01 and BRR1 too: no deliverable uses them
    }
}
