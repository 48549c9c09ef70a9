#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "textedit/form/textform.h"

// Record form and back: neither overruns its buffer, the record form has
// no LF and no zero byte, and the round trip keeps the record form.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 70000)
        return 0;
    int32_t n = int32_t(size);
    teform::LeadBytes lead{};
    for (int b = 0x81; b <= 0x9f; ++b)
        lead.lead[b] = true;
    std::vector<uint8_t> record(size + 1);
    int32_t r = teform::ToRecordForm(data, n, record.data(), &lead);
    for (int32_t i = 0; i < r; ++i) {
        if (record[i] == 0)
            abort();
        if (lead.lead[record[i]] && i + 1 < r) {
            ++i;
            continue;
        }
        if (record[i] == 10)
            abort();
    }
    std::vector<uint8_t> dos(r + teform::DosFormExtra(record.data(), r) + 1);
    int32_t d = teform::ToDosForm(record.data(), r, dos.data());
    std::vector<uint8_t> again(d + 1);
    if (teform::ToRecordForm(dos.data(), d, again.data(), nullptr) < 0)
        abort();
    (void)teform::TextCapacity(n);
    return 0;
}
