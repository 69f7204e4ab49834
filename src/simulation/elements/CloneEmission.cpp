// The learning and copying that the four clone elements share.
#include "simulation/elements/CloneEmission.h"

#include "common/RandomGenerator.h"
#include "simulation/Simulation.h"

namespace
{
// Lets a clone pick up an element from its surroundings and then produce copies of it. The clone
// particle's ctype and tmp are the whole memory between the two: LearnElement writes them and the
// copying functions read them. Plain clones get both steps from LearnOrCopy, while for powered
// ones the decision (PoweredCloneLearns) and the output (PoweredCopy) are separate calls, so the
// caller can put its switch between them.
constexpr int LAST_LIFE_VARIANT = 23;
constexpr int LIGHTNING_CHANCE_DENOMINATOR = 30;
constexpr float RING_PHOTON_SPEED = 3.0f;

// A photon made at a higher index than the clone's is still ahead of the running particle loop, which must not
// move it in the frame it was made.
void EmitRingPhoton(Simulation* sim, int i, int x, int y, int dx, int dy)
{
	int n = sim->CreatePart(-1, x + dx, y + dy, PT_PHOT, -1);
	if (n < 0)
	{
		return;
	}
	Particle& photon = sim->parts[n];
	// The offset doubles as the direction of flight, so diagonal photons are faster: about 4.24
	// against 3 for straight ones.
	photon.vx = RING_PHOTON_SPEED * float(dx);
	photon.vy = RING_PHOTON_SPEED * float(dy);
	if (n > i)
	{
		photon.flags |= FLAG_SKIPMOVE;
	}
}

// The lava's element is kept only for an element that really melts into lava; anything else stays plain lava.
bool MeltsIntoLava(const Simulation* sim, int t)
{
	// The range test must come first, because t is a learnt tmp and may lie outside the element
	// table.
	return t >= 1 && t < PT_NUM && sim->elements[t].HighTemperatureTransition == PT_LAVA;
}
}

bool cloning::IsCloneable(const Simulation* sim, int ctype)
{
	return ctype >= 1 && ctype < PT_NUM && sim->elements[ctype].Enabled;
}

bool cloning::IsLifeVariant(int tmp)
{
	return tmp >= 0 && tmp <= LAST_LIFE_VARIANT;
}

bool cloning::RefusedByPlainClone(int t)
{
	switch (t)
	{
	case PT_CLNE:
	case PT_PCLN:
	case PT_BCLN:
	case PT_PBCN:
	case PT_STKM:
	case PT_STKM2:
		return true;
	default:
		return false;
	}
}

bool cloning::RefusedByPoweredClone(int t)
{
	// Builds on the plain list, so an element added there is refused by powered clones too.
	return RefusedByPlainClone(t) || t == PT_SPRK || t == PT_PSCN || t == PT_NSCN;
}

void cloning::LearnElement(Simulation* sim, Particle& self, int x, int y, bool (*refuses)(int t))
{
	for (int rx = -1; rx <= 1; rx++)
	{
		for (int ry = -1; ry <= 1; ry++)
		{
			uint32_t entry = sim->photons[y + ry][x + rx];
			if (!entry)
			{
				entry = sim->pmap[y + ry][x + rx];
			}
			int t = PmapType(entry);
			if (!entry || refuses(t))
			{
				continue;
			}
			self.ctype = t;
			// For other elements tmp keeps its old value, which the copying code then does not
			// read.
			if (t == PT_LAVA || t == PT_LIFE)
			{
				self.tmp = sim->parts[PmapIndex(entry)].ctype;
			}
		}
	}
}

void cloning::EmitCopy(Simulation* sim, const Particle& self, int x, int y)
{
	RandomGenerator& random = RandomGenerator::Instance();
	int t = self.ctype;
	// The element is tested first, so other elements use up no random number here.
	if (t == PT_LIGH && !random.Chance(1, LIGHTNING_CHANCE_DENOMINATOR))
	{
		return;
	}
	// The order of the two draws is part of the behaviour: swapping them gives other positions for
	// the same random sequence.
	int dy = random.Between(-1, 1);
	int dx = random.Between(-1, 1);
	int n = sim->CreatePart(-1, x + dx, y + dy, t & PMAPMASK, -1);
	// A failed creation gives a negative n, which must be ruled out before it is used as an index.
	if (n >= 0 && t == PT_LAVA && MeltsIntoLava(sim, self.tmp))
	{
		sim->parts[n].ctype = self.tmp;
	}
}

void cloning::LearnOrCopy(Simulation* sim, Particle& self, int x, int y)
{
	if (!IsCloneable(sim, self.ctype) || (self.ctype == PT_LIFE && !IsLifeVariant(self.tmp)))
	{
		LearnElement(sim, self, x, y, &RefusedByPlainClone);
		return;
	}
	if (self.ctype != PT_LIFE)
	{
		EmitCopy(sim, self, x, y);
		return;
	}
	// LIFE does not go through EmitCopy, which passes -1 as creation value; here the variant has
	// to be passed.
	RandomGenerator& random = RandomGenerator::Instance();
	int dy = random.Between(-1, 1);
	int dx = random.Between(-1, 1);
	sim->CreatePart(-1, x + dx, y + dy, PT_LIFE, self.tmp);
}

bool cloning::PoweredCloneLearns(const Simulation* sim, const Particle& self)
{
	// Unlike IsLifeVariant, this has no lower bound: a LIFE clone with a negative tmp counts as
	// ready to copy.
	return !IsCloneable(sim, self.ctype) || (self.ctype == PT_LIFE && self.tmp > LAST_LIFE_VARIANT);
}

void cloning::PoweredCopy(Simulation* sim, int i, int x, int y)
{
	const Particle& self = sim->parts[i];
	if (self.ctype == PT_PHOT)
	{
		for (int dx = -1; dx <= 1; dx++)
		{
			EmitRingPhoton(sim, i, x, y, dx, -1);
			// The centre is left out, since a photon there would get zero velocity. That leaves 3
			// + 2 + 3 = 8 photons.
			if (dx)
			{
				EmitRingPhoton(sim, i, x, y, dx, 0);
			}
			EmitRingPhoton(sim, i, x, y, dx, 1);
		}
		return;
	}
	if (self.ctype == PT_LIFE)
	{
		for (int dx = -1; dx <= 1; dx++)
		{
			for (int dy = -1; dy <= 1; dy++)
			{
				sim->CreatePart(-1, x + dx, y + dy, PT_LIFE, self.tmp);
			}
		}
		return;
	}
	EmitCopy(sim, self, x, y);
}
