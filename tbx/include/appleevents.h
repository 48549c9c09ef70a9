#pragma once

// The Apple events TBX emulates: one handler per supported event of class
// 'aevt' ('oapp', 'odoc', 'pdoc', 'quit', 'obit'), and the descriptors of
// the open-documents event, whose document list TBX builds from the
// command line or from files dropped on the frame.

#include "include/tbx_types.h"

// A descriptor: its type and data handle.  An Apple event is a descriptor
// whose type is the event class ('aevt') and whose data is its entry table.
struct AEDesc {
    OSType descriptorType;
    Handle dataHandle;
};
typedef AEDesc AppleEvent;
typedef AEDesc AEDescList;
typedef OSType AEKeyword;
typedef OSType DescType;

enum : OSErr {
    errAECoercionFail = -1700,
    errAEDescNotFound = -1701,
    errAENotAEDesc = -1704,
};

extern "C" {

OSErr TBXAPI AEInstallEventHandler(OSType eventClass, OSType eventId, void* handler, SInt32 refCon, Boolean system);
OSErr TBXAPI AEProcessAppleEvent(const EventRecord* event);
OSErr TBXAPI AEGetParamDesc(const AppleEvent* event, AEKeyword keyword, DescType desiredType, AEDesc* result);
OSErr TBXAPI AEGetAttributePtr(const AppleEvent* event, AEKeyword keyword, DescType desiredType, DescType* typeCode,
                               void* buffer, SInt32 maximumSize, SInt32* actualSize);
OSErr TBXAPI AECountItems(const AEDescList* list, SInt32* count);
// Desired type 'fss ' answers an FSSpec of the item's file.
OSErr TBXAPI AEGetNthPtr(const AEDescList* list, SInt32 index, DescType desiredType, AEKeyword* keyword,
                         DescType* typeCode, void* buffer, SInt32 maximumSize, SInt32* actualSize);
OSErr TBXAPI AEDisposeDesc(AEDesc* desc);

}  // extern "C"
