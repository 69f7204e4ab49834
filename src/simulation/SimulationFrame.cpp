// The frame step: frame start (air, counters, map and free-list rebuild, cell pass, stacking, whole-field
// element passes), frame end and the partial frames of particle-by-particle stepping.
//
// Sections: BeginFrame and its passes; RecalcParticleMaps; CheckStacking; EndFrame and FinishDebugStep.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

#include <emmintrin.h>

#include "common/RandomGenerator.h"
#include "simulation/AirModel.h"
#include "simulation/Gravity.h"
#include "simulation/Simulation.h"
#include "simulation/WallType.h"
#include "simulation/elements/EMP.h"

namespace
{
constexpr int RECOUNT_PERIOD = 180;
constexpr int FLASH_DECAY_DIVISOR = 25;
constexpr int FLASH_DECAY_STEP = 2;
constexpr int SAND_COLOUR_AMPLITUDE = 20;
constexpr int SAND_COLOUR_PERIOD = 360;
constexpr uint8_t BLOCKED_AIR = 1;
constexpr int STASIS_OPEN_TIMER = 7;
// Without either bit the life rules leave a particle alone (PROP_LIFE_KILL_DEC acts only with PROP_LIFE_DEC).
constexpr int LIFE_RULE_BITS = PROP_LIFE_DEC | PROP_LIFE_KILL;

constexpr int STACKING_CHECK_CHANCE = 10;
constexpr unsigned STACKING_MIN = 6;
constexpr unsigned STACKING_MAX = 1500;
constexpr int STACKING_ROLL_RANGE = 1599;
constexpr unsigned STACKING_ROLL_BONUS = 100;
constexpr int BLACK_HOLE_MAX_TMP = 51200;

// The LOVE and LOLZ shapes: 9 x 9 pixels, drawn with the top-left pixel at a 9-pixel block corner.
constexpr int SHAPE_SIZE = 9;
constexpr int SHAPE_BLOCK_COLUMNS = 68;
constexpr int SHAPE_BLOCK_ROWS = 42;
constexpr int SHAPE_AREA_FIRST = 9;
constexpr int SHAPE_MARK_LAST_X = 602;
constexpr int SHAPE_MARK_LAST_Y = 377;
constexpr int SHAPE_APPLY_LAST_X = 594;
constexpr int SHAPE_SCAN_WIDTH = 608;
constexpr int SHAPE_SCAN_HEIGHT = 380;
using Shape = const char* const[SHAPE_SIZE];
constexpr Shape LOVE_SHAPE = {
	"..##.##..",
	".#..#..#.",
	"#.......#",
	"#.......#",
	".#.....#.",
	".#.....#.",
	"..#...#..",
	"...#.#...",
	"....#....",
};
constexpr Shape LOLZ_SHAPE = {
	".........",
	"#.....#..",
	"#.....#..",
	"#..##..#.",
	"#.#..#.#.",
	"#.#..#.#.",
	".#.##..#.",
	".#.....#.",
	".#.....#.",
};

// Block marks of the shape elements, [block column][block row]; all zero between frames. Process-wide:
// only one simulation runs its frame passes at a time.
int32_t loveBlocks[SHAPE_BLOCK_COLUMNS][SHAPE_BLOCK_ROWS];
int32_t lolzBlocks[SHAPE_BLOCK_COLUMNS][SHAPE_BLOCK_ROWS];

constexpr uint32_t PIPE_PENDING_BITS = 0x1C000000;
constexpr uint32_t PIPE_KEPT_BITS = 0x1FFFFFFF;
constexpr int PIPE_PENDING_SHIFT = 3;

// Elements that do not count toward the stacking of their pixel.
bool CountsForStacking(int t)
{
	return t != PT_THDR && t != PT_PLSM && t != PT_EMBR && t != PT_FIGH;
}

// What the map rebuild does with a particle, by its element. Worked out from the records once per rebuild,
// so that the loop over every particle tests one byte instead of several record fields.
enum RebuildRole : uint8_t
{
	ENTERS_ENERGY_MAP = 1,
	YIELDS_ITS_PIXEL = 2,  // enters the position map only where no other particle has yet
	COUNTS_FOR_STACKING = 4,
	TAKES_LIFE_RULES = 8,
	OUTSIDE_TABLE = 16,  // no element of the table: kept out of the maps, removed by the life rules
	LIFE_RULES_NEED_LIFE = 32,  // enabled, and the life rules act only on a positive life
};

void FindRebuildRoles(const Element* records, uint8_t (&roles)[PT_NUM])
{
	for (int t = 0; t < PT_NUM; t++)
	{
		const Element& element = records[t];
		uint8_t role = 0;
		if (element.Properties & TYPE_ENERGY)
		{
			role |= ENTERS_ENERGY_MAP;
		}
		if (t == PT_INVIS || t == PT_FILT)
		{
			role |= YIELDS_ITS_PIXEL;
		}
		if (CountsForStacking(t))
		{
			role |= COUNTS_FOR_STACKING;
		}
		if (!element.Enabled || (element.Properties & LIFE_RULE_BITS))
		{
			role |= TAKES_LIFE_RULES;
		}
		if (element.Enabled && !(element.Properties & PROP_LIFE_KILL))
		{
			role |= LIFE_RULES_NEED_LIFE;
		}
		roles[t] = role;
	}
}

// A plain particle only enters the position map and counts for stacking; nearly all of a busy field are plain,
// and the rebuild loop takes them without testing the rest. Per element, the largest life at which its
// particles are plain in this rebuild: none for elements that always do more, 0 where life rules act on life.
constexpr int64_t NEVER_PLAIN = int64_t(INT32_MIN) - 1;
constexpr int64_t ALWAYS_PLAIN = INT32_MAX;

int64_t PlainLifeLimit(uint8_t role, bool lifeRules, bool recount)
{
	constexpr uint8_t MAP_ROLE_BITS = ENTERS_ENERGY_MAP | YIELDS_ITS_PIXEL | COUNTS_FOR_STACKING | OUTSIDE_TABLE;
	if ((role & MAP_ROLE_BITS) != COUNTS_FOR_STACKING)
	{
		return NEVER_PLAIN;
	}
	if (!lifeRules)
	{
		return ALWAYS_PLAIN;
	}
	if (recount)
	{
		return NEVER_PLAIN;
	}
	if (!(role & TAKES_LIFE_RULES))
	{
		return ALWAYS_PLAIN;
	}
	return (role & LIFE_RULES_NEED_LIFE) ? 0 : NEVER_PLAIN;
}

void FindPlainLifeLimits(const uint8_t (&roles)[PT_NUM], bool lifeRules, bool recount, int64_t (&limits)[PT_NUM])
{
	limits[0] = NEVER_PLAIN;
	for (int t = 1; t < PT_NUM; t++)
	{
		limits[t] = PlainLifeLimit(roles[t], lifeRules, recount);
	}
}

uint8_t RebuildRoleOf(const uint8_t (&roles)[PT_NUM], int t)
{
	return unsigned(t) < unsigned(PT_NUM) ? roles[t] : uint8_t(OUTSIDE_TABLE | TAKES_LIFE_RULES);
}

// The quick loop does too little per particle to hide the wait for the next ones from memory; asking for the
// particle this many slots ahead hides it. A prefetch never faults, so it may point past the array. About 14 KB
// ahead: on a shared machine, whose other programs keep the particle array out of the caches between frames,
// it took the rebuild of a full field from 0.9 to 0.7 ms, where a quarter or a double of it gained less.
constexpr uintptr_t PREFETCH_DISTANCE = 256 * sizeof(Particle);

void PrefetchAhead(const Particle* particle)
{
	__builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(particle) + PREFETCH_DISTANCE));
}

