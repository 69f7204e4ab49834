// The learning and copying that the four clone elements (CLNE, BCLN, PCLN, PBCN) share.
#pragma once

#include "simulation/Element.h"

namespace cloning
{
// True when ctype names an element that may be copied: one of 1..511 whose record is enabled.
bool IsCloneable(const Simulation* sim, int ctype);

// True for the variant of a LIFE clone that names one of the Game-of-Life rules.
bool IsLifeVariant(int tmp);

// Elements that a clone never learns: the plain clones refuse other clones and stick figures, the powered ones
// also the sparks and semiconductors that switch them.
bool RefusedByPlainClone(int t);
bool RefusedByPoweredClone(int t);

// Learns from the 3 × 3 square around (x, y), the clone's own pixel included, column by column; a photon hides the
// particle under it and the last acceptable particle wins. LAVA and LIFE pass their own ctype on into "tmp".
void LearnElement(Simulation* sim, Particle& self, int x, int y, bool (*refuses)(int t));

// One copy of the clone's element on a random neighbouring pixel, lightning only on one frame in 30; lava keeps the
// element it is made of when that element melts into lava.
void EmitCopy(Simulation* sim, const Particle& self, int x, int y);

// The frame of a plain clone (CLNE, BCLN): a LIFE clone makes one cell of its variant on a random neighbouring
// pixel, any other copies its element; a clone without an element, or with a LIFE variant that names no rule,
// learns instead.
void LearnOrCopy(Simulation* sim, Particle& self, int x, int y);

// True when a powered clone (PCLN, PBCN) has to learn: no copyable element, or a LIFE variant above the last rule.
bool PoweredCloneLearns(const Simulation* sim, const Particle& self);

// The copies a switched-on powered clone i makes: photons as a ring of eight flying outward, LIFE as a 3 × 3 block
// of its variant, anything else as one copy.
void PoweredCopy(Simulation* sim, int i, int x, int y);
}
