#include "stepreadcontext.h"

#include <cstring>

#include "stepbinary.h"
#include "stepparam.h"
#include "stepreport.h"
#include "stepreporttext.h"

void StepReadContext::ReportInstance(int32_t number, const char* text) const
{
    StepReportText t;
    t.AddFormat("Instance #%lu, ", static_cast<unsigned long>(instanceNumber));
    if (partialName) {
        t.Add("partial entity ");
        t.Add(partialName);
        t.Add(", ");
    }
    t.AddFormat("attribute %ld: ", long(attributeNumber));
    t.Add(text);
    StepReport::Send(number, t.Text(false));
}

void StepReadContext::ReportExpecting(int32_t number, const StepParam* param, const char* wanted) const
{
    StepReportText t;
    t.Add("Expecting ");
    t.Add(wanted);
    t.Add(", but found <");
    StepParam::Print(param, t);
    t.Add(">!");
    ReportInstance(number, t.Text(false));
}

void StepReadContext::ExpectEndOfInstance(const StepParam* p) const
{
    ReportExpecting(10008, p, "the end of the instance");
}

void StepReadContext::ExpectEndOfPartial(const StepParam* p) const
{
    ReportExpecting(10007, p, "the end of the partial instance");
}

void StepReadContext::ExpectDerivedStar(const StepParam* p) const
{
    ReportExpecting(10006, p, "a <*> parameter for the attribute which is redeclared as DERIVEd");
}

void StepReadContext::ExpectReference(const StepParam* p) const
{
    ReportExpecting(20004, p, "an instance reference");
}

void StepReadContext::ExpectReferenceOrTyped(const StepParam* p) const
{
    ReportExpecting(20005, p, "an instance reference or a typed parameter");
}

void StepReadContext::ExpectTyped(const StepParam* p) const
{
    ReportExpecting(20012, p, "a typed parameter");
}

void StepReadContext::ReportMissingAttribute() const
{
    ReportInstance(20028, "Missing attribute!");
}

void StepReadContext::ReportComplexInstance(uint32_t number)
{
    StepReportText t;
    t.AddFormat("Instance #%lu", static_cast<unsigned long>(number));
    t.Add(": An instance consisting of more than one entity has to be exchanged using external mapping in a "
          "file of conformance class 2!");
    StepReport::Send(10003, t.Text(false));
}

void StepReadContext::ReadInt(int32_t& value, const StepParam* p) const
{
    if (!p || p->kind == StepParam::kUnset)
        return;
    if (p->kind == StepParam::kInteger) {
        value = p->integer;
        return;
    }
    if (p->kind == StepParam::kReal) {
        // A real outside the integer range would wrap: it is refused. The
        // largest integer is the unset value and is refused as well.
        if (!(p->real > -2147483649.0 && p->real < 2147483647.0)) {
            ReportExpecting(20033, p, "an integer value within the range of 32-bit integers");
            return;
        }
        value = int32_t(p->real);
        ReportInstance(10002, "Found a real value instead of an integer constant; the fractional part will be ignored!");
        return;
    }
    ReportExpecting(20006, p, "an integer value");
}

void StepReadContext::ReadReal(double& value, const StepParam* p) const
{
    if (!p || p->kind == StepParam::kUnset)
        return;
    if (p->kind == StepParam::kReal) {
        value = p->real;
    } else if (p->kind == StepParam::kInteger) {
        value = p->integer;
        ReportInstance(2, "Missing decimal point in real number without fractional part!");
    } else {
        ReportExpecting(20010, p, "a real value");
    }
}

void StepReadContext::ReadNumber(StepNumber& value, const StepParam* p) const
{
    if (!p || p->kind == StepParam::kUnset)
        return;
    if (p->kind == StepParam::kReal) {
        value.real = p->real;
        value.kind = StepNumber::kReal;
    } else if (p->kind == StepParam::kInteger) {
        value.integer = p->integer;
        value.kind = StepNumber::kInteger;
        ReportInstance(3, "Missing decimal point; number values shall be exchanged as real values always (even if "
                          "they have no fractional part)!");
    } else {
        ReportExpecting(20009, p, "a number");
    }
}

void StepReadContext::ReadBool(int32_t& value, const StepParam* p) const
{
    if (!p || p->kind == StepParam::kUnset)
        return;
    static const char* const wanted = "a boolean value (.T. or .F.)";
    if (p->kind != StepParam::kEnum) {
        ReportExpecting(20002, p, wanted);
        return;
    }
    if (std::strcmp(p->text, "T") == 0)
        value = 2;
    else if (std::strcmp(p->text, "F") == 0)
        value = 0;
    else
        ReportExpecting(20024, p, wanted);
}

void StepReadContext::ReadLogical(int32_t& value, const StepParam* p) const
{
    if (!p || p->kind == StepParam::kUnset)
        return;
    static const char* const wanted = "a logical value (.T., .F. or .U.)";
    if (p->kind != StepParam::kEnum) {
        ReportExpecting(20008, p, wanted);
        return;
    }
    if (std::strcmp(p->text, "T") == 0)
        value = 2;
    else if (std::strcmp(p->text, "F") == 0)
        value = 0;
    else if (std::strcmp(p->text, "U") == 0)
        value = 1;
    else
        ReportExpecting(20025, p, wanted);
}

void StepReadContext::ReadString(StepString& value, const StepParam* p) const
{
    if (!p || p->kind == StepParam::kUnset)
        return;
    if (p->kind == StepParam::kString)
        value.AssignText(p->text);
    else
        ReportExpecting(20011, p, "a string value");
}

void StepReadContext::ReadBinary(StepBinary& value, const StepParam* p) const
{
    if (!p || p->kind == StepParam::kUnset)
        return;
    if (p->kind == StepParam::kBinary)
        value.AssignText(p->text);
    else
        ReportExpecting(20001, p, "a binary value");
}

int32_t StepReadContext::EnumIndex(const StepParam* p, const char* const* names, int32_t count) const
{
    if (!p || p->kind == StepParam::kUnset)
        return 0;
    if (p->kind != StepParam::kEnum) {
        ReportExpecting(20003, p, "an enumeration value");
        return 0;
    }
    for (int32_t i = 0; i < count; ++i)
        if (std::strcmp(p->text, names[i]) == 0)
            return i + 1;
    StepReportText wanted;
    wanted.Add("one of the values <");
    for (int32_t i = 0; i < count; ++i) {
        if (i)
            wanted.Add(", ");
        wanted.Add(names[i]);
    }
    wanted.Add(">");
    ReportExpecting(20023, p, wanted.Text(false));
    return 0;
}
