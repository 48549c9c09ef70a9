#include "stepparam.h"

#include "stepreporttext.h"

namespace {

// Deeply nested parameters are printed only so far: a message stays short
// and the printer's own recursion stays bounded.
constexpr int kPrintDepth = 32;

void PrintAt(const StepParam* p, StepReportText& t, int depth)
{
    if (!p)
        return;
    if (depth > kPrintDepth) {
        t.Add("...");
        return;
    }
    switch (p->kind) {
    case StepParam::kTyped:
        if (p->userDefined)
            t.Add("! ");
        t.Add(p->keyword);
        t.Add(" (");
        PrintAt(p->inner, t, depth + 1);
        t.Add(")");
        break;
    case StepParam::kUnset: t.Add("$"); break;
    case StepParam::kOmitted: t.Add("*"); break;
    case StepParam::kInteger: t.AddFormat("%ld", long(p->integer)); break;
    case StepParam::kReal: t.AddFormat("%.16g", p->real); break;
    case StepParam::kString: t.Add("'"); t.Add(p->text); t.Add("'"); break;
    case StepParam::kReference: t.AddFormat("#%lu", static_cast<unsigned long>(p->reference)); break;
    case StepParam::kEnum: t.Add("."); t.Add(p->text); t.Add("."); break;
    case StepParam::kBinary: t.Add("\""); t.Add(p->text); t.Add("\""); break;
    case StepParam::kList:
        t.Add("(");
        for (const StepParam* e = p->list; e; e = e->next) {
            PrintAt(e, t, depth + 1);
            if (e->next)
                t.Add(", ");
        }
        t.Add(")");
        break;
    default: break;
    }
}

}  // namespace

void StepParam::Print(const StepParam* param, StepReportText& text)
{
    PrintAt(param, text, 0);
}
