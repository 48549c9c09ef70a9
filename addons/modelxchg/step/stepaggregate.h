// Copy-on-write node lists behind every LIST, SET and BAG value. The list is
// shared between aggregates through an 8-bit share count held in the list;
// the element value follows the links of each node and only the derived
// (generated) classes know it.
#pragma once
#include <cstdint>

class StepWriter;
class StepReadContext;
struct StepParam;

struct StepNode {
    StepNode* next;
    StepNode* prev;
};

struct StepList {
    StepNode* first;
    StepNode* last;
    uint8_t share;   // owners minus one; 255 = full
    uint32_t count;
};

class StepAggregate {
public:
    StepAggregate() = default;
    virtual ~StepAggregate() = default;  // derived destructors call Release
    StepAggregate(const StepAggregate&) = delete;
    StepAggregate& operator=(const StepAggregate&) = delete;

    // Element operations supplied by the derived classes.
    virtual StepNode* CopyNode(const StepNode* node) const = 0;
    virtual void FreeNode(StepNode* node) const = 0;
    virtual void WriteElement(const StepNode* node, StepWriter& writer) const = 0;
    virtual void ReadElement(const StepParam* param, StepReadContext& reader) = 0;
    virtual uint8_t CompareElements(const StepNode* a, const StepNode* b) const = 0;
    virtual int32_t ElementSize(const StepNode* node) const = 0;

    void Assign(const StepAggregate& source);
    void Release();
    void Unshare();
    StepList* EnsureList();
    void Detach();
    StepNode* DetachKeeping(StepNode* node);
    void LinkFront(StepNode* node);
    void LinkBack(StepNode* node);
    StepNode* PushFront(StepNode* node);
    StepNode* Append(StepNode* node);
    void PrependAll(const StepAggregate& other);
    void AppendAll(const StepAggregate& other);
    StepNode* InsertBefore(StepNode* node, StepNode* position);
    StepNode* InsertAfter(StepNode* node, StepNode* position);
    StepNode* PopFront();
    StepNode* PopBack();
    StepNode* Remove(StepNode* node);
    StepNode* NodeAt(uint32_t index) const;
    uint32_t Count() const { return list ? list->count : 0; }
    bool IsSet() const { return list != nullptr; }
    const StepList* List() const { return list; }

    void Write(StepWriter& writer) const;
    void ReadParam(const StepParam* param, StepReadContext& reader);
    uint8_t Compare(const StepAggregate& other) const;
    int32_t ByteSize() const;

private:
    void Unlink(StepNode* node);

    StepList* list = nullptr;
};

// Iterator over a shared copy of an aggregate; Match is the test of the
// find operations.
class StepAggregateIter {
public:
    virtual ~StepAggregateIter() = default;
    virtual bool Match(const StepNode* node, const void* value) const = 0;

    void Init(StepAggregate* aggregate);
    void Next();
    void Seek(StepAggregate* aggregate, uint32_t index);
    uint32_t Index() const;
    StepNode* Current() const { return current; }
    StepNode* RemoveCurrent();
    void InsertBefore(StepNode* node);
    void InsertAfter(StepNode* node);
    bool FindFirst(const void* value);
    bool FindNext(const void* value);
    bool FindPrevious(const void* value);

protected:
    StepAggregate* aggregate = nullptr;
    StepNode* current = nullptr;
};
