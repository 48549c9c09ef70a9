#include "stepstringlist.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "stepfile.h"
#include "stepreadcontext.h"
#include "stepwriter.h"

StepStringNode* StepStringList::NewNode()
{
    void* p = std::calloc(1, sizeof(StepStringNode));
    if (!p)
        std::abort();
    return new (p) StepStringNode{};
}

StepNode* StepStringList::CopyNode(const StepNode* node) const
{
    StepStringNode* copy = NewNode();
    copy->value.Assign(static_cast<const StepStringNode*>(node)->value);
    return copy;
}

void StepStringList::FreeNode(StepNode* node) const
{
    static_cast<StepStringNode*>(node)->value.Release();
    std::free(node);
}

void StepStringList::WriteElement(const StepNode* node, StepWriter& writer) const
{
    writer.WriteString(static_cast<const StepStringNode*>(node)->value);
}

void StepStringList::ReadElement(const StepParam* param, StepReadContext& reader)
{
    StepStringNode* node = NewNode();
    Append(node);
    reader.ReadString(node->value, param);
}

uint8_t StepStringList::CompareElements(const StepNode* a, const StepNode* b) const
{
    const StepString& x = static_cast<const StepStringNode*>(a)->value;
    const StepString& y = static_cast<const StepStringNode*>(b)->value;
    if (!x.IsSet() || !y.IsSet())
        return 1;
    return std::strcmp(x.Text(), y.Text()) == 0 ? 2 : 0;
}

int32_t StepStringList::ElementSize(const StepNode* node) const
{
    return int32_t(sizeof(StepStringNode)) + static_cast<const StepStringNode*>(node)->value.SwapSize();
}

void StepStringList::AppendText(const StepString& text)
{
    StepStringNode* node = NewNode();
    node->value.Assign(text);
    Append(node);
}

const char* StepStringList::TextAt(uint32_t index) const
{
    const StepNode* n = NodeAt(index);
    return n ? static_cast<const StepStringNode*>(n)->value.Text() : "";
}

bool StepStringList::WriteLines(StepFile& file) const
{
    if (!List())
        return true;
    for (const StepNode* n = List()->first; n; n = n->next) {
        file.WriteText(static_cast<const StepStringNode*>(n)->value.Text());
        file.WriteText("\n");
        if (file.HasError())
            return false;
    }
    return true;
}
