// Absolute levels of walls, beams and slabs (above the project zero).
#pragma once

struct Wall2Rec;
struct BeamRec;
struct CeilRec;

// Story level + base offset.
double GetWallBottomLevel(const Wall2Rec* wall);
// Story level + level offset: the top of the beam.
double GetBeamLevel(const BeamRec* beam);
// Story level + level: the top of the slab.
double GetCeilLevel(const CeilRec* slab);
