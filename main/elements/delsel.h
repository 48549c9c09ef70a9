// The delete command: removes the selected elements and what cannot live
// without them (their openings and labels) as one undo step.
#pragma once

#include <cstdint>
#include <vector>

#include "elemkinds.h"

inline constexpr int32_t kDeleteCommand = 1024;

// One byte per element of each kind, indexed by type code and 1-based index.
class DeleteMarks {
public:
    void Mark(ElemTypeCode type, int32_t index);
    bool IsMarked(ElemTypeCode type, int32_t index) const;
    int32_t Count() const { return count_; }

private:
    std::vector<uint8_t> marks_[kLastElemType + 1];
    int32_t count_ = 0;
};

// What goes with the marked elements: dimension points to drop (and arc
// dimensions whose arc goes, in marks), radial, angle and level dimensions
// to delete (marks), linear dimensions to rebuild, walls losing an opening.
struct DimDependants {
    DeleteMarks marks;
    DeleteMarks rebuild;
    DeleteMarks walls;
};
void MarkDeleteDependants(const DeleteMarks& marks, bool draw, DimDependants* deps);
// Deletes the dependants (after DeleteMarkedElems); a linear dimension that
// lost points is deleted and, unless its own arc went, made again without
// them.
void DeleteDependentDims(const DimDependants& deps, bool draw);
// A copy of the linear dimension without the dropped points, stored and
// logged; 0 (nothing left behind) when too few points remain or memory
// runs out.
int32_t RebuildDimWithout(int32_t dim, const DeleteMarks& dropped);

// Marks the selected elements (through the neig type map) and the openings
// of marked walls.
void MarkSelectionForDelete(DeleteMarks* marks);
// Deletes the marked elements kind by kind; with draw each is erased first
// (walls, windows and doors are redrawn by their walls instead).
void DeleteMarkedElems(const DeleteMarks& marks, bool draw);
// Gives a camera set a new link memo holding count 32-byte link records
// and logs the exchange (408 old negated, 408 new); without memory the set
// keeps no link memo (false).
bool ReplaceCamSetLinkMemo(int32_t set, const void* records, int32_t count, int32_t value);
void MarkOpeningsOfMarkedWalls(DeleteMarks* marks);
// The command while the 3D window is in front: the plan elements selected
// there, as one step of their own.
void Delete3DSelection();
// In a section window: the plan elements its selected symbols stand for,
// deleted in the plan inside the caller's step.
void DeleteSectionSources();
// The command; nested leaves the undo step to the caller.
void DeleteSelection(bool nested);