// Enters a plain particle's map entry at its pixel of the maps (flat, XRES entries a row), counting it for stacking;
// false, entering nothing, when it lies off the field.
[[gnu::always_inline]] inline bool EnterAtPixel(const Particle& particle, uint32_t entry, uint32_t* positions,
	int32_t* stacked)
{
	uint64_t x = WidePixelOf(particle.x);
	uint64_t y = WidePixelOf(particle.y);
	if (x >= uint64_t(XRES) || y >= uint64_t(YRES))
	{
		return false;
	}
	size_t pixel = y * XRES + x;
	positions[pixel] = entry;
	stacked[pixel]++;
	return true;
}

// Enters the plain particles from slot first on into the maps (flat, XRES entries a row); gives the slot of the
// first particle that is not plain, or last + 1.
int EnterPlainRun(const Particle* particles, int first, int last, const int64_t (&plainLifeLimits)[PT_NUM],
	uint32_t* positions, int32_t* stacked)
{
	const Particle* particle = particles + first;
	const Particle* end = particles + last + 1;
	// The entry of the slot without its element; unsigned indices need no sign extension.
	uint32_t slotEntry = PmapEntry(first, 0);
	for (; particle < end; particle++, slotEntry += PmapEntry(1, 0))
	{
		PrefetchAhead(particle);
		size_t t = uint32_t(particle->type);
		if (t >= size_t(PT_NUM) || particle->life > plainLifeLimits[t])
		{
			break;
		}
		if (!EnterAtPixel(*particle, slotEntry | uint32_t(t), positions, stacked))
		{
			break;
		}
	}
	return int(particle - particles);
}

