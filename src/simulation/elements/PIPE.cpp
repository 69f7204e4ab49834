// PIPE: the pipe that walls itself in, spreads a three-colour pattern from where its wall is opened and then
// hands one particle per pixel along that pattern, towards the opening.
#include "simulation/elements/PIPE.h"

#include <algorithm>
#include <array>
#include <bit>

#include "common/RandomGenerator.h"
#include "common/Truncation.h"
#include "simulation/MenuSection.h"
#include "simulation/NeighbourRows.h"
#include "simulation/Simulation.h"
#include "simulation/WallType.h"
#include "simulation/elements/SOAP.h"

void Element::Element_PIPE()
{
	Identifier = "DEFAULT_PT_PIPE";
	Name = "PIPE";
	Colour = 0x444444;
	MenuVisible = 1;
	MenuSection = SC_FORCE;
	Enabled = 1;
	Properties = TYPE_SOLID | PROP_LIFE_DEC;
	Description = "PIPE, moves particles around. Once the BRCK generates, erase some for the exit. Then the PIPE "
				  "generates and is usable.";
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 0.95f;
	Loss = 0.0f;
	Collision = 0.0f;
	Gravity = 0.0f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 0;
	Weight = 100;
	HeatConduct = 0;
	DefaultProperties.temp = 273.15f;
	DefaultProperties.life = 60;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = 10.0f;
	HighPressureTransition = PT_BRMT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_PIPE::update;
	Graphics = &Element_PIPE::graphics;
}

bool (*Element_PIPE::cachedLookOf)(Renderer* renderer, int t, int* look) = nullptr;

