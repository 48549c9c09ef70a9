#include "stepaggregate.h"

#include <cstdlib>

#include "stepparam.h"
#include "stepreadcontext.h"
#include "stepwriter.h"

void StepAggregate::Assign(const StepAggregate& source)
{
    if (&source == this || (list && source.list == list))
        return;
    if (!source.list) {
        Release();
        return;
    }
    if (source.list->share == 255) {
        Unshare();
        for (const StepNode* n = source.list->first; n; n = n->next)
            if (StepNode* copy = CopyNode(n))
                LinkBack(copy);
        return;
    }
    Release();
    list = source.list;
    ++list->share;
}

void StepAggregate::Release()
{
    if (!list)
        return;
    if (list->share > 0) {
        --list->share;
    } else {
        StepNode* n = list->first;
        while (n) {
            StepNode* next = n->next;
            FreeNode(n);
            n = next;
        }
        std::free(list);
    }
    list = nullptr;
}

void StepAggregate::Unshare()
{
    Release();
    EnsureList();
}

StepList* StepAggregate::EnsureList()
{
    if (!list) {
        list = static_cast<StepList*>(std::calloc(1, sizeof(StepList)));
        if (!list)
            std::abort();
    }
    return list;
}

void StepAggregate::Detach()
{
    if (!list) {
        EnsureList();
        return;
    }
    if (list->share == 0)
        return;
    const StepList* old = list;
    --list->share;
    list = nullptr;
    EnsureList();
    for (const StepNode* n = old->first; n; n = n->next)
        if (StepNode* copy = CopyNode(n))
            LinkBack(copy);
}

StepNode* StepAggregate::DetachKeeping(StepNode* node)
{
    if (!list || list->share == 0 || !node) {
        Detach();
        return node;
    }
    // Find the node's position, then the node at that position in the copy.
    uint32_t index = 0;
    for (const StepNode* n = list->first; n && n != node; n = n->next)
        ++index;
    Detach();
    StepNode* copy = list->first;
    while (copy && index--)
        copy = copy->next;
    return copy;
}

void StepAggregate::LinkFront(StepNode* node)
{
    EnsureList();
    node->prev = nullptr;
    node->next = list->first;
    if (list->first)
        list->first->prev = node;
    else
        list->last = node;
    list->first = node;
    ++list->count;
}

void StepAggregate::LinkBack(StepNode* node)
{
    EnsureList();
    node->next = nullptr;
    node->prev = list->last;
    if (list->last)
        list->last->next = node;
    else
        list->first = node;
    list->last = node;
    ++list->count;
}

StepNode* StepAggregate::PushFront(StepNode* node)
{
    Detach();
    LinkFront(node);
    return node;
}

StepNode* StepAggregate::Append(StepNode* node)
{
    Detach();
    LinkBack(node);
    return node;
}

void StepAggregate::PrependAll(const StepAggregate& other)
{
    if (&other == this || other.Count() == 0)
        return;
    Detach();
    if (list->count == 0) {
        Assign(other);
        return;
    }
    for (const StepNode* n = other.list->last; n; n = n->prev)
        if (StepNode* copy = CopyNode(n))
            LinkFront(copy);
}

void StepAggregate::AppendAll(const StepAggregate& other)
{
    if (&other == this || other.Count() == 0)
        return;
    Detach();
    if (list->count == 0) {
        Assign(other);
        return;
    }
    for (const StepNode* n = other.list->first; n; n = n->next)
        if (StepNode* copy = CopyNode(n))
            LinkBack(copy);
}

StepNode* StepAggregate::InsertBefore(StepNode* node, StepNode* position)
{
    position = DetachKeeping(position);
    if (!position || position == list->first) {
        LinkFront(node);
        return position;
    }
    node->next = position;
    node->prev = position->prev;
    position->prev->next = node;
    position->prev = node;
    ++list->count;
    return position;
}

StepNode* StepAggregate::InsertAfter(StepNode* node, StepNode* position)
{
    position = DetachKeeping(position);
    if (!position || position == list->last) {
        LinkBack(node);
        return position;
    }
    node->prev = position;
    node->next = position->next;
    position->next->prev = node;
    position->next = node;
    ++list->count;
    return position;
}

