// The operations on two polygons and the clean-up of one.
#include "polyengine.h"

namespace {

// Restores eps on every return: loading may switch to the fine tolerance
// and the classification works with a tenth of it.
struct Prologue {
    double eps;
    bool open;
    explicit Prologue(int16_t code)
    {
        PolyOpState& s = PolyState();
        eps = s.params.eps;
        s.code = code;
        s.relation = kPolyRelUnknown;
        s.params.operandLoaded = false;
        open = PolyDepth() >= 0;
    }
    ~Prologue() { PolyState().params.eps = eps; }
};

bool Apart(const BoxType& a, const BoxType& b, double eps)
{
    return a.xMax + eps < b.xMin || b.xMax + eps < a.xMin || a.yMax + eps < b.yMin || b.yMax + eps < a.yMin;
}

int16_t TwoOperands(int16_t code, const PolyOpRec* a, PolyVertexSource va, PolyArcSource aa, const PolyOpRec* b,
                    PolyVertexSource vb, PolyArcSource ab, PolyVertexSink vertexSink, PolyPolygonSink polygonSink,
                    int16_t* relation)
{
    Prologue prologue(code);
    PolyOpState& s = PolyState();
    if (!prologue.open)
        return kPolyNoBracket;
    if (!a || !b || !va || !vb || !relation)
        return kPolyFirstDegenerate;
    if (Apart(a->box, b->box, s.params.eps)) {
        *relation = kPolyRelApart;
        return 0;
    }
    const bool reverseA = code != kPolyOpRelation && (a->flags & 1);
    const bool reverseB = code == kPolyOpDifference ? !(b->flags & 1) : code != kPolyOpRelation && (b->flags & 1);
    int32_t aFirst = 0, aLast = -1, bFirst = 0, bLast = -1;
    int16_t err = PolyLoadOperands(a, va, aa, reverseA, b, vb, ab, reverseB, &aFirst, &aLast, &bFirst, &bLast);
    bool build = false;
    if (!err)
        err = PolyNewLinkTable();
    uint16_t classA = 0, classB = 0;
    bool commonA = false, commonB = false;
    if (!err) {
        const int16_t modeB = code == kPolyOpIntersect || code == kPolyOpDifference ? 1 : 2;
        const int16_t modeA = code == kPolyOpIntersect ? 1 : 2;
        err = PolySelectPieces(bFirst, bLast, aFirst, aLast, modeB, &classB, &commonB);
        if (!err)
            err = PolySelectPieces(aFirst, aLast, bFirst, bLast, modeA, &classA, &commonA);
    }
    if (!err) {
        s.relation = PolyRelationOf(classA, commonA, classB);
        const int16_t r = s.relation;
        build = (code == kPolyOpUnion && (r == kPolyRelCross || r == kPolyRelAdjacent)) ||
                (code == kPolyOpIntersect && r == kPolyRelCross) ||
                (code == kPolyOpDifference && (r == kPolyRelCross || r == kPolyRelBInA));
        if (build)
            err = PolyBuildContours();
    }
    PolyFreeLinkTable();
    *relation = s.relation;
    if (err || !build)
        return err;
    PolyAssignRoles();
    int32_t polygons = 0;
    const int16_t out = PolyEmitResults(a, vertexSink, polygonSink, &polygons);
    if (out)
        return out;
    return polygons == 0 ? kPolyEmpty : int16_t(0);
}

}  // namespace

int16_t SW_POLY_CALL PolyRelation(const PolyOpRec* a, PolyVertexSource va, PolyArcSource aa, const PolyOpRec* b,
                                  PolyVertexSource vb, PolyArcSource ab, int16_t* relation)
{
    return TwoOperands(kPolyOpRelation, a, va, aa, b, vb, ab, nullptr, nullptr, relation);
}

int16_t SW_POLY_CALL PolyUnion(const PolyOpRec* a, PolyVertexSource va, PolyArcSource aa, const PolyOpRec* b,
                               PolyVertexSource vb, PolyArcSource ab, PolyVertexSink vertexSink,
                               PolyPolygonSink polygonSink, int16_t* relation)
{
    return TwoOperands(kPolyOpUnion, a, va, aa, b, vb, ab, vertexSink, polygonSink, relation);
}

int16_t SW_POLY_CALL PolyIntersect(const PolyOpRec* a, PolyVertexSource va, PolyArcSource aa, const PolyOpRec* b,
                                   PolyVertexSource vb, PolyArcSource ab, PolyVertexSink vertexSink,
                                   PolyPolygonSink polygonSink, int16_t* relation)
{
    return TwoOperands(kPolyOpIntersect, a, va, aa, b, vb, ab, vertexSink, polygonSink, relation);
}

int16_t SW_POLY_CALL PolyDifference(const PolyOpRec* a, PolyVertexSource va, PolyArcSource aa, const PolyOpRec* b,
                                    PolyVertexSource vb, PolyArcSource ab, PolyVertexSink vertexSink,
                                    PolyPolygonSink polygonSink, int16_t* relation)
{
    return TwoOperands(kPolyOpDifference, a, va, aa, b, vb, ab, vertexSink, polygonSink, relation);
}

int16_t SW_POLY_CALL PolySingleOp(const PolyOpRec* polygon, PolyVertexSource vertices, PolyVertexSink vertexSink,
                                  PolyPolygonSink polygonSink)
{
    Prologue prologue(kPolyOpSingle);
    PolyOpState& s = PolyState();
    if (!prologue.open)
        return kPolyNoBracket;
    if (!polygon || !vertices)
        return kPolyFirstDegenerate;
    PolyResetArrays(false);
    int32_t first = 0, last = -1;
    int16_t err = PolyLoadOperand(polygon, vertices, nullptr, kPvOfB, false, &first, &last);
    if (err)
        return err == -1 ? kPolyFirstDegenerate : err;
    if ((err = PolySelfIntersect(first, last)) != 0)
        return err;
    for (int32_t k = first; k <= last; ++k)
        PC(k)->flags |= kPcMeets;
    if ((err = PolyNewLinkTable()) != 0)
        return err;
    uint16_t cls = 0;
    bool common = false;
    err = PolySelectPieces(first, last, first, last, 1, &cls, &common);
    if (!err)
        err = PolyBuildContours();
    PolyFreeLinkTable();
    if (err)
        return err;
    // Only the rebuilt contours are output.
    for (int32_t k = first; k <= last; ++k)
        PC(k)->flags = 0;
    PolyAssignRolesSingle();
    int32_t polygons = 0;
    (void)s;
    return PolyEmitResults(polygon, vertexSink, polygonSink, &polygons);
}
