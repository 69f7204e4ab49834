// The move matrix can_move and the classification of a move into a pixel at move time.
#include <cstring>

#include "simulation/MovementSupport.h"
#include "simulation/Simulation.h"
#include "simulation/WallType.h"

using namespace movement;

namespace
{
// Elements that photons pass through, sharing the pixel.
constexpr int PHOTON_PASSABLE[] = {PT_WATR, PT_CLNE, PT_DSTW, PT_SLTW, PT_PHOT, PT_GLAS, PT_BGLA, PT_GLOW, PT_PCLN,
	PT_BCLN, PT_ISOZ, PT_ISZS, PT_INVIS, PT_FILT, PT_C5, PT_QRTZ, PT_PQRT, PT_H2, PT_PBCN};
// Elements that stop PROT and GRVT, which pass through everything else.
constexpr int STOPS_PROTONS[] = {PT_VOID, PT_DMND, PT_INSL, PT_PVOD, PT_PRTI, PT_PRTO, PT_VIBR, PT_BVBR};

// One matrix entry that the general rules of InitCanMove get wrong or leave too coarse.
struct SinglePair
{
	int moving;
	int inTheWay;
	uint8_t moveClass;
};

// Each pair overrides what the rules gave it: EMBR into EMBR is BLOCKED by the column rules and
// becomes SHARE only here.
constexpr SinglePair SINGLE_PAIRS[] = {
	{PT_DEST, PT_DMND, BLOCKED},
	{PT_DEST, PT_CLNE, BLOCKED},
	{PT_DEST, PT_PCLN, BLOCKED},
	{PT_DEST, PT_BCLN, BLOCKED},
	{PT_DEST, PT_PBCN, BLOCKED},
	{PT_NEUT, PT_INVIS, SHARE},
	{PT_ELEC, PT_LCRY, SHARE},
	{PT_ELEC, PT_EXOT, SHARE},
	{PT_ELEC, PT_GLOW, SHARE},
	{PT_PHOT, PT_LCRY, DECIDED_AT_MOVE_TIME},
	{PT_PHOT, PT_GPMP, DECIDED_AT_MOVE_TIME},
	{PT_PHOT, PT_BIZR, SHARE},
	{PT_PHOT, PT_BIZRG, SHARE},
	{PT_PHOT, PT_BIZRS, SHARE},
	{PT_ELEC, PT_BIZR, SHARE},
	{PT_ELEC, PT_BIZRG, SHARE},
	{PT_ELEC, PT_BIZRS, SHARE},
	{PT_BIZR, PT_FILT, SHARE},
	{PT_BIZRG, PT_FILT, SHARE},
	{PT_ANAR, PT_WHOL, SWAP},
	{PT_ANAR, PT_NWHL, SWAP},
	{PT_ELEC, PT_DEUT, SWAP},
	{PT_THDR, PT_THDR, SHARE},
	{PT_EMBR, PT_EMBR, SHARE},
	{PT_TRON, PT_SWCH, DECIDED_AT_MOVE_TIME},
};

template<size_t Size>
bool IsOneOf(int t, const int (&list)[Size])
{
	for (int entry : list)
	{
		if (entry == t)
		{
			return true;
		}
	}
	return false;
}

// A VOID-like occupant with ctype c lets element t in; bit 0 of tmp inverts the ctype filter.
int VoidClass(int t, const Particle& occupant)
{
	// Without a ctype there is no filter, so the inverting bit is not consulted.
	if (occupant.ctype == 0)
	{
		return SWAP;
	}
	bool isCtype = t == occupant.ctype;
	bool inverted = occupant.tmp & 1;
	// With the bit clear only the ctype element enters; with it set, that element is BLOCKED and
	// the others get SWAP.
	return isCtype != inverted ? SWAP : BLOCKED;
}

constexpr int DEFAULT_INVIS_PRESSURE = 4;

// EvalMoveInBounds where the occupant decides at move time or a wall has a say; moveClass is the matrix's.
// Out of line, so that the common case saves no registers.
[[gnu::noinline]] int MoveClassDecidedHere(const Simulation& sim, int t, int x, int y, uint32_t r, int moveClass)
{
	int occupantType = PmapType(r);
	if (moveClass == DECIDED_AT_MOVE_TIME)
	{
		const Particle& occupantParticle = sim.parts[PmapIndex(r)];
		switch (occupantType)
		{
		case PT_VOID:
			moveClass = VoidClass(t, occupantParticle);
			break;
		case PT_PVOD:
			moveClass = occupantParticle.life == 10 ? VoidClass(t, occupantParticle) : BLOCKED;
			break;
		case PT_INVIS:
		{
			// A tmp of 0 or less falls back to the default: pressures from -4 to 4 then block,
			// while 4.1 or -4.1 opens the pixel.
			float limit = float(occupantParticle.tmp > 0 ? occupantParticle.tmp : DEFAULT_INVIS_PRESSURE);
			float pressure = sim.pressureMap[y / CELL][x / CELL];
			moveClass = (pressure < -limit || pressure > limit) ? SHARE : BLOCKED;
			break;
		}
		case PT_LCRY:
			if (t == PT_PHOT)
			{
				moveClass = occupantParticle.life > 5 ? SHARE : BLOCKED;
			}
			break;
		case PT_GPMP:
			if (t == PT_PHOT)
			{
				moveClass = occupantParticle.life <= 9 ? SHARE : BLOCKED;
			}
			break;
		case PT_SWCH:
			if (t == PT_TRON)
			{
				// Returns at once, so a wall in this cell has no say, unlike in the other cases.
				return occupantParticle.life > 9 ? SHARE : BLOCKED;
			}
			break;
		default:
			moveClass = SWAP;
			break;
		}
	}

	int wall = sim.wallMap[y / CELL][x / CELL];
	if (wall)
	{
		// A blocking wall overrules the occupant, even where the class so far is SHARE or SWAP.
		if (sim.IsWallBlocking(x, y, t))
		{
			return BLOCKED;
		}
		bool solidInvolved =
			(sim.elements[t].Properties & TYPE_SOLID) || (sim.elements[occupantType].Properties & TYPE_SOLID);
		// An unpowered WL_EHOLE cell turns even BLOCKED into SHARE, so particles can pile up in
		// one pixel, unless the mover or the occupant is solid.
		if (wall == WL_EHOLE && !sim.electricityMap[y / CELL][x / CELL] && !solidInvolved)
		{
			return SHARE;
		}
	}
	return moveClass;
}
}

