// The model record: flags, part states and words, text, counter, marks,
// boxes and the stored body limit of the current model.
#include <algorithm>
#include <cstring>

#include "model3d.h"
#include "modeltable.h"

namespace {

Model3D* current = nullptr;

// The save areas of KeepModelParts and SaveViewParts.
int16_t keptStates[kModelParts], keptWords[kModelParts];
int16_t savedViewStates[5];

bool ValidPart(int16_t k) { return k >= 1 && k <= kModelParts; }

// Model boxes are stored as minimum x, maximum x, minimum y ... and handed
// over as minimum x, y, z, maximum x, y, z.
void BoxIn(double* stored, const double* box)
{
    for (int axis = 0; axis < 3; ++axis) {
        stored[2 * axis] = box[axis];
        stored[2 * axis + 1] = box[3 + axis];
    }
}

void BoxOut(const double* stored, double* box)
{
    for (int axis = 0; axis < 3; ++axis) {
        box[axis] = stored[2 * axis];
        box[3 + axis] = stored[2 * axis + 1];
    }
}

bool PartActive(int16_t k) { return (GetModelPartState(k) & 0xc) != 0; }

}  // namespace

Model3D* CurModel() { return current; }
void SetCurModel(Model3D* model) { current = model; }

bool HasOwnSecondSet() { return current && (current->flags & kModelOwnSecondSet); }

void SetOwnSecondSetFlag(bool on)
{
    if (current)
        current->flags = on ? uint16_t(current->flags | kModelOwnSecondSet)
                            : uint16_t(current->flags & ~kModelOwnSecondSet);
}

bool IsModelViewFlag() { return current && (current->flags & kModelViewFlag); }

void SetModelViewFlag(bool on)
{
    if (current)
        current->flags = on ? uint16_t(current->flags | kModelViewFlag) : uint16_t(current->flags & ~kModelViewFlag);
}

uint16_t TestModelFlags(uint16_t mask) { return current ? uint16_t(current->flags & mask) : uint16_t(0); }

void ClearModelFlags(uint16_t mask)
{
    if (current)
        current->flags &= uint16_t(~mask);
}

void SetModelFlags(uint16_t mask)
{
    if (current)
        current->flags |= mask;
}

int16_t GetModelPartState(int16_t k) { return current && ValidPart(k) ? current->partStates[k - 1] : int16_t(0); }

void SetModelPartState(int16_t k, int16_t state)
{
    if (!current || !ValidPart(k))
        return;
    current->partStates[k - 1] = state;
    if (state != 8)
        return;
    if (k == 3)
        current->partMarks[0] = current->viewValue;
    else if (k == 7 || k == 8)
        current->partMarks[1] = current->viewValue;
    else if (k == 10)
        current->partMarks[2] = current->viewValue;
}

int16_t GetModelWord(int16_t k) { return current && ValidPart(k) ? current->partWords[k - 1] : int16_t(0); }

void SetModelWord(int16_t k, int16_t value)
{
    if (current && ValidPart(k))
        current->partWords[k - 1] = value;
}

void SaveModelParts(int16_t* states, int16_t* words)
{
    if (!current)
        return;
    std::memcpy(states, current->partStates, sizeof current->partStates);
    std::memcpy(words, current->partWords, sizeof current->partWords);
}

void RestoreModelParts(const int16_t* states, const int16_t* words)
{
    if (!current)
        return;
    std::memcpy(current->partStates, states, sizeof current->partStates);
    std::memcpy(current->partWords, words, sizeof current->partWords);
}

void KeepModelParts(bool save)
{
    if (!current)
        return;
    if (save) {
        SaveModelParts(keptStates, keptWords);
        return;
    }
    // The shadow parts keep what was made meanwhile.
    for (int k = 1; k <= kModelParts; ++k) {
        if (k == 12 || k == 14 || k == 15)
            continue;
        current->partStates[k - 1] = keptStates[k - 1];
        current->partWords[k - 1] = keptWords[k - 1];
    }
}

void SaveViewParts()
{
    for (int16_t k = 7; k <= 11; ++k)
        savedViewStates[k - 7] = GetModelPartState(k);
}

void RestoreViewParts()
{
    if (!current)
        return;
    for (int k = 7; k <= 11; ++k)
        current->partStates[k - 1] = savedViewStates[k - 7];
}

void ResetModelParts()
{
    if (!current)
        return;
    for (int k = 7; k <= 11; ++k)
        current->partStates[k - 1] = current->partWords[k - 1] = 0;
}



void ClearModelState()
{
    if (!current)
        return;
    std::memset(current->partStates, 0, sizeof current->partStates);
    std::memset(current->partWords, 0, sizeof current->partWords);
    std::memset(current->text, 0, sizeof current->text);
    current->counter = 0;
    SetModelWindowValue(0);
    current->bodyMark = 1;
}

void GetModelText(char* buffer, int32_t* length)
{
    if (!current) {
        *length = 0;
        return;
    }
    *length = std::clamp<int32_t>(*length, 0, kModelTextSize);
    std::memcpy(buffer, current->text, size_t(*length));
}

void SetModelText(const char* text, int32_t length)
{
    if (current)
        std::memcpy(current->text, text, size_t(std::clamp<int32_t>(length, 0, kModelTextSize)));
}

void ResetModelCounter()
{
    if (current)
        current->counter = 0;
}

void IncModelCounter()
{
    if (current)
        ++current->counter;
}

int32_t GetModelCounter() { return current ? current->counter : 0; }
int32_t GetBodyMark() { return current ? current->bodyMark : 0; }

void SetBodyMark(int32_t i)
{
    if (current)
        current->bodyMark = i;
}

bool IsPartOutdated(int16_t k)
{
    if (!current || (k != 8 && k != 10))
        return true;
    const uint32_t mark = uint32_t(current->partMarks[k == 8 ? 1 : 2]);
    return mark == 0 || mark < uint32_t(current->prevViewValue);
}

void ClearPartMark3()
{
    if (current)
        current->partMarks[0] = 0;
}

bool IsPartMark3Reached()
{
    return current && uint32_t(current->partMarks[0]) >= uint32_t(current->prevViewValue);
}

void SetModelBox(const double* box)
{
    if (current)
        BoxIn(current->box, box);
}

void GetModelBox(double* box)
{
    if (current)
        BoxOut(current->box, box);
}

void SetModelBox2(const double* box)
{
    if (current)
        BoxIn(current->box2, box);
}

void GetModelBox3D(double* box)
{
    if (current)
        BoxOut(current->box2, box);
}

int32_t GetBodyLimit()
{
    if (!current)
        return 0;
    return PartActive(12) || PartActive(15) ? current->bodyLimit : GetBodyCount();
}

void StoreBodyLimit()
{
    if (current)
        current->bodyLimit = GetBodyCount();
}