void StepAggregate::Unlink(StepNode* node)
{
    if (node->prev)
        node->prev->next = node->next;
    else
        list->first = node->next;
    if (node->next)
        node->next->prev = node->prev;
    else
        list->last = node->prev;
    node->next = node->prev = nullptr;
    --list->count;
}

StepNode* StepAggregate::PopFront()
{
    Detach();
    StepNode* n = list->first;
    if (n)
        Unlink(n);
    return n;
}

StepNode* StepAggregate::PopBack()
{
    Detach();
    StepNode* n = list->last;
    if (n)
        Unlink(n);
    return n;
}

StepNode* StepAggregate::Remove(StepNode* node)
{
    if (!node)
        return nullptr;
    node = DetachKeeping(node);
    if (node)
        Unlink(node);
    return node;
}

StepNode* StepAggregate::NodeAt(uint32_t index) const
{
    if (index >= Count())
        return nullptr;
    if (index == list->count - 1)
        return list->last;
    StepNode* n = list->first;
    while (index--)
        n = n->next;
    return n;
}

void StepAggregate::Write(StepWriter& writer) const
{
    writer.Separate();
    if (!list) {
        writer.WriteText("$");
        return;
    }
    writer.WriteText("(");
    writer.valueWritten = false;
    for (const StepNode* n = list->first; n; n = n->next)
        WriteElement(n, writer);
    writer.valueWritten = true;
    writer.WriteText(")");
}

void StepAggregate::ReadParam(const StepParam* param, StepReadContext& reader)
{
    if (!param)
        return;
    switch (param->kind) {
    case StepParam::kList:
        if (!param->list) {
            Unshare();
            return;
        }
        for (const StepParam* e = param->list; e; e = e->next)
            ReadElement(e, reader);
        return;
    case StepParam::kUnset:
        return;
    default:
        reader.ReportExpecting(20007, param, "a list");
    }
}

uint8_t StepAggregate::Compare(const StepAggregate& other) const
{
    if (!list || !other.list)
        return 1;
    if (list->count != other.list->count)
        return 0;
    uint8_t result = 2;
    for (const StepNode *a = list->first, *b = other.list->first; a && b && result == 2; a = a->next, b = b->next)
        result = CompareElements(a, b);
    return result;
}

int32_t StepAggregate::ByteSize() const
{
    if (!list)
        return 0;
    int32_t size = 16;
    for (const StepNode* n = list->first; n; n = n->next)
        size += ElementSize(n);
    return size;
}

void StepAggregateIter::Init(StepAggregate* a)
{
    aggregate = a;
    current = a && a->List() ? a->List()->first : nullptr;
}

void StepAggregateIter::Next()
{
    if (current)
        current = current->next;
}

void StepAggregateIter::Seek(StepAggregate* a, uint32_t index)
{
    aggregate = a;
    current = a ? a->NodeAt(index) : nullptr;
}

uint32_t StepAggregateIter::Index() const
{
    if (!current || !aggregate || !aggregate->List())
        return 0;
    uint32_t i = 0;
    for (const StepNode* n = aggregate->List()->first; n && n != current; n = n->next)
        ++i;
    return i;
}

StepNode* StepAggregateIter::RemoveCurrent()
{
    if (!current)
        return nullptr;
    // The list may be copied by the removal: the neighbour is found again
    // by its position.
    const uint32_t index = Index();
    StepNode* removed = aggregate->Remove(current);
    current = aggregate->NodeAt(index > 0 ? index - 1 : 0);
    return removed;
}

void StepAggregateIter::InsertBefore(StepNode* node)
{
    if (current)
        current = aggregate->InsertBefore(node, current);
    else
        aggregate->PushFront(node);
}

void StepAggregateIter::InsertAfter(StepNode* node)
{
    if (current)
        current = aggregate->InsertAfter(node, current);
    else
        aggregate->Append(node);
}

bool StepAggregateIter::FindFirst(const void* value)
{
    current = aggregate && aggregate->List() ? aggregate->List()->first : nullptr;
    while (current && !Match(current, value))
        current = current->next;
    return current != nullptr;
}

bool StepAggregateIter::FindNext(const void* value)
{
    if (current)
        current = current->next;
    while (current && !Match(current, value))
        current = current->next;
    return current != nullptr;
}

bool StepAggregateIter::FindPrevious(const void* value)
{
    if (current)
        current = current->prev;
    while (current && !Match(current, value))
        current = current->prev;
    return current != nullptr;
}
