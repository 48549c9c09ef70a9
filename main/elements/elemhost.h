// What the element database needs of the program around it: the beep, the
// event poll, alerts, texts, the clock, the shared-project member, the
// add-on host and a few record services of other subsystems. The element
// code is Win32-free; the program installs its functions here. Until it
// does, every service answers the way it reports failure: no beep, no
// pending event, no member (id 0, state 0), no add-on, no text.
#pragma once

#include <cstdint>

// A shared-project member's id range: the fields the id code reads and writes.
struct MemberIdRange {
    uint32_t last;            // last id handed out
    uint32_t firstPartEnd;
    uint32_t secondPartStart;
    uint32_t rangeEnd;
    uint32_t restartMark;     // where the member went on after running out
};

struct ElemHost {
    void (*beep)(int16_t duration);
    bool (*eventPending)();                 // any event waiting
    void (*memoryAlert)(int16_t error);     // alert 708, item 5
    void (*debugMessage)(const char* text); // the debug channel
    uint32_t (*now)();                      // the date-time interface's current time
    // Shared projects: state ('C' while open and signed in, 0 none), the
    // current member id and the member's id range (null without one).
    uint8_t (*sharedState)();
    int16_t (*memberId)();
    MemberIdRange* (*memberRange)();
    void (*meshSharedChange)(int32_t value);  // the value a mesh store hands on
    // Record services of other subsystems; false when not done.
    bool (*setWordText)(void* record, const char* text);
    bool (*setWindDoorLibPart)(void* record, int32_t libIndex);
    bool (*setSymbLightLibPart)(void* record, int32_t libIndex);
    void (*makeSectionWinName)(const void* cutPlane, char* name);  // up to 255 characters
    // Camera settings of the preferences for new camera sets: 16-bit values
    // at offsets 80, 98, 108 and the byte at 97.
    void (*cameraDefaults)(int16_t* v80, int16_t* v98, int16_t* v108, uint8_t* b97);
    // Item of a string list (localised); false when missing.
    bool (*locString)(int16_t list, int16_t item, char* text, int32_t size);
    // Add-on host: data-set notifications (301..305) answered by the owning
    // add-on (true keeps the link), confirmation of an element for a key,
    // whether an installed add-on knows a key, and the data sets that the
    // loaded add-ons declare (called back once per declaration).
    bool (*dataSetNotify)(int16_t notification, uint32_t key, int16_t type, int32_t index,
                          int32_t detail);
    bool (*confirmDataSetElem)(uint32_t key, int16_t type, int32_t index);
    bool (*addOnKnowsKey)(uint32_t key);
    void (*addOnDataSets)(void (*declare)(void* context, uint32_t key, uint32_t version,
                                          int32_t recSize, const char* name),
                          void* context);
    // Alert 849 with the list text, shown once per session when forced; the
    // button answered.
    int16_t (*orphanDataSetAlert)(const char* list);
    // Stamps between the current time base and the older one of files
    // before version 54; false when the date-time interface cannot.
    bool (*fromOldTime)(uint32_t old, uint32_t* stamp);
    bool (*toOldTime)(uint32_t stamp, uint32_t* old);
    // Project file record tables: zone categories of files below version
    // 36 and composite walls below 38 brought to the current records in
    // place (block is the section's memory handle); false when not done.
    bool (*convertOldAttrBlock)(int16_t kind, char** block);
    // Project file: texts of a file from the other platform translated
    // through the platform character table in place, and a zone
    // category's parameter list (current layout when current is set)
    // brought to this byte order; false when not done.
    bool (*translateChars)(char* text, int32_t length);
    bool (*swapZoneParams)(char* params, int32_t length, bool current);
};

// The functions in use; never null members.
const ElemHost& CurrentElemHost();
// Installs host (null members keep the defaults); null restores all.
void SetElemHost(const ElemHost* host);

// The program's debug hook: hands the text to the debug channel, answers true.
bool DebugMsg(const char* text);