// Enters the particles of element t from slot first on into the maps (flat, XRES entries a row), as the one element
// of a filled field: each then takes one test of its type instead of the look at its element's limit, and its entry
// is counted up with the slot. lifeLimited: t is plain only up to a life of lifeLimit (where its life rules act
// on a positive life, as water's), else at any life. Gives the slot of the first particle of another element, off
// the field or above the limit, or last + 1.
template<bool lifeLimited>
int EnterUniformRun(const Particle* particles, int first, int last, uint32_t t, int32_t lifeLimit,
	uint32_t* positions, int32_t* stacked)
{
	const Particle* particle = particles + first;
	const Particle* end = particles + last + 1;
	uint32_t entry = PmapEntry(first, int(t));
	for (; particle < end; particle++, entry += PmapEntry(1, 0))
	{
		PrefetchAhead(particle);
		if (uint32_t(particle->type) != t || (lifeLimited && particle->life > lifeLimit))
		{
			break;
		}
		if (!EnterAtPixel(*particle, entry, positions, stacked))
		{
			break;
		}
	}
	return int(particle - particles);
}

// Enters the plain particles from slot first on, a run of one element through the quicker loop first;
// gives the slot of the first particle that is not plain, or last + 1.
int EnterPlainRuns(const Particle* particles, int first, int last, const int64_t (&plainLifeLimits)[PT_NUM],
	uint32_t* positions, int32_t* stacked)
{
	uint32_t t = uint32_t(particles[first].type);
	int64_t lifeLimit = t < uint32_t(PT_NUM) ? plainLifeLimits[t] : NEVER_PLAIN;
	int next = first;
	if (lifeLimit == ALWAYS_PLAIN)
	{
		next = EnterUniformRun<false>(particles, first, last, t, INT32_MAX, positions, stacked);
	}
	else if (lifeLimit != NEVER_PLAIN)
	{
		next = EnterUniformRun<true>(particles, first, last, t, int32_t(lifeLimit), positions, stacked);
	}
	return EnterPlainRun(particles, next, last, plainLifeLimits, positions, stacked);
}

// Energy particles whose life only counts down (photons, neutrons, electrons, embers) are never plain, yet while
// the life rules run without a recount, their life is above 1 and no stasis wall holds them, the rebuild only
// enters them into the energy map and counts their life down. Per element, whether its particles may take the
// quick run for energy particles; the life and the wall are tested per particle. Energy particles never count
// for stacking, whatever their role says.
constexpr uint8_t COUNTDOWN_ENERGY_ROLE = ENTERS_ENERGY_MAP | TAKES_LIFE_RULES | LIFE_RULES_NEED_LIFE;

