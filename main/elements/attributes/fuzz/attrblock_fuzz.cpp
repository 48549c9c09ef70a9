// An attribute block as files, resources and the clipboard carry it:
// records back to back with whatever sizes, counts and indices the bytes
// hold, or a whole project-file section around such a block. Reading and
// installing must refuse or accept it whole, and every operation on an
// accepted table must stay inside its blocks.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "attrblocks.h"
#include "attrops.h"
#include "attrsections.h"
#include "attrstack.h"
#include "elemhost.h"
#include "memhandles.h"

namespace {

struct SectionInput {
    const uint8_t* data;
    size_t size;
    size_t at;
};

int16_t ReadInput(void* context, int32_t* count, void* buffer)
{
    auto* input = static_cast<SectionInput*>(context);
    size_t n = std::min(size_t(*count), input->size - input->at);
    std::memcpy(buffer, input->data + input->at, n);
    input->at += n;
    *count = int32_t(n);
    return n ? 0 : int16_t(-39);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool bound = BindEnvironmentInterfaces() == 0;
    static bool hosted = [] {
        // Plain stand-ins for the project file's services, so that blocks
        // of the other byte order and of old versions are walked too.
        ElemHost host{};
        host.translateChars = [](char*, int32_t) { return true; };
        host.fromOldTime = [](uint32_t old, uint32_t* stamp) { return *stamp = old, true; };
        host.toOldTime = [](uint32_t stamp, uint32_t* old) { return *old = stamp, true; };
        SetElemHost(&host);
        return true;
    }();
    (void)hosted;
    if (!bound || size < 1 || size > (1u << 20))
        return 0;
    if (InitAttrTables() != 0)
        return 0;
    // The first byte picks the kind and whether the rest is a section
    // (then the second byte is the file version) or a bare block.
    int16_t kind = int16_t((data[0] & 0x0F) % kAttrKindCount + 1);
    int16_t loaded = kAttrMissing;
    if ((data[0] & 0x10) && size >= 2 + kAttrSectionHead) {
        SectionInput input{data + 2 + kAttrSectionHead, size - 2 - kAttrSectionHead, 0};
        AttrStream stream{&input, ReadInput, nullptr};
        int32_t length;
        std::memcpy(&length, data + 2 + 2, 4);
        int32_t corrupt = 0;
        // Layers first, for the layer combinations of old files.
        if (kind == kAttrLayerComb)
            NewAttrTable(kAttrLayer);
        loaded = ReadAttrSection(stream, kind, length, int16_t(data[1]), (data[0] & 0x20) != 0, &corrupt);
    } else {
        int32_t bytes = int32_t(size - 1);
        Handle block = MemHandleFromBytes(data + 1, bytes);
        loaded = block ? InstallAttrBlock(kind, bytes, block) : kAttrMissing;
    }
    if (loaded == 0) {
        RepairAttrChecks(false);
        int16_t maxIndex = 0;
        GetAttrMaxInd(kind, &maxIndex);
        char name[32];
        for (int16_t i = 0; i <= maxIndex + 1; ++i) {
            if (GetAttrName(kind, i, name) == 0) {
                int16_t found = 0;
                SearchAttrib(kind, name, &found);
            }
        }
        PushAttrTables(kind);
        Ptr copy = nullptr;
        if (AskAttrib(kind, 1, &copy) == 0) {
            auto* head = reinterpret_cast<AttrHead*>(copy);
            std::memcpy(head->name, "Fuzzed", 7);
            ModifyAttrib(kind, head, 0);
            CreateAttribUnique(kind, head, 0);
            MemDisposePtr(&copy);
        }
        DeleteAttrib(kind, maxIndex);
        PopAttrTables();
        GetEmptyFillInd();
        if (kind == kAttrFill) {
            Handle copy = MemHandleFromBytes(*AttrEntry(kind)->data, MemBytes(AttrEntry(kind)->data));
            if (copy && ConvertFillsToOld(copy) == 0)
                ConvertOldFills(copy);
            MemDisposeHandle(&copy);
        }
    }
    DisposeAllAttrSets();
    return 0;
}
