// A list of shared texts (the collected messages of a report, among others).
#pragma once
#include "stepaggregate.h"
#include "stepstring.h"

class StepFile;

struct StepStringNode : StepNode {
    StepString value;
};

class StepStringList : public StepAggregate {
public:
    StepStringList() = default;
    ~StepStringList() override { Release(); }

    StepNode* CopyNode(const StepNode* node) const override;
    void FreeNode(StepNode* node) const override;
    void WriteElement(const StepNode* node, StepWriter& writer) const override;
    void ReadElement(const StepParam* param, StepReadContext& reader) override;
    uint8_t CompareElements(const StepNode* a, const StepNode* b) const override;
    int32_t ElementSize(const StepNode* node) const override;

    void AppendText(const StepString& text);   // shares the text
    const char* TextAt(uint32_t index) const;  // "" beyond the end
    bool WriteLines(StepFile& file) const;
    static StepStringNode* NewNode();
};