void FindCountdownEnergy(const Element* records, const uint8_t (&roles)[PT_NUM], bool lifeRules, bool recount,
	bool (&countdown)[PT_NUM])
{
	countdown[0] = false;
	for (int t = 1; t < PT_NUM; t++)
	{
		countdown[t] = lifeRules && !recount && (roles[t] & ~COUNTS_FOR_STACKING) == COUNTDOWN_ENERGY_ROLE &&
			(records[t].Properties & PROP_LIFE_DEC);
	}
}

// Enters the counting-down energy particles from slot first on into the energy map (flat, XRES entries a row)
// and counts their life down; gives the slot of the first particle that does more, or last + 1. A stasis wall
// holds a particle only while closed: either way the general path takes it. Out of line, and entered only at a
// particle of such an element: in the rebuild's loop its registers would cost every other particle.
[[gnu::noinline]] int EnterCountdownEnergyRun(Particle* particles, int first, int last,
	const bool (&countdown)[PT_NUM], uint32_t* energy, const uint8_t (*walls)[XCELLS])
{
	int i = first;
	for (; i <= last; i++)
	{
		Particle& particle = particles[i];
		size_t t = uint32_t(particle.type);
		if (t >= size_t(PT_NUM) || !countdown[t] || particle.life <= 1)
		{
			break;
		}
		PrefetchAhead(&particle);
		uint64_t x = WidePixelOf(particle.x);
		uint64_t y = WidePixelOf(particle.y);
		if (x >= uint64_t(XRES) || y >= uint64_t(YRES) || walls[y / CELL][x / CELL] == WL_STASIS)
		{
			break;
		}
		energy[y * XRES + x] = PmapEntry(i, int(t));
		particle.life--;
	}
	return i;
}

// Entry of the chain that follows the last free slot below lastParticleIndex.
int SlotAfter(int lastParticleIndex)
{
	return lastParticleIndex == MAX_PARTICLES - 1 ? -1 : lastParticleIndex + 1;
}

template<typename Entry>
void ZeroPixelMap(LargePageArray<Entry[][XRES]>& map)
{
	std::memset(&map[0][0], 0, sizeof(Entry) * XRES * YRES);
}

// For a map that is nearly always empty already (no energy particles): reading it is cheaper than writing it,
// and only the blocks that hold something are cleared. A block of 256 bytes is tested with one comparison. The map
// starts on a page, so its quads are aligned and each load folds into its OR.
void ClearSparsePixelMap(LargePageArray<uint32_t[][XRES]>& map)
{
	constexpr size_t QUADS = sizeof(uint32_t) * XRES * YRES / sizeof(__m128i);
	constexpr size_t BLOCK_QUADS = 16;
	static_assert(QUADS % BLOCK_QUADS == 0);
	auto* quads = reinterpret_cast<__m128i*>(&map[0][0]);
	const __m128i zero = _mm_setzero_si128();
	for (size_t first = 0; first < QUADS; first += BLOCK_QUADS)
	{
		__m128i* block = quads + first;
		__m128i any = _mm_load_si128(block);
		for (size_t quad = 1; quad < BLOCK_QUADS; quad++)
		{
			any = _mm_or_si128(any, _mm_load_si128(block + quad));
		}
		if (_mm_movemask_epi8(_mm_cmpeq_epi32(any, zero)) == 0xFFFF)
		{
			continue;
		}
		for (size_t quad = 0; quad < BLOCK_QUADS; quad++)
		{
			_mm_store_si128(block + quad, zero);
		}
	}
}

// A superset test that a vector loop does quickly: no count in the row reaches 4, so none reaches 6.
bool RowBelowStackingMinimum(const int32_t (&row)[XRES])
{
	uint32_t high = 0;
	for (int32_t count : row)
	{
		high |= uint32_t(count) & ~3u;
	}
	return high == 0;
}
}

bool Simulation::IsRunning() const
{
	return !paused || framerender;
}

