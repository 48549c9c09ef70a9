#include "filesystem.h"

using namespace tbxfiles;

namespace {

// The drive root ("C:\") of a volume directory; empty for a share.
std::string DriveRoot(int volume)
{
    std::string path;
    if (!DirectoryPath(volume, path) || path.size() != 2 || path[1] != ':')
        return std::string();
    return path + "\\";
}

bool DriveExists(const std::string& root)
{
    UINT type = GetDriveTypeA(root.c_str());
    if (type <= DRIVE_NO_ROOT_DIR)
        return false;
    if (type == DRIVE_FIXED || type == DRIVE_RAMDISK)
        return true;
    ULARGE_INTEGER free;
    return GetDiskFreeSpaceExA(root.c_str(), &free, nullptr, nullptr) != 0;
}

// Indexed volumes count from the first fixed drive (C: when none is), so
// that floppy drives before it are not offered; noted once per run.
char FirstFixedDrive()
{
    static char first = 0;
    if (!first) {
        first = 'C';
        for (char d = 'A'; d <= 'Z'; ++d) {
            if (GetDriveTypeA((std::string(1, d) + ":\\").c_str()) == DRIVE_FIXED) {
                first = d;
                break;
            }
        }
    }
    return first;
}

}  // namespace

extern "C" {

OSErr TBXAPI HGetVol(StringPtr volName, SInt16* vRefNum, SInt32* dirID)
{
    int dir = AppDirectory();
    int volume = VolumeOf(dir);
    std::string root;
    if (!dir || !DirectoryPath(volume, root))
        return nsvErr;
    if (volName)
        ToPascal(root.back() == '\\' ? root.substr(0, root.size() - 1) : root, volName);
    if (vRefNum)
        *vRefNum = SInt16(volume);
    if (dirID)
        *dirID = dir;
    return noErr;
}

OSErr TBXAPI GetVol(StringPtr volName, SInt16* vRefNum)
{
    SInt32 dir = 0;
    OSErr err = HGetVol(volName, vRefNum, &dir);
    if (err == noErr && vRefNum)
        *vRefNum = SInt16(-dir);
    return err;
}

OSErr TBXAPI PBGetWDInfoSync(WDPBRec* pb)
{
    if (!pb)
        return paramErr;
    int dir = pb->ioVRefNum < 0 ? -pb->ioVRefNum : pb->ioVRefNum;
    if (!IsKnownDirectory(dir))
        return pb->ioResult = nsvErr;
    pb->ioWDVRefNum = SInt16(VolumeOf(dir));
    pb->ioWDDirID = dir;
    pb->ioWDProcID = 0;
    return pb->ioResult = noErr;
}

OSErr TBXAPI GetWDInfo(SInt16 wdRefNum, SInt16* vRefNum, SInt32* dirID, SInt32* procID)
{
    WDPBRec pb = {};
    pb.ioVRefNum = wdRefNum;
    OSErr err = PBGetWDInfoSync(&pb);
    if (err == noErr) {
        if (vRefNum)
            *vRefNum = pb.ioWDVRefNum;
        if (dirID)
            *dirID = pb.ioWDDirID;
        if (procID)
            *procID = 0;
    }
    return err;
}

OSErr TBXAPI PBHGetVInfoSync(HParamBlockRec* block)
{
    if (!block)
        return paramErr;
    HVolumeParam& pb = block->volumeParam;
    std::string root;
    UINT old = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    if (pb.ioVolIndex > 0) {
        int seen = 0;
        for (char d = FirstFixedDrive(); d <= 'Z' && root.empty(); ++d) {
            std::string r = std::string(1, d) + ":\\";
            if (DriveExists(r) && ++seen == pb.ioVolIndex)
                root = r;
        }
    } else if (pb.ioVolIndex == 0) {
        int dir = EffectiveDirID(pb.ioVRefNum, 0);
        root = dir ? DriveRoot(VolumeOf(dir)) : std::string();
    }
    DWORD sectors = 0, bytes = 0, freeClusters = 0, clusters = 0;
    BOOL ok = !root.empty() && GetDiskFreeSpaceA(root.c_str(), &sectors, &bytes, &freeClusters, &clusters);
    UINT type = ok ? GetDriveTypeA(root.c_str()) : 0;
    SetErrorMode(old);
    if (!ok)
        return pb.ioResult = nsvErr;
    StringPtr name = pb.ioNamePtr;
    memset(reinterpret_cast<char*>(&pb) + offsetof(HVolumeParam, filler2), 0,
           sizeof pb - offsetof(HVolumeParam, filler2));
    if (name)
        ToPascal(root, name);
    SInt16 drive = SInt16(root[0] - 'A' + 1);
    pb.ioVRefNum = drive;
    pb.ioVAtrb = type == DRIVE_CDROM ? 0x80 : 0;
    ULONGLONG blockSize = ULONGLONG(sectors) * bytes;
    while (clusters > 0xFFFF) {
        blockSize *= 2;
        clusters /= 2;
        freeClusters /= 2;
    }
    pb.ioVNmAlBlks = UInt16(clusters);
    pb.ioVFrBlk = UInt16(freeClusters);
    pb.ioVAlBlkSiz = blockSize > 0x7FFFFFFF ? 0x7FFFFFFF : SInt32(blockSize);
    pb.ioVDrvInfo = drive;
    pb.ioVFSID = type == DRIVE_REMOTE ? 1 : 0;
    return pb.ioResult = noErr;
}

OSErr TBXAPI GetVInfo(SInt16 drvNum, StringPtr volName, SInt16* vRefNum, SInt32* freeBytes)
{
    HParamBlockRec pb = {};
    SInt16 volume = drvNum;
    if (drvNum < 1)
        HGetVol(nullptr, &volume, nullptr);
    pb.volumeParam.ioVRefNum = volume;
    pb.volumeParam.ioNamePtr = volName;
    if (vRefNum)
        *vRefNum = drvNum;
    OSErr err = PBHGetVInfoSync(&pb);
    if (freeBytes) {
        ULONGLONG free = ULONGLONG(pb.volumeParam.ioVFrBlk) * ULONGLONG(pb.volumeParam.ioVAlBlkSiz);
        *freeBytes = err != noErr ? 0 : free > 0x7FFFFFFF ? 0x7FFFFFFF : SInt32(free);
    }
    return err;
}

OSErr TBXAPI getvinfo(SInt16 drvNum, char* volName, SInt16* vRefNum, SInt32* freeBytes)
{
    Str255 name = {};
    OSErr err = GetVInfo(drvNum, name, vRefNum, freeBytes);
    if (volName) {
        memcpy(volName, name + 1, name[0]);
        volName[name[0]] = 0;
    }
    return err;
}

}  // extern "C"
