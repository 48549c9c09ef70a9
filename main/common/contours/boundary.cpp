#include "boundary.h"

#include <cstring>

#include "circles.h"
#include "memokinds.h"
#include "polygon.h"

Handle BoundaryPieces = nullptr;
int32_t BoundaryPieceCount = 0;

bool StartBoundaryPieces()
{
    MemDisposeHandle(&BoundaryPieces);
    BoundaryPieceCount = 0;
    BoundaryPieces = MemNewHandle(0, kMemPlain);
    return BoundaryPieces != nullptr;
}

void DisposeBoundaryPieces()
{
    MemDisposeHandle(&BoundaryPieces);
    BoundaryPieceCount = 0;
}

const BoundaryPiece* BoundaryPieceAt(int32_t i)
{
    if (i < 0 || i >= BoundaryPieceCount)
        return nullptr;
    return HandleData<BoundaryPiece>(BoundaryPieces) + i;
}

bool AddPiece(const BoundaryPiece& piece)
{
    if (EqualCoordPtr(&piece.begC, &piece.endC))
        return true;
    if (!BoundaryPieces)
        return false;
    const int32_t need = (BoundaryPieceCount + 1) * int32_t(sizeof(BoundaryPiece));
    if (MemBytes(BoundaryPieces) < need &&
        !MemResize(BoundaryPieces, (BoundaryPieceCount + kPieceGrowth) * int32_t(sizeof(BoundaryPiece))))
        return false;
    std::memcpy(HandleData<BoundaryPiece>(BoundaryPieces) + BoundaryPieceCount, &piece, sizeof piece);
    ++BoundaryPieceCount;
    return true;
}

bool FinishPiece(BoundaryPiece piece)
{
    if (piece.pieceKind != kPieceSegment) {
        ArcGetOrigo(&piece.begC, &piece.endC, piece.sweep, &piece.centre);
        piece.radiusOrLength = DistCPtr(&piece.centre, &piece.begC);
        if (piece.sweep > 0.0)
            PolyArcBoundBox(&piece.box, &piece.begC, &piece.endC, &piece.centre);
        else
            PolyArcBoundBox(&piece.box, &piece.endC, &piece.begC, &piece.centre);
    } else {
        Sector s{piece.begC, piece.endC};
        piece.box = SectorBox(&s);
    }
    return AddPiece(piece);
}

bool AddPolyEdgePiece(const PolyDesc* poly, int32_t elemIndex, uint8_t elemType, int32_t j)
{
    Coord beg, end;
    if (!GetMemoCoord(poly->polyMemo, j, &beg) || !GetMemoCoord(poly->polyMemo, j + 1, &end))
        return true;  // no such edge: nothing to add
    BoundaryPiece piece{};
    piece.elemIndex = elemIndex;
    piece.part = j;
    piece.elemType = elemType;
    piece.begC = beg;
    piece.endC = end;
    int32_t k = PolyEdgeArc(GetMemoArcs(poly->polyMemo), GetMemoNArcs(poly->polyMemo), j);
    if (k >= 0) {
        piece.pieceKind = kPieceArc;
        piece.sweep = GetMemoArcs(poly->polyMemo)[k].arcAngle;
    }
    return FinishPiece(piece);
}

bool AddPolyEdgePieces(const PolyDesc* poly, int32_t elemIndex, uint8_t elemType)
{
    const int32_t contours = GetMemoNSubPolys(poly->polyMemo);
    for (int32_t c = 1; c <= contours; ++c) {
        // Re-read: adding a piece allocates, but only the piece handle.
        const int32_t* e = GetMemoPends(poly->polyMemo);
        if (!e)
            return true;
        const int32_t first = e[c - 1] + 1, last = e[c];
        for (int32_t j = first; j < last; ++j)
            if (!AddPolyEdgePiece(poly, elemIndex, elemType, j))
                return false;
    }
    return true;
}