void Simulation::BeginFrame()
{
	bool running = IsRunning();
	if (running)
	{
		air->UpdateAir();
		if (aheatEnable)
		{
			air->UpdateAirHeat();
		}
		if (gravity->IsEnabled())
		{
			gravity->swap_grav_buffers();
			RefreshGravityMaps();
		}
		if (empFlash > 0)
		{
			empFlash = std::max(empFlash - empFlash / FLASH_DECAY_DIVISOR - FLASH_DECAY_STEP, 0);
		}
		etrdCountValid = 0;
		etrdCount = 0;
		frameCount++;
		if (frameCount % RECOUNT_PERIOD == 0)
		{
			elementRecount = 1;
		}
		if (elementRecount)
		{
			std::fill(std::begin(elementCount), std::end(elementCount), 0);
		}
	}

	sandColour = int(std::sin(sandColourFrame * std::numbers::pi / 180) * SAND_COLOUR_AMPLITUDE);
	sandColourFrame = (sandColourFrame + 1) % SAND_COLOUR_PERIOD;
	if (gravWallChanged)
	{
		gravity->compute_grav_mask();
		gravWallChanged = 0;
	}
	if (debugNextParticle == 0)
	{
		RecalcParticleMaps(true);
	}
	if (!running)
	{
		return;
	}

	UpdateCellBlocks();
	if (forceStackingCheck || RandomGenerator::Instance().Chance(1, STACKING_CHECK_CHANCE))
	{
		CheckStacking();
	}
	if (elementCount[PT_LOVE] > 0 || elementCount[PT_LOLZ] > 0)
	{
		ApplyBlockShapes();
	}
	if (elementCount[PT_WIRE] > 0)
	{
		UpdateWirePass();
	}
	if (powerStateChanged)
	{
		CommitPipePowerStates();
	}
	if (elementCount[PT_LIFE] > 0 && ++lifeFrameCounter >= gspeed)
	{
		UpdateLife();
	}
	if (wirelessCountdown > 0)
	{
		ExchangeWireless();
	}
	RespawnPlayers();
}

// Counts the electricity timers down and rebuilds the air model's block maps from the walls. Every cell is on its
// own, so the maps are taken whole, sixteen cells at a time.
void Simulation::UpdateCellBlocks()
{
	constexpr size_t CELLS = size_t(XCELLS) * YCELLS;
	constexpr size_t LANES = sizeof(__m128i);
	static_assert(CELLS % LANES == 0);
	uint8_t* timers = &electricityMap[0][0];
	const uint8_t* walls = &wallMap[0][0];
	uint8_t* blocks = &air->blockAir[0][0];
	uint8_t* heatBlocks = &air->blockAirHeat[0][0];
	const __m128i one = _mm_set1_epi8(1);
	const __m128i zero = _mm_setzero_si128();
	auto wallIs = [](__m128i wall, int type) { return _mm_cmpeq_epi8(wall, _mm_set1_epi8(char(type))); };
	for (size_t cell = 0; cell < CELLS; cell += LANES)
	{
		// A timer at zero stays there.
		__m128i timer = _mm_subs_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(timers + cell)), one);
		_mm_storeu_si128(reinterpret_cast<__m128i*>(timers + cell), timer);
		__m128i wall = _mm_loadu_si128(reinterpret_cast<const __m128i*>(walls + cell));
		__m128i closedEwall = _mm_and_si128(wallIs(wall, WL_EWALL), _mm_cmpeq_epi8(timer, zero));
		__m128i stopsAir = _mm_or_si128(_mm_or_si128(wallIs(wall, WL_CNDTW), wallIs(wall, WL_WALL)),
			_mm_or_si128(wallIs(wall, WL_NOAIR), closedEwall));
		__m128i stopsHeat = _mm_or_si128(stopsAir, wallIs(wall, WL_GRVTY));
		_mm_storeu_si128(reinterpret_cast<__m128i*>(blocks + cell), _mm_and_si128(stopsAir, _mm_set1_epi8(BLOCKED_AIR)));
		_mm_storeu_si128(reinterpret_cast<__m128i*>(heatBlocks + cell),
			_mm_and_si128(stopsHeat, _mm_set1_epi8(char(BLOCK_AIR_HEAT_BIT))));
	}
}