namespace
{
using pipes::COLOUR_BITS;
using pipes::LOAD_MASK;
using pipes::PAUSED;
using pipes::PENDING_PAUSE;
using pipes::PENDING_RESUME;
using pipes::PENDING_REVERSE;
using pipes::PENDING_TRIGGERS;
using pipes::SCAN_LIFE;
using pipes::SKIP_MARK;

constexpr uint32_t ONE_PIXEL = 0x100;
constexpr uint32_t OUTPUT_DIRECTION = 0x200;
constexpr int OUTPUT_SHIFT = 10;
constexpr uint32_t BACK_DIRECTION = 0x2000;
constexpr int BACK_SHIFT = 14;
constexpr uint32_t DIRECTION_GROUPS = 0x1FE00;
constexpr int DIRECTION_GROUP_SHIFT = 4;
constexpr uint32_t OUTPUT_GROUP = 0x1E00;
constexpr uint32_t BACK_GROUP = 0x1E000;
constexpr uint32_t INITIALISING = 0x20000;
constexpr int COLOUR_SHIFT = 18;
constexpr uint32_t REVERSED = 0x1000000;
constexpr uint32_t REVERSE_COLOUR = 0x80000;
constexpr int SKIP_SHIFT = 16;
constexpr int MOVABLE = TYPE_PART | TYPE_LIQUID | TYPE_GAS | TYPE_ENERGY;

constexpr int WALL_LIFE = 10;
constexpr int OPENING_LIFE = 50;
constexpr int ONE_PIXEL_LIFE = 5;
constexpr int PATTERN_LIFE = 2;
constexpr int ACTIVE_LIFE = 6;
constexpr int WALL_RADIUS = 2;
constexpr int GLOWING_BRICK = 1;
constexpr int PHOT_FULL_SET = 0x3FFFFFFF;
constexpr int PHOT_ROUNDED_SET = 0x40000000;
constexpr int COLOUR_SHADE = 50;

constexpr int PIPE_DX[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
constexpr int PIPE_DY[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
// Where each of those neighbours lies in the position map from the pixel's own entry.
constexpr std::array<int, 8> PIPE_ENTRY_OFFSETS = [] {
	std::array<int, 8> offsets{};
	for (int k = 0; k < 8; k++)
	{
		offsets[k] = PIPE_DY[k] * XRES + PIPE_DX[k];
	}
	return offsets;
}();
// previous(c) and next(c) of the colour cycle 1 -> 2 -> 3 -> 1; an uncoloured sender has no previous colour.
constexpr int PREVIOUS_COLOUR[4] = {-1, 3, 1, 2};
constexpr int NEXT_COLOUR[4] = {-1, 2, 3, 1};

int ColourOf(const Particle& pipe)
{
	return int((uint32_t(pipe.tmp) & COLOUR_BITS) >> COLOUR_SHIFT);
}

// Indexed by the element of a map entry, one load where two comparisons would take five instructions.
constexpr std::array<bool, PT_NUM> PIPE_ELEMENTS = [] {
	std::array<bool, PT_NUM> pipe{};
	pipe[PT_PIPE] = true;
	pipe[PT_PPIP] = true;
	return pipe;
}();

// t is an element number of a map entry, below PT_NUM.
bool IsPipe(int t)
{
	return PIPE_ELEMENTS[t];
}

bool IsMovable(const Simulation& sim, int t)
{
	return sim.elements[t].Properties & MOVABLE;
}

int Rounded(float position)
{
	return int(position + 0.5f);
}

void SetBits(Particle& pipe, uint32_t bits)
{
	pipe.tmp = int32_t(uint32_t(pipe.tmp) | bits);
}

void ClearBits(Particle& pipe, uint32_t bits)
{
	pipe.tmp = int32_t(uint32_t(pipe.tmp) & ~bits);
}

bool HasBits(const Particle& pipe, uint32_t bits)
{
	return uint32_t(pipe.tmp) & bits;
}

// Whether the particle of a map entry receives from sender: a pipe particle that carries nothing and is not of
// the colour before the sender's. The tests fall on random fields, so they are made together, without a branch
// each; the record is read whatever the entry holds, as an empty pixel's entry names record 0, which always exists.
// previousColour is PREVIOUS_COLOUR of the sender's colour.
bool ReceivesAfter(const Simulation& sim, int previousColour, uint32_t entry)
{
	const Particle& receiver = sim.parts[PmapIndex(entry)];
	bool pipe = IsPipe(PmapType(entry));
	bool empty = !(receiver.ctype & LOAD_MASK);
	bool allowed = ColourOf(receiver) != previousColour;
	return pipe & empty & allowed;
}

bool Receives(const Simulation& sim, const Particle& sender, uint32_t entry)
{
	return ReceivesAfter(sim, PREVIOUS_COLOUR[ColourOf(sender)], entry);
}

// The particle index of a receiver for sender, else -1.
int ReceiverAt(const Simulation& sim, const Particle& sender, int x, int y)
{
	uint32_t entry = sim.pmap[y][x];
	return Receives(sim, sender, entry) ? PmapIndex(entry) : -1;
}

int PortalAt(const Simulation& sim, int x, int y)
{
	uint32_t entry = sim.pmap[y][x];
	return PmapType(entry) == PT_PRTI ? PmapIndex(entry) : -1;
}

// What a pass hands on, read from the sender once for a run of tries that make no element code run: a pass
// writes only its receiver, and where that is the sender itself it writes back what the sender holds, so that of
// the sender only the load's element changes, which the run keeps here as it stores it.
struct HandedLoad
{
	int32_t ctype;
	float temp;
	int32_t tmp2;
	float pavg0;
	float pavg1;
};

HandedLoad HandedLoadOf(const Particle& sender)
{
	return {sender.ctype, sender.temp, sender.tmp2, sender.pavg0, sender.pavg1};
}

// PassWhere from the sender's fields at hand, which are not read again after each write. The record written is
// picked by a mask, not by a table in memory, nor by a select, which the compiler may turn into a branch.
[[gnu::always_inline]] inline void PassHandedWhere(Particle& sender, HandedLoad& load, Particle& receiver,
	bool afterOrigin, bool passes, Particle& discard)
{
	uintptr_t mask = uintptr_t(0) - uintptr_t(passes);
	auto* target = reinterpret_cast<Particle*>((uintptr_t(&receiver) & mask) | (uintptr_t(&discard) & ~mask));
	target->ctype = load.ctype;
	// All ones keeps the load, 0 empties the sender.
	load.ctype &= int32_t(uint32_t(passes) - 1u);
	sender.ctype = load.ctype;
	target->temp = load.temp;
	target->tmp2 = load.tmp2;
	target->pavg0 = load.pavg0;
	target->pavg1 = load.pavg1;
	target->flags |= uint32_t(afterOrigin) << SKIP_SHIFT;
}

// Passes s's load to r when passes, else to discard, without a branch: the sender then keeps its load and r is
// left alone. Even r == s ends as a plain pass would leave it.
[[gnu::always_inline]] inline void PassWhere(Simulation& sim, int s, int r, int origin, bool passes,
	Particle& discard)
{
	HandedLoad load = HandedLoadOf(sim.parts[s]);
	PassHandedWhere(sim.parts[s], load, sim.parts[r], r > origin, passes, discard);
}

void Pass(Simulation& sim, int s, int r, int origin)
{
	Particle discard;  // never written: the pass goes to r
	PassWhere(sim, s, r, origin, true, discard);
}

void Emit(Simulation& sim, int s, int x, int y)
{
	Particle& sender = sim.parts[s];
	int n = sim.CreatePart(-1, x, y, sender.ctype & LOAD_MASK);
	if (n != -1)
	{
		Element_PIPE::unpackStored(&sim, sender, sim.parts[n], false);
	}
}

// False when every slot of the portal's channel in direction d is taken.
bool PortalStore(Simulation& sim, int s, int portal, int d)
{
	int channel = std::clamp(sim.parts[portal].tmp, 0, CHANNELS - 1);
	for (Particle& slot : sim.portalParticles[channel][d])
	{
		if (!slot.type)
		{
			Element_PIPE::unpackStored(&sim, sim.parts[s], slot, false);
			return true;
		}
	}
	return false;
}

// Hands s's load to the pixel at (x, y): another pipe, a portal or empty space. The receiver's index when it
// was passed to a pipe, else -1.
int SendTo(Simulation& sim, int s, int x, int y, int origin, int direction)
{
	int r = ReceiverAt(sim, sim.parts[s], x, y);
	if (r >= 0)
	{
		Pass(sim, s, r, origin);
		return r;
	}
	int portal = PortalAt(sim, x, y);
	if (portal >= 0)
	{
		PortalStore(sim, s, portal, direction);
	}
	else if (!sim.pmap[y][x])
	{
		Emit(sim, s, x, y);
	}
	return -1;
}

void OutputTarget(const Particle& pipe, int& x, int& y)
{
	int k = 7 - int((uint32_t(pipe.tmp) >> OUTPUT_SHIFT) & 7);
	x = Rounded(pipe.x) + PIPE_DX[k];
	y = Rounded(pipe.y) + PIPE_DY[k];
}

uint32_t TryEntry(const uint32_t* centre, uint32_t v, int t)
{
	return centre[PIPE_ENTRY_OFFSETS[(v >> (3 * t)) & 7]];
}

// One try of sender s whose pass carries the load no further, where counts; else it stands in, changing nothing.
// A portal store empties the sender as a pass does.
[[gnu::always_inline]] inline void PassingTry(Simulation& sim, int s, HandedLoad& load, int previousColour,
	uint32_t entry, int origin, bool counts, int& count, Particle& discard)
{
	int r = PmapIndex(entry);
	bool receives = ReceivesAfter(sim, previousColour, entry) & counts;
	PassHandedWhere(sim.parts[s], load, sim.parts[r], r > origin, receives, discard);
	count += receives;
	if (counts & (PmapType(entry) == PT_PRTI) && PortalStore(sim, s, r, count))
	{
		load.ctype = sim.parts[s].ctype;
		count++;
	}
}

// The tries of a sender that makes no chain's first move: none of its passes sends the load further.
void PassingTries(Simulation& sim, int s, int count, int origin, const uint32_t* centre, uint32_t v)
{
	int previousColour = PREVIOUS_COLOUR[ColourOf(sim.parts[s])];
	HandedLoad load = HandedLoadOf(sim.parts[s]);
	// Written and never read, but for the skip mark, which a pass ors in.
	Particle discard;
	discard.flags = 0;
#pragma GCC unroll 3
	for (int t = 0; t < 3; t++)
	{
		PassingTry(sim, s, load, previousColour, TryEntry(centre, v, t), origin, true, count, discard);
	}
}

// The map entry of the pixel that pipe particle s's record rounds to.
const uint32_t* CentreOf(const Simulation& sim, int s)
{
	return MapEntry(sim.pmap.get(), Rounded(sim.parts[s].x), Rounded(sim.parts[s].y));
}

// The transfer of the load just passed to r, the chain's second move: r carries the load, so the transfer's own
// test passes, and without a fixed direction r makes the tries, which carry it no further.
void SecondMove(Simulation& sim, int r, int origin)
{
	if (HasBits(sim.parts[r], OUTPUT_DIRECTION))
	{
		Element_PIPE::transferToNeighbour(&sim, r, 1, origin);
		return;
	}
	PassingTries(sim, r, 1, origin, CentreOf(sim, r), RandomGenerator::Instance()());
}

// The random tries of a sender that has made no move yet, from its draw v, where none of the three meets a portal;
// false, having changed nothing, where one does. Until a try finds a receiver the tries change nothing, so which
// one is first is found from all three at once: one branch on whether any receives instead of one on each try's
// random outcome. The tries after the pass read the map and records again, as the transfer may have changed them.
bool FirstMoveTries(Simulation& sim, int s, const uint32_t* centre, uint32_t v, int origin)
{
	int previousColour = PREVIOUS_COLOUR[ColourOf(sim.parts[s])];
	uint32_t receiving = 0;
	bool portal = false;
	for (int t = 0; t < 3; t++)
	{
		uint32_t entry = TryEntry(centre, v, t);
		receiving |= uint32_t(ReceivesAfter(sim, previousColour, entry)) << t;
		portal |= PmapType(entry) == PT_PRTI;
	}
	if (portal)
	{
		return false;
	}
	if (!receiving)
	{
		return true;
	}
	int first = std::countr_zero(receiving);
	int r = PmapIndex(TryEntry(centre, v, first));
	Pass(sim, s, r, origin);
	// The transfer may create the load's particle, whose callbacks may change any record.
	SecondMove(sim, r, origin);
	previousColour = PREVIOUS_COLOUR[ColourOf(sim.parts[s])];
	HandedLoad load = HandedLoadOf(sim.parts[s]);
	// Written and never read, but for the skip mark, which a pass ors in.
	Particle discard;
	discard.flags = 0;
	int count = 1;
	// The first try never follows the pass; a try up to the first stands in with the discarded pass.
#pragma GCC unroll 2
	for (int t = 1; t < 3; t++)
	{
		PassingTry(sim, s, load, previousColour, TryEntry(centre, v, t), origin, t > first, count, discard);
	}
	return true;
}

// The tries of sender s, whose pixel's map entry is centre.
void RandomTries(Simulation& sim, int s, int count, int origin, const uint32_t* centre)
{
	uint32_t v = RandomGenerator::Instance()();
	if (count > 0)
	{
		PassingTries(sim, s, count, origin, centre, v);
		return;
	}
	if (FirstMoveTries(sim, s, centre, v, origin))
	{
		return;
	}
	// Written and never read, but for the skip mark, which a pass ors in.
	Particle discard;
	discard.flags = 0;
	// A pass changes no colour, so the sender's is read again only after element code may have run.
	int previousColour = PREVIOUS_COLOUR[ColourOf(sim.parts[s])];
	// Unrolled, the loop's own end is no branch to guess either.
#pragma GCC unroll 3
	for (int t = 0; t < 3; t++)
	{
		int k = (v >> (3 * t)) & 7;
		uint32_t entry = centre[PIPE_ENTRY_OFFSETS[k]];
		int r = PmapIndex(entry);
		bool receives = ReceivesAfter(sim, previousColour, entry);
		// Only a pass that makes the chain's first move sends the load on: from the second move on the transfer
		// returns at once. So every other pass, whose outcome is random, is made without a branch.
		if (receives & (count <= 0))
		{
			Pass(sim, s, r, origin);
			count++;
			// The transfer may create the load's particle, whose callbacks may change any record.
			Element_PIPE::transferToNeighbour(&sim, r, count, origin);
			previousColour = PREVIOUS_COLOUR[ColourOf(sim.parts[s])];
			continue;
		}
		PassWhere(sim, s, r, origin, receives, discard);
		count += receives;
		if (PmapType(entry) == PT_PRTI && PortalStore(sim, s, r, count))
		{
			count++;
		}
	}
}

// The move of a load along a fixed direction, which only pipes one pixel wide take: out of line, so that the
// common move saves no registers for it.
[[gnu::noinline]] void MoveAlongOutput(Simulation& sim, int i)
{
	int x;
	int y;
	OutputTarget(sim.parts[i], x, y);
	int t = SendTo(sim, i, x, y, i, 0);
	if (t < 0)
	{
		return;
	}
	if (!HasBits(sim.parts[t], OUTPUT_DIRECTION))
	{
		RandomTries(sim, t, 1, i, CentreOf(sim, t));
		return;
	}
	OutputTarget(sim.parts[t], x, y);
	SendTo(sim, t, x, y, i, 1);
}

// Moves pipe particle i's load, where centre is the map entry of i's pixel.
[[gnu::always_inline]] inline void Move(Simulation& sim, int i, const uint32_t* centre)
{
	if (HasBits(sim.parts[i], OUTPUT_DIRECTION))
	{
		MoveAlongOutput(sim, i);
		return;
	}
	RandomTries(sim, i, 0, i, centre);
}

void RefreshWall(Simulation& sim, const Particle& pipe, int x, int y)
{
	int glow = HasBits(pipe, PAUSED) ? 0 : GLOWING_BRICK;
	for (int dx = -WALL_RADIUS; dx <= WALL_RADIUS; dx++)
	{
		for (int dy = -WALL_RADIUS; dy <= WALL_RADIUS; dy++)
		{
			uint32_t entry = sim.pmap[y + dy][x + dx];
			if ((dx || dy) && PmapType(entry) == PT_BRCK)
			{
				sim.parts[PmapIndex(entry)].tmp = glow;
			}
		}
	}
}

void ApplyTriggers(Simulation& sim, Particle& pipe, int x, int y)
{
	bool wasPaused = HasBits(pipe, PAUSED);
	bool refresh = false;
	if (HasBits(pipe, PENDING_RESUME))
	{
		ClearBits(pipe, PAUSED);
		refresh = wasPaused;
	}
	else if (HasBits(pipe, PENDING_PAUSE))
	{
		SetBits(pipe, PAUSED);
		refresh = !wasPaused;
	}
	if (refresh)
	{
		RefreshWall(sim, pipe, x, y);
	}
	if (HasBits(pipe, PENDING_REVERSE))
	{
		uint32_t state = uint32_t(pipe.tmp) ^ REVERSED;
		if (ColourOf(pipe) != 2)
		{
			state ^= REVERSE_COLOUR;
		}
		if (state & ONE_PIXEL)
		{
			uint32_t output = state & OUTPUT_GROUP;
			uint32_t back = state & BACK_GROUP;
			state = (state & ~DIRECTION_GROUPS) | (output << DIRECTION_GROUP_SHIFT) | (back >> DIRECTION_GROUP_SHIFT);
		}
		pipe.tmp = int32_t(state);
	}
	ClearBits(pipe, PENDING_TRIGGERS);
}

bool IsOpening(const Simulation& sim, int x, int y)
{
	int wall = sim.wallMap[y / CELL][x / CELL];
	if (wall == WL_CNDTW || wall == WL_WALL || wall == WL_AIR)
	{
		return false;
	}
	return wall != WL_EWALL || sim.electricityMap[y / CELL][x / CELL];
}

bool HasPipeNeighbour(const Simulation& sim, int x, int y)
{
	for (int k = 0; k < 8; k++)
	{
		if (IsPipe(PmapType(sim.pmap[y + PIPE_DY[k]][x + PIPE_DX[k]])))
		{
			return true;
		}
	}
	return false;
}

void BuildWall(Simulation& sim, const Particle& pipe, int x, int y)
{
	for (int dx = -WALL_RADIUS; dx <= WALL_RADIUS; dx++)
	{
		for (int dy = -WALL_RADIUS; dy <= WALL_RADIUS; dy++)
		{
			if ((!dx && !dy) || sim.pmap[y + dy][x + dx])
			{
				continue;
			}
			int n = sim.CreatePart(-1, x + dx, y + dy, PT_BRCK);
			if (n >= 0 && pipe.type == PT_PPIP)
			{
				sim.parts[n].tmp = GLOWING_BRICK;
			}
		}
	}
}

void Generate(Simulation& sim, Particle& pipe, int x, int y)
{
	if (!HasBits(pipe, INITIALISING | COLOUR_BITS) && pipe.life <= WALL_LIFE)
	{
		BuildWall(sim, pipe, x, y);
		if (pipe.life <= 1)
		{
			SetBits(pipe, INITIALISING);
		}
		return;
	}
	if (!HasBits(pipe, INITIALISING))
	{
		return;
	}
	if (pipe.life == 0)
	{
		for (int k = 0; k < 8; k++)
		{
			int nx = x + PIPE_DX[k];
			int ny = y + PIPE_DY[k];
			if (!sim.pmap[ny][nx] && IsOpening(sim, nx, ny))
			{
				pipe.life = OPENING_LIFE;
			}
		}
	}
	if (pipe.life == ONE_PIXEL_LIFE && !HasPipeNeighbour(sim, x, y))
	{
		SetBits(pipe, ONE_PIXEL);
	}
	if (pipe.life == PATTERN_LIFE)
	{
		pipe.life = ACTIVE_LIFE;
		ClearBits(pipe, INITIALISING);
		SetBits(pipe, 1u << COLOUR_SHIFT);
	}
}

void GenerationScan(Simulation& sim, Particle& pipe, int x, int y)
{
	int colour = ColourOf(pipe);
	int counted = 0;
	int lastCounted = -1;
	for (int k = 0; k < 8; k++)
	{
		uint32_t entry = sim.pmap[y + PIPE_DY[k]][x + PIPE_DX[k]];
		if (!IsPipe(PmapType(entry)))
		{
			continue;
		}
		Particle& neighbour = sim.parts[PmapIndex(entry)];
		if (HasBits(neighbour, INITIALISING))
		{
			neighbour.life = ACTIVE_LIFE;
			ClearBits(neighbour, INITIALISING);
			SetBits(neighbour, uint32_t(PREVIOUS_COLOUR[colour]) << COLOUR_SHIFT);
			if (HasBits(pipe, ONE_PIXEL))
			{
				SetBits(neighbour, OUTPUT_DIRECTION | (uint32_t(k) << OUTPUT_SHIFT));
				SetBits(pipe, BACK_DIRECTION | (uint32_t(7 - k) << BACK_SHIFT));
			}
		}
		else if (ColourOf(neighbour) == NEXT_COLOUR[colour])
		{
			continue;
		}
		counted++;
		lastCounted = PmapIndex(entry);
	}
	if (counted == 1)
	{
		SetBits(sim.parts[lastCounted], ONE_PIXEL);
	}
}

void Take(Simulation& sim, Particle& pipe, int q)
{
	const Particle& taken = sim.parts[q];
	pipe.temp = taken.temp;
	pipe.ctype = taken.type;
	pipe.tmp2 = taken.life;
	pipe.pavg0 = float(taken.tmp);
	pipe.pavg1 = float(taken.ctype);
	sim.KillPart(q);
}

void TakeFromStorage(const Simulation& sim, Particle& pipe, Particle& storage)
{
	int t = storage.tmp;
	if (t < 1 || t >= PT_NUM || !sim.elements[t].Enabled || !IsMovable(sim, t))
	{
		return;
	}
	pipe.ctype = t;
	storage.tmp = 0;
	pipe.temp = storage.temp;
	pipe.pavg0 = storage.pavg0;
	pipe.tmp2 = storage.tmp2;
	pipe.pavg1 = storage.pavg1;
}

// Always inline: left to itself the compiler takes it out of line, a call for every pipe beside another element.
[[gnu::always_inline]] inline void Exchange(Simulation& sim, int i, int x, int y, int emptyNeighbours,
	int otherNeighbours)
{
	if (!otherNeighbours)
	{
		return;
	}
	int k = RandomGenerator::Instance()() & 7;
	int px = x + PIPE_DX[k];
	int py = y + PIPE_DY[k];
	uint32_t r = sim.pmap[py][px];
	if (!r)
	{
		r = sim.photons[py][px];
	}
	Particle& pipe = sim.parts[i];
	bool loaded = pipe.ctype & LOAD_MASK;
	if (emptyNeighbours > 0 && !r)
	{
		if (loaded)
		{
			Emit(sim, i, px, py);
		}
		return;
	}
	if (loaded || !r)
	{
		return;
	}
	int t = PmapType(r);
	if (IsMovable(sim, t))
	{
		if (t == PT_SOAP)
		{
			Element_SOAP::detachLinks(&sim, PmapIndex(r));
		}
		Take(sim, pipe, PmapIndex(r));
	}
	else if (t == PT_STOR)
	{
		TakeFromStorage(sim, pipe, sim.parts[PmapIndex(r)]);
	}
}

// moveAndExchange for a caller whose pixel may not be the one the record rounds to: the tries look around the
// record's.
[[gnu::noinline]] void MoveAndExchangeAroundRecord(Simulation& sim, int i, int x, int y, int s, int nt, bool moves)
{
	if (moves)
	{
		Move(sim, i, CentreOf(sim, i));
	}
	Exchange(sim, i, x, y, s, nt);
}

// The update after the check of the load's element, for a pipe with triggers pending, one not yet running or
// paused, and one at the life of its generation scan.
[[gnu::noinline]] void UpdateInFull(Simulation& sim, Particle& pipe, int i, int x, int y, int s, int nt)
{
	if (HasBits(pipe, PENDING_TRIGGERS))
	{
		ApplyTriggers(sim, pipe, x, y);
	}
	if (!ColourOf(pipe) || HasBits(pipe, PAUSED))
	{
		Generate(sim, pipe, x, y);
		return;
	}
	pipes::PrefetchAhead(sim.parts.get(), sim.pmap.get(), x, y);
	if (pipe.life == SCAN_LIFE)
	{
		GenerationScan(sim, pipe, x, y);
		return;
	}
	MoveAndExchangeAroundRecord(sim, i, x, y, s, nt, pipes::TakeMoveTurn(pipe));
}
}

int Element_PIPE::update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap)
{
	Particle& pipe = parts[i];
	// Found without a branch on whether the pipe is loaded, which follows no pattern.
	bool lost = (pipe.ctype != 0) & !sim->elements[pipe.ctype & LOAD_MASK].Enabled;
	if (lost)
	{
		pipe.ctype = 0;
	}
	if (pipes::NeedsFullUpdate(pipe))
	{
		UpdateInFull(*sim, pipe, i, x, y, s, nt);
		return 0;
	}
	pipes::PrefetchAhead(parts, pmap, x, y);
	bool moves = pipes::TakeMoveTurn(pipe);
	// Exchange does nothing without a neighbour of another element.
	if (moves || nt)
	{
		MoveAndExchangeAroundRecord(*sim, i, x, y, s, nt, moves);
	}
	return 0;
}

// Out of line, like UpdateInFull: the common update, a pipe with nothing to move and only pipes around, then calls
// no function and saves no registers.
[[gnu::noinline]] void Element_PIPE::moveAndExchange(Simulation* sim, int i, int x, int y, int s, int nt, bool moves)
{
	if (moves)
	{
		Move(*sim, i, MapEntry(sim->pmap.get(), x, y));
	}
	Exchange(*sim, i, x, y, s, nt);
}

[[gnu::noinline]] void Element_PIPE::moveLoad(Simulation* sim, int i, int x, int y)
{
	Move(*sim, i, MapEntry(sim->pmap.get(), x, y));
}

void Element_PIPE::transferToNeighbour(Simulation* sim, int a, int count, int origin)
{
	while (sim->parts[a].ctype & LOAD_MASK && count <= 1)
	{
		if (!HasBits(sim->parts[a], OUTPUT_DIRECTION))
		{
			RandomTries(*sim, a, count, origin, CentreOf(*sim, a));
			return;
		}
		int x;
		int y;
		OutputTarget(sim->parts[a], x, y);
		int t = ReceiverAt(*sim, sim->parts[a], x, y);
		if (t < 0)
		{
			SendTo(*sim, a, x, y, origin, count);
			return;
		}
		Pass(*sim, a, t, origin);
		count++;
		a = t;
	}
}

Particle& Element_PIPE::unpackStored(Simulation* sim, Particle& carrier, Particle& destination, bool fromStor)
{
	int& element = fromStor ? carrier.tmp : carrier.ctype;
	int t = element & LOAD_MASK;
	destination.type = t;
	element = 0;
	destination.temp = carrier.temp;
	destination.life = carrier.tmp2;
	destination.tmp = TruncateToInt(carrier.pavg0);
	destination.ctype = TruncateToInt(carrier.pavg1);
	if (!(sim->elements[t].Properties & TYPE_ENERGY))
	{
		destination.vx = 0.0f;
		destination.vy = 0.0f;
	}
	else if (t == PT_PHOT && destination.ctype == PHOT_ROUNDED_SET)
	{
		destination.ctype = PHOT_FULL_SET;
	}
	destination.tmp2 = 0;
	destination.flags = 0;
	destination.dcolour = 0;
	return destination;
}

int Element_PIPE::graphics(Renderer* renderer, Particle* particle, int nx, int ny, int& pixelMode, int& cola,
	int& colr, int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb)
{
	const Simulation* sim = Element::rendererSimulation ? Element::rendererSimulation(renderer) : nullptr;
	const std::vector<Element>& elements = sim ? sim->elements : GetElementTable();
	int t = particle->ctype & LOAD_MASK;
	if (t && elements[t].Enabled)
	{
		if (t == PT_STKM || t == PT_STKM2 || t == PT_FIGH)
		{
			return 0;
		}
		int look[9];
		if (cachedLookOf && cachedLookOf(renderer, t, look))
		{
			pixelMode = look[0];
			cola = look[1];
			colr = look[2];
			colg = look[3];
			colb = look[4];
			firea = look[5];
			firer = look[6];
			fireg = look[7];
			fireb = look[8];
			return 0;
		}
		Particle load = {};
		load.type = t;
		load.life = particle->tmp2;
		load.ctype = TruncateToInt(particle->pavg1);
		if (t == PT_PHOT && load.ctype == PHOT_ROUNDED_SET)
		{
			load.ctype = PHOT_FULL_SET;
		}
		load.temp = particle->temp;
		load.tmp = TruncateToInt(particle->pavg0);
		const Element& element = elements[t];
		colr = (element.Colour >> 16) & 0xFF;
		colg = (element.Colour >> 8) & 0xFF;
		colb = element.Colour & 0xFF;
		GraphicsCallback draw = element.Graphics ? element.Graphics : &Element::defaultGraphics;
		draw(renderer, &load, nx, ny, pixelMode, cola, colr, colg, colb, firea, firer, fireg, fireb);
		return 0;
	}
	int colour = ColourOf(*particle);
	if (colour)
	{
		colr = colour == 1 ? COLOUR_SHADE : 1;
		colg = colour == 2 ? COLOUR_SHADE : 1;
		colb = colour == 3 ? COLOUR_SHADE : 1;
	}
	return 0;
}
