#include <cstddef>
#include <cstdint>

#include "dlghelp.h"
#include "dlgtemplate.h"

// Templates come from other people's modules: reading and converting them
// must hold for any bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string help;
    tbxdlg::FindItemHelp(data, size, size ? data[0] : 1, help);
    tbxdlg::DialogTemplate t;
    if (!tbxdlg::ParseDialogTemplate(data, size, t))
        return 0;
    auto narrow = [](const std::u16string& s) { return std::string(s.begin(), s.end()); };
    tbxdlg::DlogRecord r;
    tbxdlg::FillDlogRecord(t, narrow, r);
    tbxdlg::BuildDitl(t, narrow);
    uint16_t items = 0;
    tbxdlg::CutTitle(narrow(t.title), true, items);
    for (const tbxdlg::ItemTemplate& item : t.items) {
        tbxdlg::ItemWindowStyle(int(item.style));
        tbxdlg::ClassNameOf(item.className, narrow);
    }
    return 0;
}