namespace
{
bool ShapeMarked(Shape shape, int dx, int dy)
{
	return shape[dy][dx] == '#';
}

void ApplyShape(Simulation& sim, Shape shape, int element, int left, int top)
{
	for (int dx = 0; dx < SHAPE_SIZE; dx++)
	{
		for (int dy = 0; dy < SHAPE_SIZE; dy++)
		{
			int x = left + dx;
			int y = top + dy;
			if (y >= YRES)
			{
				continue;
			}
			uint32_t entry = sim.pmap[y][x];
			bool marked = ShapeMarked(shape, dx, dy);
			if (entry && PmapType(entry) == element && !marked)
			{
				sim.KillPart(PmapIndex(entry));
			}
			else if (!entry && marked)
			{
				sim.CreatePartSimple(x, y, element, -1);
			}
		}
	}
}
}

// LOVE and LOLZ particles mark their 9 x 9 block; every marked block is then redrawn as the shape.
void Simulation::ApplyBlockShapes()
{
	for (int y = 0; y < SHAPE_SCAN_HEIGHT; y++)
	{
		for (int x = 0; x < SHAPE_SCAN_WIDTH; x++)
		{
			uint32_t entry = pmap[y][x];
			int t = PmapType(entry);
			if (!entry || (t != PT_LOVE && t != PT_LOLZ))
			{
				continue;
			}
			bool inArea = x >= SHAPE_AREA_FIRST && x <= SHAPE_MARK_LAST_X && y >= SHAPE_AREA_FIRST && y <= SHAPE_MARK_LAST_Y;
			if (!inArea)
			{
				KillPart(PmapIndex(entry));
				continue;
			}
			int32_t(&blocks)[SHAPE_BLOCK_COLUMNS][SHAPE_BLOCK_ROWS] = t == PT_LOVE ? loveBlocks : lolzBlocks;
			blocks[x / SHAPE_SIZE][y / SHAPE_SIZE] = 1;
		}
	}
	for (int x = SHAPE_AREA_FIRST; x <= SHAPE_APPLY_LAST_X; x++)
	{
		for (int y = SHAPE_AREA_FIRST; y <= SHAPE_MARK_LAST_Y; y++)
		{
			int column = x / SHAPE_SIZE;
			int row = y / SHAPE_SIZE;
			if (loveBlocks[column][row])
			{
				ApplyShape(*this, LOVE_SHAPE, PT_LOVE, x, y);
			}
			if (lolzBlocks[column][row])
			{
				ApplyShape(*this, LOLZ_SHAPE, PT_LOLZ, x, y);
			}
			loveBlocks[column][row] = 0;
			lolzBlocks[column][row] = 0;
		}
	}
}

// WIRE keeps the state of the last frame in tmp while its ctype takes the new one.
void Simulation::UpdateWirePass()
{
	for (int x = 0; x < XRES; x++)
	{
		for (int y = 0; y < YRES; y++)
		{
			uint32_t entry = pmap[y][x];
			if (entry && PmapType(entry) == PT_WIRE)
			{
				Particle& wire = parts[PmapIndex(entry)];
				wire.tmp = wire.ctype;
			}
		}
	}
}

// The flood marks of bits 29 to 31 become the pending triggers of bits 26 to 28.
void Simulation::CommitPipePowerStates()
{
	for (int i = 0; i <= lastParticleIndex; i++)
	{
		Particle& pipe = parts[i];
		if (pipe.type != PT_PPIP)
		{
			continue;
		}
		uint32_t state = uint32_t(pipe.tmp);
		pipe.tmp = int32_t((state | ((state >> PIPE_PENDING_SHIFT) & PIPE_PENDING_BITS)) & PIPE_KEPT_BITS);
	}
	powerStateChanged = 0;
}

void Simulation::ExchangeWireless()
{
	for (int channel = 0; channel < CHANNELS; channel++)
	{
		wireless[channel][0] = wireless[channel][1];
		wireless[channel][1] = 0;
	}
	wirelessCountdown--;
}