// Builds the matrix from general to particular: each step overwrites the entries of earlier ones,
// so reordering the steps changes the result.
void Simulation::InitCanMove()
{
	std::memset(can_move[0], BLOCKED, PT_NUM);
	// One fill covers the rows from 1 on, as they lie back to back. Column 0, the empty pixel,
	// keeps this SWAP until a later step sets it, since the pair loop starts at 1.
	std::memset(can_move[1], SWAP, size_t(PT_NUM - 1) * PT_NUM);
	std::memset(&can_move[PT_PHOT][1], SHARE, PT_NUM - 1);

	for (int t = 1; t < PT_NUM; t++)
	{
		int movingProperties = elements[t].Properties;
		for (int r = 1; r < PT_NUM; r++)
		{
			int properties = elements[r].Properties;
			uint8_t& moveClass = can_move[t][r];
			// A mover must be strictly heavier to displace: weight 31 into 30 keeps its class, 30
			// into 30 is BLOCKED. PT_GEL blocks whatever its weight.
			if (elements[t].Weight <= elements[r].Weight || r == PT_GEL)
			{
				moveClass = BLOCKED;
			}
			if (t == PT_NEUT)
			{
				// The tests are not exclusive and the last match wins, so an element with both
				// PROP_NEUTPASS and PROP_NEUTABSORB ends as SWAP.
				if (properties & PROP_NEUTPASS)
				{
					moveClass = SHARE;
				}
				if (properties & PROP_NEUTABSORB)
				{
					moveClass = SWAP;
				}
				if (properties & PROP_NEUTPENETRATE)
				{
					moveClass = SWAP;
				}
			}
			// The counterpart of the neutron's SWAP into such elements: they may not displace a
			// neutron in return.
			if (r == PT_NEUT && (movingProperties & PROP_NEUTPENETRATE))
			{
				moveClass = BLOCKED;
			}
			if ((movingProperties & TYPE_ENERGY) && (properties & TYPE_ENERGY))
			{
				moveClass = SHARE;
			}
		}
	}

	// Starts at 0 because the rows for figures and SPRK need their empty column set too. The
	// column rules after this still apply to them: SPRK into PT_BHOL ends as SWAP.
	for (int r = 0; r < PT_NUM; r++)
	{
		bool figureMayEnter = r == 0 || r == PT_PRTO || r == PT_SPAWN2 || r == PT_SPAWN ||
			(elements[r].Properties & (TYPE_LIQUID | TYPE_GAS));
		uint8_t figureClass = figureMayEnter ? SHARE : BLOCKED;
		can_move[PT_STKM][r] = figureClass;
		can_move[PT_STKM2][r] = figureClass;
		can_move[PT_FIGH][r] = figureClass;
		can_move[PT_SPRK][r] = BLOCKED;
	}

	for (int t = 1; t < PT_NUM; t++)
	{
		can_move[t][PT_BHOL] = SWAP;
		can_move[t][PT_NBHL] = SWAP;
		can_move[t][PT_STKM] = BLOCKED;
		can_move[t][PT_STKM2] = BLOCKED;
		can_move[t][PT_FIGH] = BLOCKED;
		can_move[t][PT_INVIS] = DECIDED_AT_MOVE_TIME;
		can_move[t][PT_CNCT] = BLOCKED;
		can_move[t][PT_PVOD] = DECIDED_AT_MOVE_TIME;
		can_move[t][PT_VOID] = DECIDED_AT_MOVE_TIME;
		can_move[t][PT_EMBR] = BLOCKED;
		// Starting at 1 leaves EMBR free to enter empty pixels.
		can_move[PT_EMBR][t] = BLOCKED;
		if (elements[t].Properties & TYPE_ENERGY)
		{
			can_move[t][PT_VIBR] = SWAP;
			can_move[t][PT_BVBR] = SWAP;
		}
		if (elements[t].Properties & TYPE_PART)
		{
			can_move[t][PT_SAWD] = BLOCKED;
		}
	}

	for (int r = 0; r < PT_NUM; r++)
	{
		if (IsOneOf(r, PHOTON_PASSABLE))
		{
			can_move[PT_PHOT][r] = SHARE;
		}
		// A listed element is not set to BLOCKED here; it keeps its earlier class, so PT_VOID
		// still decides at move time.
		if (!IsOneOf(r, STOPS_PROTONS))
		{
			can_move[PT_PROT][r] = SHARE;
			can_move[PT_GRVT][r] = SHARE;
		}
	}

	for (const SinglePair& pair : SINGLE_PAIRS)
	{
		can_move[pair.moving][pair.inTheWay] = pair.moveClass;
	}
}

