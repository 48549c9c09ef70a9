// Typed readers and writers of the memo kinds. All take a memo number of
// the current store. Copying readers hand out new handles; accessors point
// into the data area (valid until the next allocation); writers store into
// the number's block. A memo whose head counts or offsets do not fit its
// block (a damaged file) reads as missing.
#pragma once

#include <cstdint>

#include "coords.h"
#include "memhandles.h"
#include "polytypes.h"

// Whether the arrays that the kind head of memo data describes lie inside
// its length bytes.
bool MemoKindHeadFits(int kind, const void* data, int32_t length);

// Generic writer of the one-array kinds (3, 5, 7-13, 16-20): the data come
// from h when given (length 0: the whole handle), else length bytes from p.
bool PutDataMemo(int32_t n, Handle h, const void* p, int32_t length, int kind);
// Polygon writer: c, e and a are the byte lengths of the coordinates,
// contour ends and arcs. Flag bit 0 runs the polygon check, bit 1 lets it
// report.
bool StoreMemoPolygon(int32_t n, const void* coords, const void* pends, const void* arcs,
                      int32_t c, int32_t e, int32_t a, int32_t flags);
bool StoreNetMemo(int32_t n, Handle* points, Handle* second, Handle* third, Handle* fourth);
bool StoreMslvMemo24(int32_t n, const void* levels, int32_t levelBytes, const void* indices,
                     int32_t indexBytes);

// Copying readers.
bool GetMemoPolygon(int32_t n, Handle* coords, Handle* pends, Handle* arcs);
bool GetTextMemo(int32_t n, Handle* characters, Handle* lineEnds);
bool GetAddParMemo(int32_t n, Handle* params, int32_t* count, bool withSizeParams);
bool GetAddParMemo_Plan(int32_t n, Handle* params, int32_t* count, bool withSizeParams);
bool GetBeziMemo(int32_t n, Handle* points, Handle* directions);
bool GetMslvMemo(int32_t n, Handle* levels, Handle* indices);
bool GetMslvMemo24(int32_t n, Handle* levels, Handle* indices);
bool GetMemoKindSize(int32_t n, Handle* h, int kind);
bool GetPictMemoSize(int32_t n, Handle* h);
bool GetSyimMemoSize(int32_t n, Handle* h);
bool GetRsidMemoSize(int32_t n, Handle* h);
bool GetConnMemoSize(int32_t n, Handle* h);
bool GetGrinMemoSize(int32_t n, Handle* h);
bool GetMspzMemoSize(int32_t n, Handle* h);
bool GetVxidMemoSize(int32_t n, Handle* h);
bool GetRegtMemoSize(int32_t n, Handle* h);
inline bool CopyVxidMemo(int32_t n, Handle* h) { return GetVxidMemoSize(n, h); }
inline bool CopyRsidMemo(int32_t n, Handle* h) { return GetRsidMemoSize(n, h); }
bool GetLinkMemoCounts(int32_t n, int32_t* value, int32_t* count, Handle* records);
bool GetBhidMemo(int32_t n, Handle* records, int32_t* value);

// Accessors.
Coord* GetMemoCoords(int32_t n);
PolyArc* GetMemoArcs(int32_t n);
int32_t* GetMemoPends(int32_t n);
int32_t GetMemoNCoords(int32_t n);
int32_t GetMemoNArcs(int32_t n);
int32_t GetMemoNSubPolys(int32_t n);
char* GetTextMemoText(int32_t n);
uint16_t* GetTextMemoLineEnds(int32_t n);
int16_t GetTextMemoLineCount(int32_t n);
void* GetAddParMemoData(int32_t n, int32_t* length, int32_t* count);
void* GetPictMemoData(int32_t n, int32_t* length);
Coord* GetBeziMemoPoints(int32_t n);
void* GetBeziMemoDirs(int32_t n);
int32_t GetBeziMemoCount(int32_t n);
void* GetRsidMemoData(int32_t n);
int32_t GetRsidMemoCount(int32_t n);
void* GetLinkMemoData(int32_t n, int32_t* value, int32_t* count);
int32_t* GetConnMemoData(int32_t n);
int32_t GetConnMemoCount(int32_t n);
void* GetGrinMemoData(int32_t n, int32_t* length);
void* GetMslvMemoLevels(int32_t n);
int32_t* GetMslvMemoIndices(int32_t n);
int32_t GetMslvMemoCount(int32_t n);
int32_t GetMslvMemoIndexCount(int32_t n);
void* GetClooMemoData(int32_t n);
double* GetMspzMemoData(int32_t n);
int32_t GetMspzMemoCount(int32_t n);
int32_t* GetVxidMemoData(int32_t n);
int32_t GetVxidMemoCount(int32_t n);
void* GetBhidMemoData(int32_t n, int32_t* value);
int32_t GetBhidMemoCount(int32_t n);
void* GetRegtMemoData(int32_t n, int32_t* length);