// A player that is gone reappears at its spawn particle, at that particle's position truncated.
void Simulation::RespawnPlayers()
{
	if (!player.present && player.spawnIndex >= 0)
	{
		const Particle& spawn = parts[player.spawnIndex];
		CreatePartSimple(int(spawn.x), int(spawn.y), PT_STKM, -1);
	}
	if (!player2.present && player2.spawnIndex >= 0)
	{
		const Particle& spawn = parts[player2.spawnIndex];
		CreatePartSimple(int(spawn.x), int(spawn.y), PT_STKM2, -1);
	}
}

// Free slots below lastParticleIndex are relinked in index order; the chain above it is already in place.
// A slot killed by the life rules goes to the head of the list through KillPart.
void Simulation::RecalcParticleMaps(bool lifeUpdate)
{
	ZeroPixelMap(pmap);
	ZeroPixelMap(stackCount);
	ClearSparsePixelMap(photons);
	bool lifeRules = lifeUpdate && IsRunning();
	bool recount = elementRecount;
	int lastFree = -1;
	int lastOccupied = 0;
	int freeSlots = 0;
	// Kills by the life rules leave lastParticleIndex and these arrays where they are.
	Particle* particles = parts.get();
	uint32_t (*positions)[XRES] = pmap.get();
	uint32_t (*energy)[XRES] = photons.get();
	int32_t (*stacked)[XRES] = stackCount.get();
	uint8_t roles[PT_NUM];
	FindRebuildRoles(elements.data(), roles);
	int64_t plainLifeLimits[PT_NUM];
	FindPlainLifeLimits(roles, lifeRules, recount, plainLifeLimits);
	bool countdown[PT_NUM];
	FindCountdownEnergy(elements.data(), roles, lifeRules, recount, countdown);
	int last = lastParticleIndex;
	// Runs of plain particles and of counting-down energy particles go through the quick loops; every other slot
	// takes the rules below.
	for (int i = 0; i <= last; i++)
	{
		int runEnd = EnterPlainRuns(particles, i, last, plainLifeLimits, &positions[0][0], &stacked[0][0]);
		if (runEnd <= last && unsigned(particles[runEnd].type) < unsigned(PT_NUM) && countdown[particles[runEnd].type])
		{
			runEnd = EnterCountdownEnergyRun(particles, runEnd, last, countdown, &energy[0][0], wallMap);
		}
		if (runEnd > i)
		{
			lastOccupied = runEnd - 1;
			i = runEnd;
			if (i > last)
			{
				break;
			}
		}
		Particle& particle = particles[i];
		int t = particle.type;
		if (!t)
		{
			if (lastFree < 0)
			{
				firstFreeParticle = i;
			}
			else
			{
				particles[lastFree].life = i;
			}
			lastFree = i;
			freeSlots++;
			continue;
		}
		lastOccupied = i;
		int x = PixelOf(particle.x);
		int y = PixelOf(particle.y);
		bool inside = InBounds(x, y);
		uint8_t role = RebuildRoleOf(roles, t);
		if (inside && !(role & OUTSIDE_TABLE))
		{
			uint32_t entry = PmapEntry(i, t);
			if (role & ENTERS_ENERGY_MAP)
			{
				energy[y][x] = entry;
			}
			else
			{
				if (!(role & YIELDS_ITS_PIXEL) || !positions[y][x])
				{
					positions[y][x] = entry;
				}
				if (role & COUNTS_FOR_STACKING)
				{
					stacked[y][x]++;
				}
			}
		}
		if (!lifeRules)
		{
			continue;
		}
		// Most particles that decrement their life have none left to count down, and nothing happens to them.
		bool lifeRulesAct = (role & TAKES_LIFE_RULES) && (particle.life > 0 || !(role & LIFE_RULES_NEED_LIFE));
		if (lifeRulesAct)
		{
			ApplyLifeRules(i, x, y, inside);
		}
		else if (recount)
		{
			elementCount[t]++;
		}
	}
	particleCount = last + 1 - freeSlots;
	if (lastFree >= 0)
	{
		parts[lastFree].life = SlotAfter(lastParticleIndex);
	}
	else
	{
		firstFreeParticle = SlotAfter(lastParticleIndex);
	}
	lastParticleIndex = lastOccupied;
	if (elementRecount && IsRunning())
	{
		elementRecount = 0;
	}
}

