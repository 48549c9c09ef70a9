// Where the reading chain stands (instance, attribute, partial entity), the
// messages placed there, and the readers of the simple values from parsed
// parameters. An omitted parameter leaves a value as it was; a parameter of
// the wrong kind is reported and leaves it as it was too.
#pragma once
#include <cstdint>

#include "stepwriter.h"

struct StepParam;
struct StepString;
struct StepBinary;

class StepReadContext {
public:
    uint32_t instanceNumber = 0;
    int32_t attributeNumber = 0;
    const char* partialName = nullptr;

    void ClearReadContext() { instanceNumber = 0; attributeNumber = 0; partialName = nullptr; }

    void ReportInstance(int32_t number, const char* text) const;
    void ReportExpecting(int32_t number, const StepParam* param, const char* wanted) const;
    void ExpectEndOfInstance(const StepParam* param) const;
    void ExpectEndOfPartial(const StepParam* param) const;
    void ExpectDerivedStar(const StepParam* param) const;
    void ExpectReference(const StepParam* param) const;
    void ExpectReferenceOrTyped(const StepParam* param) const;
    void ExpectTyped(const StepParam* param) const;
    void ReportMissingAttribute() const;
    static void ReportComplexInstance(uint32_t number);

    void ReadInt(int32_t& value, const StepParam* param) const;
    void ReadReal(double& value, const StepParam* param) const;
    void ReadNumber(StepNumber& value, const StepParam* param) const;
    void ReadBool(int32_t& value, const StepParam* param) const;
    void ReadLogical(int32_t& value, const StepParam* param) const;
    void ReadString(StepString& value, const StepParam* param) const;
    void ReadBinary(StepBinary& value, const StepParam* param) const;
    int32_t EnumIndex(const StepParam* param, const char* const* names, int32_t count) const;
};
