// Affine transformations: the TRAN record that the 3D model stores per body,
// library-part scripts build step by step and add-ons receive, its status
// word, and the 3 × 3 base matrix with rotations about arbitrary axes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "coords.h"
#include "space3d.h"

// A point p becomes M·p + t. Stored in the 3D model and handed to add-ons.
struct TRAN {
    int16_t status;    // kTran... bits
    int16_t spare[3];  // 0 after every operation that fills the status
    double tmx[12];    // m11 m12 m13 tx, m21 m22 m23 ty, m31 m32 m33 tz
};
static_assert(sizeof(TRAN) == 104 && offsetof(TRAN, spare) == 2 && offsetof(TRAN, tmx) == 8);

// Positions in TRAN::tmx.
enum : int {
    kTm11 = 0, kTm12 = 1, kTm13 = 2, kTmTx = 3,
    kTm21 = 4, kTm22 = 5, kTm23 = 6, kTmTy = 7,
    kTm31 = 8, kTm32 = 9, kTm33 = 10, kTmTz = 11,
};

// Status bits.
enum : int16_t {
    kTranIdentity = 0x01,      // unit M and no translation
    kTranDetOne = 0x02,        // det M exactly 1
    kTranSingular = 0x04,      // |det M| below 1e-10
    kTranUnitMatrix = 0x08,    // unit M, t may be non-zero
    kTranPureScale = 0x10,     // scaled, not rotated, no translation (also singular)
    kTranPureRotation = 0x20,  // rotated, not scaled, no translation
    kTranMirror = 0x40,        // det M negative
    kTranTranslation = 0x80,   // t not zero
    kTranScaled = 0x100,       // a column length differs from 1
    kTranRotated = 0x200,      // M does not only scale along the axes
};

// Fixed status values of the constructors (the identity also claims a
// translation, unlike TMFillStatus).
inline constexpr int16_t kIdentityStatus = 139;
inline constexpr int16_t kTranslationStatus = 138;

// Plain 3 × 3 matrix by rows, without translation or status. Handed to add-ons.
struct BaseMat {
    double b[9];  // b11 b12 b13 b21 b22 b23 b31 b32 b33
};
static_assert(sizeof(BaseMat) == 72);

// Construction and status
void TMIdentity(TRAN* tran);
void TMTranslation(TRAN* tran, double tx, double ty, double tz);
void TMRotation_X(TRAN* tran, double angle);
void TMRotation_Y(TRAN* tran, double angle);
void TMRotation_Z(TRAN* tran, double angle);
void TMCoorTran(TRAN* tran, const Coord3D* e1, const Coord3D* e2, const Coord3D* e3);
// kind 1: local x along the direction; 2: unit M; 3: local z along the
// direction; other kinds keep M as the caller set it.
void TMPosDir2Tran(int16_t kind, TRAN* tran, Coord3D position, Coord3D direction);
// Frame of one sweep step; the side vector and the previous direction are
// replaced for the next step.
void TMSweep(TRAN* tran, double* sideX, double twist, double scale, double x, double y, double z, double* sideY,
             double* sideZ, double* prevX, double* prevY, double* prevZ, double dx, double dy, double dz);
// Codes 1-3 shift along x, y, z; 4-6 rotate about x, y, z; 7-9 scale rows
// 1-3. The last entry is applied first. Returns the status.
int16_t TMComposeTrans(TRAN* tran, int32_t n, const int16_t codes[], const double values[]);
int16_t TMFillStatus(TRAN* tran);
void TMStoreLastTranMat(const TRAN* tran);
void TMGetLastTranMat(TRAN* tran);

// Application; nothing for a null record or one with kTranIdentity.
void TMPoint(const TRAN* tran, double* x, double* y, double* z);
void TMVector(const TRAN* tran, double* x, double* y, double* z);     // normal vectors
void TMDirVector(const TRAN* tran, double* x, double* y, double* z);  // directions
// The inverse of TMPoint; nothing also for a singular M.
void TMBackPoint(const TRAN* tran, double* x, double* y, double* z);
void TMBackVector(const TRAN* tran, double* x, double* y, double* z);
// Plane a·x + b·y + c·z + d = 0 in, plane a·x + b·y + c·z = d out.
void TMBackPlane(const TRAN* tran, double* a, double* b, double* c, double* d);
// The same with the normal mapped by Mᵀ in place of M⁻ᵀ, nothing inverted:
// for an orthonormal M that is M⁻¹, so a turn maps it the other way round.
void TMBackPlaneOrtho(const TRAN* tran, double* a, double* b, double* c, double* d);
// dst = A·B (B applied first); dst's status is 0.
void TMMatProduct(TRAN* dst, const TRAN* A, const TRAN* B);
// True (dst untouched) when M is singular.
bool TMInvert(TRAN* dst, const TRAN* src);
// flag: dst = A⁻¹·B, else dst = A·B⁻¹. True when the inverted one is singular.
bool TMComplementer(TRAN* dst, const TRAN* A, const TRAN* B, bool flag);
// flag: dst = A⁻¹·(B·A), else dst = A·(B·A⁻¹). True when A is singular.
bool TMConjugate(TRAN* dst, const TRAN* A, const TRAN* B, bool flag);
// Polygon of an arc (a spiral when r1 ≠ r2), transformed and projected to
// plan. *n is the count for a full turn on entry, the segment count on exit
// (never above the count asked for); out receives *n + 1 points.
void TMCalcArc(int32_t* n, const TRAN* tran, double cx, double cy, double r1, double r2, double a1, double a2,
               Coord* out);
void RotateQuarterX(double* x, double* y, double* z);

// Base matrix
void TMBSet(BaseMat* mat, const Coord3D* e1, const Coord3D* e2, const Coord3D* e3);
Coord3D* TMBVect(const BaseMat* mat, const Coord3D* v, Coord3D* out);
void TMBCalcRottran(const Coord3D* axis, BaseMat* out, double angle);
void TMBRotate(BaseMat* mat, const Coord3D* axis, double angle);
void TMPoint0(const BaseMat* mat, double* x, double* y, double* z);
void TMVector0(const BaseMat* mat, double* x, double* y, double* z);
void TMRotateVect(double* x, double* y, double ax, double ay, double az, double angle, double* z);
void TMRotatePoint(double* x, double* y, double px, double py, double pz, double dx, double dy, double dz,
                   double angle, double* z);
void TMDirCoeffs(double* cosA, double* sinA, double x, double y, double z, double* sinB, double* cosB);
void TMDir2Angles(double* A, double* B, double x, double y, double z);

// Plane transformations (m11, m12, m21, m22, tx, ty)
int16_t TM2dFillStatus(TRAN* tran);
void TM2dPoint(const TRAN* tran, double* x, double* y);
void TM2dScale(TRAN* tran, double sx, double sy, double cx, double cy);
void TM2dDecompose(const TRAN* tran, double* angle, double* sx, double* sy, double* tx, double* ty);
// A = R(angle2)·R(angle1)·diag(s1, s2)·R(-angle1). 0, -1 singular, -2 not separable.
int16_t TMDecomposeMat2(const TRAN* tran, double* s1, double* s2, double* angle1, double* angle2);