// Element copies; false when n is not of the kind or i outside the array
// (GetMslvLevel clears the 32 bytes for n = 0).
bool GetMemoCoord(int32_t n, int32_t i, Coord* c);
bool GetMslvLevel(int32_t n, int32_t i, void* level);

// Writers from handles.
bool PutMemoPolygon(int32_t n, Handle* coords, Handle* pends, Handle* arcs, int32_t flags);
bool PutTextMemo(int32_t n, Handle* characters, Handle* lineEnds);
bool PutAddParMemo(int32_t n, Handle* params, bool dispose);
bool PutNetMemo(int32_t n, Handle* points, Handle* second, Handle* third, Handle* fourth);
bool PutPictMemo(int32_t n, Handle* picture, bool dispose);
bool PutBeziMemo(int32_t n, Handle* points, Handle* directions);
bool PutSyimMemo(int32_t n, Handle* h);
bool PutRmdtMemo(int32_t n, Handle* h);
bool PutRsidMemo(int32_t n, Handle* h);
bool PutConnMemo(int32_t n, Handle* h);
bool PutGrinMemo(int32_t n, Handle* h);
bool PutEdgeMemo(int32_t n, Handle* h);
bool PutMspzMemo(int32_t n, Handle* h);
bool PutVxidMemo(int32_t n, Handle* h);
bool PutRegtMemo(int32_t n, Handle* h);
bool PutLinkMemo(int32_t n, int32_t value, int32_t count, Handle* records);
bool PutMslvMemo(int32_t n, Handle* levels, Handle* indices);
bool PutMslvMemo24(int32_t n, Handle* levels, Handle* indices);
bool PutBhidMemoHandle(int32_t n, Handle* records, int32_t value);

// Writers from pointers and counts.
bool PutMemoPolygonData(int32_t n, const Coord* coords, const int32_t* pends, const PolyArc* arcs,
                        int32_t nCoords, int32_t nContours, int32_t nArcs, int32_t flags);
bool PutTextMemoData(int32_t n, const char* characters, const void* lineEnds, int32_t charCount,
                     int32_t lineEndBytes);
bool PutBeziMemoData(int32_t n, const void* points, const void* directions, int32_t pointBytes,
                     int32_t directionBytes);
bool PutRsidMemoData(int32_t n, const void* records, int32_t c);
bool PutConnMemoData(int32_t n, const int32_t* entries, int32_t c);
bool PutGrinMemoData(int32_t n, const void* data, int32_t length);
bool PutMslvMemoData(int32_t n, const void* levels, const int32_t* indices, int32_t levelCount,
                     int32_t indexCount);
bool PutClooMemo(int32_t n, const void* record);
bool PutMspzMemoData(int32_t n, const double* values, int32_t c);
bool PutVxidMemoData(int32_t n, const int32_t* ids, int32_t c);
bool PutBhidMemoData(int32_t n, const void* records, int32_t c, int32_t value);
bool PutRegtMemoData(int32_t n, const void* data, int32_t length);
bool SetBhidMemoValue(int32_t n, int32_t value);

// Replace operations: delete n, store anew under n; n is free when the
// store fails.
bool ReplaceMemoPolygon(int32_t n, const Coord* coords, const int32_t* pends, const PolyArc* arcs,
                        int32_t nCoords, int32_t nContours, int32_t nArcs);
bool ReplaceAddParMemo(int32_t n, Handle* params);
bool ReplacePictMemo(int32_t n, Handle* picture);
bool ReplaceRsidMemoData(int32_t n, const void* records, int32_t c);
bool ReplaceConnMemoData(int32_t n, const int32_t* entries, int32_t c);
bool ReplaceGrinMemoData(int32_t n, const void* data, int32_t length);
bool ReplaceMslvMemoData(int32_t n, const void* levels, const int32_t* indices, int32_t levelCount,
                         int32_t indexCount);
bool ReplaceVxidMemoData(int32_t n, const int32_t* ids, int32_t c);
bool ReplaceRegtMemoData(int32_t n, const void* data, int32_t length);
bool PutBhidMemo(int32_t n, const void* records, int32_t c, int32_t value);
bool UpdateClooMemo(int32_t n, const void* record);

void DisposePolygonHandles(Handle* coords, Handle* pends, Handle* arcs);
void DisposeTextHandles(Handle* characters, Handle* lineEnds);
void DisposeBeziHandles(Handle* points, Handle* directions);
void DisposeMslvHandles(Handle* levels, Handle* indices);