// Life counts down and kills by the element's life properties; a closed stasis cell holds both. Particles of
// no enabled element are removed.
void Simulation::ApplyLifeRules(int i, int x, int y, bool inside)
{
	Particle& particle = parts[i];
	int t = particle.type;
	if (unsigned(t) >= unsigned(PT_NUM) || !elements[t].Enabled)
	{
		KillPart(i);
		return;
	}
	if (elementRecount)
	{
		elementCount[t]++;
	}
	int properties = elements[t].Properties;
	if (!(properties & LIFE_RULE_BITS))
	{
		return;
	}
	bool inStasis = inside && wallMap[y / CELL][x / CELL] == WL_STASIS &&
		electricityMap[y / CELL][x / CELL] <= STASIS_OPEN_TIMER;
	if (particle.life > 0 && (properties & PROP_LIFE_DEC))
	{
		if (inStasis)
		{
			return;
		}
		particle.life--;
		if (particle.life <= 0 && (properties & (PROP_LIFE_KILL | PROP_LIFE_KILL_DEC)))
		{
			KillPart(i);
		}
	}
	else if (particle.life <= 0 && (properties & PROP_LIFE_KILL) && !inStasis)
	{
		KillPart(i);
	}
}

// Pixels stacked too high are marked by adding MAX_PARTICLES to their count; the first particle found on a
// marked pixel collapses into a black hole holding the count, the others there are removed.
void Simulation::CheckStacking()
{
	forceStackingCheck = 0;
	RandomGenerator& random = RandomGenerator::Instance();
	bool marked = false;
	for (int y = 0; y < YRES; y++)
	{
		if (RowBelowStackingMinimum(stackCount[y]))
		{
			continue;
		}
		for (int x = 0; x < XRES; x++)
		{
			unsigned count = unsigned(stackCount[y][x]);
			if (count < STACKING_MIN)
			{
				continue;
			}
			bool overflowing = count > STACKING_MAX;
			if (!overflowing && wallMap[y / CELL][x / CELL] != WL_EHOLE)
			{
				overflowing = unsigned(random.Between(0, STACKING_ROLL_RANGE)) <= count + STACKING_ROLL_BONUS;
			}
			if (overflowing)
			{
				stackCount[y][x] += MAX_PARTICLES;
				marked = true;
			}
		}
	}
	if (!marked)
	{
		return;
	}
	for (int i = 0; i <= lastParticleIndex; i++)
	{
		Particle& particle = parts[i];
		int x = PixelOf(particle.x);
		int y = PixelOf(particle.y);
		if (!particle.type || !InBounds(x, y) || (elements[particle.type].Properties & TYPE_ENERGY))
		{
			continue;
		}
		int count = stackCount[y][x];
		if (count > MAX_PARTICLES)
		{
			CreatePart(i, x, y, PT_NBHL, -1);
			parts[i].temp = MAX_TEMP;
			parts[i].tmp = std::min(count - MAX_PARTICLES, BLACK_HOLE_MAX_TMP);
			stackCount[y][x] = MAX_PARTICLES;
		}
		else if (count == MAX_PARTICLES)
		{
			KillPart(i);
		}
	}
}

void Simulation::EndFrame()
{
	if (empTriggerCount)
	{
		Element_EMP::applyPulse(this, empTriggerCount);
		empTriggerCount = 0;
	}
}

void Simulation::FinishDebugStep()
{
	if (debugNextParticle <= 0)
	{
		return;
	}
	UpdateParticles(debugNextParticle, MAX_PARTICLES);
	EndFrame();
	debugNextParticle = 0;
}
