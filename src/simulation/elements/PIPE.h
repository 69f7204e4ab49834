// PIPE's callbacks, which PPIP shares: the self-building pipe that carries one particle per pixel.
#pragma once

#include "simulation/Element.h"
#include "simulation/NeighbourRows.h"

// The parts of a pipe particle's state that the quick test of its update reads.
namespace pipes
{
constexpr int LOAD_MASK = 0x1FF;
constexpr uint32_t COLOUR_BITS = 0xC0000;
constexpr uint32_t PAUSED = 0x2000000;
constexpr uint32_t PENDING_REVERSE = 0x4000000;
constexpr uint32_t PENDING_PAUSE = 0x8000000;
constexpr uint32_t PENDING_RESUME = 0x10000000;
constexpr uint32_t PENDING_TRIGGERS = PENDING_REVERSE | PENDING_PAUSE | PENDING_RESUME;
constexpr uint32_t SKIP_MARK = 0x10000;
constexpr int SCAN_LIFE = 3;
// How many pixels along its row a pipe particle fetches records early for the pipe particles after it.
constexpr int PREFETCH_AHEAD = 4;

// Fetches the records that the random tries of the pipe particle PREFETCH_AHEAD pixels on will read in the rows
// below, one down (its receivers) and two down (their receivers'), which the loop itself reaches only a row or two
// later: untouched since the last frame, each would be waited for from memory. Every active pipe particle fetches,
// loaded or not, since which of the next will try is not known yet; a fetch changes nothing and never faults.
// Always inline: the compiler takes a function of loads and fetches alone for one without effect and drops its call.
// The entries are found from the pixel's own as every look at the map near a particle finds them, so that the
// particle loop's offset of the pixel serves here too.
[[gnu::always_inline]] inline void PrefetchAhead(const Particle* parts, PositionMapRows pmap, int x, int y)
{
	const uint32_t* ahead = MapEntry(pmap, x, y) + PREFETCH_AHEAD;
	__builtin_prefetch(&parts[PmapIndex(ahead[XRES])]);
	__builtin_prefetch(&parts[PmapIndex(ahead[2 * XRES])]);
}

// Whether the update must run past its quick part: triggers pending, paused, not yet running or at the life of its
// generation scan.
inline bool NeedsFullUpdate(const Particle& pipe)
{
	uint32_t state = uint32_t(pipe.tmp);
	return (state & (PENDING_TRIGGERS | PAUSED)) || !(state & COLOUR_BITS) || pipe.life == SCAN_LIFE;
}

// Whether the skip mark lets the pipe's load move this frame; clears the mark. One branch instead of two where the
// caller tests it: the mark and the load both follow no pattern. Clearing a clear mark changes nothing.
inline bool TakeMoveTurn(Particle& pipe)
{
	bool moves = !(pipe.flags & SKIP_MARK) & bool(pipe.ctype & LOAD_MASK);
	pipe.flags &= ~SKIP_MARK;
	return moves;
}
}

class Element_PIPE
{
public:
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// The quick part of update for pipe particle i, inline so that the particle loop can take it in: false, having
	// changed nothing, where update must run in full (the load's element is gone, triggers are pending, the pipe is
	// paused, not yet running or at its generation scan). Else it takes the pipe's turn, with moves whether its load
	// moves this frame, and the rest of update is moveAndExchange where moves or nt. elements is the simulation's
	// table.
	static bool takeQuickPart(const Element* elements, Particle* parts, PositionMapRows pmap, int i, int x, int y,
		bool& moves);
	// Moves the load where moves, then exchanges with a neighbour of another element (of which there are nt).
	// (x, y) is the pixel that i's record rounds to, as the particle loop found it with no element code run since:
	// the tries look around it without reading the record's position again.
	static void moveAndExchange(Simulation* sim, int i, int x, int y, int s, int nt, bool moves);
	// moveAndExchange where the load moves and no neighbour is of another element, which leaves nothing to
	// exchange: its call goes straight on to the move.
	static void moveLoad(Simulation* sim, int i, int x, int y);
	// Shows the load as its own element would look, else the pipe's colour of the pattern.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
	// Moves the load of pipe particle a one step on; count is the moves made so far in this chain this frame,
	// origin the pipe particle whose update began it.
	static void transferToNeighbour(Simulation* sim, int a, int count, int origin);
	// Writes the particle kept in carrier into destination and empties the carrier; a STOR keeps the element
	// in tmp, a pipe in ctype.
	static Particle& unpackStored(Simulation* sim, Particle& carrier, Particle& destination, bool fromStor);

	// The renderer's cached look of element t as the nine outputs of a graphics callback, or false when it is
	// not cached. The renderer installs this lookup, because the simulation does not depend on it.
	static bool (*cachedLookOf)(Renderer* renderer, int t, int* look);
};

inline bool Element_PIPE::takeQuickPart(const Element* elements, Particle* parts, PositionMapRows pmap, int i,
	int x, int y, bool& moves)
{
	Particle& pipe = parts[i];
	// Found without a branch on whether the pipe is loaded, which follows no pattern.
	bool lost = (pipe.ctype != 0) & !elements[pipe.ctype & pipes::LOAD_MASK].Enabled;
	if (lost || pipes::NeedsFullUpdate(pipe))
	{
		return false;
	}
	pipes::PrefetchAhead(parts, pmap, x, y);
	moves = pipes::TakeMoveTurn(pipe);
	return true;
}
