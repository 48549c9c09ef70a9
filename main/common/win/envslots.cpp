#include "filelayer.h"

#include "names.h"

namespace {

struct SlotEntry {
    int slot;
    void* function;
};

template <typename F>
void* Address(F* function)
{
    return reinterpret_cast<void*>(function);
}

const SlotEntry kSlots[] = {
    {40, Address(FI2GetFileDefRecInfo)}, {41, Address(FI2ConvertFileDefRec)},
    {42, Address(FI2RegisterFileDefRec)}, {43, Address(FI2GetFileDefRec)},
    {44, Address(FI2SetTextType)}, {45, Address(FI2GetEOLStr)},
    {46, Address(FI2RegisterFolder)}, {47, Address(FI2DoesFolderExists)},
    {48, Address(FI2CreateFolder)}, {49, Address(FI2DeleteFolder)},
    {50, Address(FI2ReleaseFolder)}, {51, Address(FI2InitFolderScanning)},
    {52, Address(FI2ScanFolder)}, {53, Address(FI2ActionWasInScan)},
    {54, Address(FI2GetEntryInfo)}, {55, Address(FI2SetEntryInfo)},
    {56, Address(FI2DeleteFolderContent)}, {57, Address(FI2SearchEntryInFolder)},
    {58, Address(FI2CountFilesInFolder)}, {59, Address(FI2RegisterFile)},
    {60, Address(FI2DoesFileExists)}, {61, Address(FI2CreateFile)},
    {62, Address(FI2DeleteFile)}, {63, Address(FI2ReleaseFile)},
    {64, Address(FI2LastError)}, {65, Address(FI2SameFiles)},
    {66, Address(FI2RenameFile)}, {67, Address(FI2CopyFileSimple)},
    {68, Address(FI2GetFName)}, {69, Address(FI2GetFInfo)},
    {70, Address(FI2SetFInfo)}, {71, Address(FI2Open)},
    {72, Address(FI2SetBufferSize)}, {73, Address(FI2SetEOF)},
    {74, Address(FI2GetEOF)}, {75, Address(FI2Read)},
    {76, Address(FI2Write)}, {77, Address(FI2ReadLine)},
    {78, Address(FI2SkipLine)}, {79, Address(FI2GetLastByteNum)},
    {80, Address(FI2Allocate)}, {81, Address(FI2GetPosition)},
    {82, Address(FI2SetPosition)}, {83, Address(FI2Jump)},
    {84, Address(FI2FlushFile)}, {85, Address(FI2Close)},
    {86, Address(BWEnv_FileOp86)}, {87, Address(BWEnv_FileOp87)},
    {88, Address(BWEnv_FileOp88)}, {89, Address(BWEnv_FileOp89)},
    {90, Address(FI2CloseResFork)}, {131, Address(BWEnv_NormalizeName)},
    {165, Address(FI2RenameFolder)},
};

}  // namespace

void* FileLayerEnvSlot(int slot)
{
    for (const SlotEntry& e : kSlots)
        if (e.slot == slot)
            return e.function;
    return nullptr;
}