// Outside the field the occupant output is left unwritten.
int Simulation::EvalMove(int t, int x, int y, unsigned* occupant) const
{
	if (!InBounds(x, y))
	{
		return BLOCKED;
	}
	return EvalMoveInBounds(t, x, y, occupant);
}

// The caller must ensure that (x, y) is in bounds, as the maps are indexed unchecked.
int Simulation::EvalMoveInBounds(int t, int x, int y, unsigned* occupant) const
{
	uint32_t r = pmap[y][x];
	if (r)
	{
		// The type stored in the map can lag behind a particle that has changed since, so it is
		// taken from the particle itself.
		r = PmapEntry(PmapIndex(r), parts[PmapIndex(r)].type);
	}
	if (occupant)
	{
		*occupant = r;
	}
	// Tested after the occupant is handed out, so a caller gets it even for an invalid t.
	if (t < 0 || t >= PT_NUM)
	{
		return BLOCKED;
	}
	int moveClass = can_move[t][PmapType(r)];
	// Most pixels have neither a wall nor an occupant that decides at move time: the matrix says it all. The pixel
	// lies on the field, so its cell is found by shifts.
	if (moveClass != DECIDED_AT_MOVE_TIME && wallMap[unsigned(y) / CELL][unsigned(x) / CELL] == WL_ERASE)
	{
		return moveClass;
	}
	return MoveClassDecidedHere(*this, t, x, y, r, moveClass);
}

// A negative t selects a different question, whether the pixel holds a glass-like element; outside
// the field that answers false, where a real element gets true.
bool Simulation::IsBlockingAt(int t, int x, int y) const
{
	if (t >= 0)
	{
		return !InBounds(x, y) || EvalMove(t, x, y) == BLOCKED;
	}
	// The mask clears bit 1 of the type, so a number differing from PT_GLAS only there matches
	// too; renumbering elements would change which one does.
	return InBounds(x, y) && (PmapType(pmap[y][x]) & 0x1FD) == PT_GLAS;
}
