#include "events/events_internal.h"

#include "app/startup_internal.h"
#include "include/appleevents.h"
#include "include/emulation.h"

// The handlers of the five supported Apple events and the window messages
// with which other processes ask for them.

namespace {

const OSType kIds[5] = {FourCC("oapp"), FourCC("quit"), FourCC("obit"), FourCC("odoc"), FourCC("pdoc")};
const char* const kMessageNames[5] = {"AE_OpenApplication", "AE_QuitApplication", "AE_ApplicationDied",
                                      "AE_OpenDocument", "AE_PrintDocument"};
UINT g_messages[5] = {};
void* g_handlers[5] = {};

int IndexOf(OSType id)
{
    for (int i = 0; i < 5; ++i)
        if (kIds[i] == id)
            return i;
    return -1;
}

typedef OSErr(TBXAPI* AEHandler)(const AppleEvent* event, AEDesc* reply, SInt32 refCon);

}  // namespace

void TbxRegisterAppleEventMessages()
{
    for (int i = 0; i < 5; ++i)
        g_messages[i] = RegisterWindowMessageA(kMessageNames[i]);
}

bool TbxAppleEventMessage(UINT message, LPARAM lParam)
{
    for (int i = 0; i < 5; ++i) {
        if (g_messages[i] && message == g_messages[i]) {
            if (static_cast<OSType>(lParam) == TbxCreatorCode())
                TbxQueueHighLevel(FourCC("aevt"), kIds[i]);
            return true;
        }
    }
    return false;
}

bool TbxHasAppleEventHandler(OSType eventId)
{
    int i = IndexOf(eventId);
    return i >= 0 && g_handlers[i];
}

extern "C" OSErr TBXAPI AEInstallEventHandler(OSType eventClass, OSType eventId, void* handler, SInt32, Boolean system)
{
    int i = IndexOf(eventId);
    if (eventClass != FourCC("aevt") || i < 0 || system)
        return 1;
    g_handlers[i] = handler;
    return 0;
}

extern "C" OSErr TBXAPI AEProcessAppleEvent(const EventRecord* event)
{
    if (!event || event->what != kHighLevelEvent || event->message != FourCC("aevt"))
        return 0;
    OSType id = (OSType(UInt16(event->where.v)) << 16) | UInt16(event->where.h);
    int i = IndexOf(id);
    if (i < 0 || !g_handlers[i])
        return 0;
    AppleEvent apple = {0, nullptr};
    if (id == FourCC("odoc") && !TbxDocumentListEvent(&apple.descriptorType, &apple.dataHandle))
        apple = {0, nullptr};
    AEDesc reply = {FourCC("null"), nullptr};
    return reinterpret_cast<AEHandler>(g_handlers[i])(&apple, &reply, 0);
}
