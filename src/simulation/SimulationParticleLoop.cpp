// The particle update loop: per particle the border, the wall of its cell, air, gravity, diffusion,
// neighbour counts, heat, wall sparks, pressure, the update callbacks and finally the movement.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "common/RandomGenerator.h"
#include "simulation/ElementScripts.h"
#include "simulation/Gravity.h"
#include "simulation/NeighbourRows.h"
#include "simulation/OutOfLine.h"
#include "simulation/Simulation.h"
#include "simulation/WallType.h"
#include "simulation/elements/PIPE.h"
#include "simulation/elements/WATR.h"

namespace
{
// Particles live only inside this area; the outermost cell ring removes them.
constexpr int FIELD_FIRST = 4;
constexpr int FIELD_LAST_X = 607;
constexpr int FIELD_LAST_Y = 379;

// One unsigned comparison per axis: a pixel left of or above the field wraps round to a huge value.
bool OutsideField(int pixel, int last)
{
	return unsigned(pixel) - unsigned(FIELD_FIRST) > unsigned(last - FIELD_FIRST);
}

constexpr int CENTRE_X = 306;
constexpr int CENTRE_Y = 192;
constexpr int GRAVITY_MODE_OFF = 1;
constexpr int GRAVITY_MODE_RADIAL = 2;
constexpr float RADIAL_SOFTENING = 0.01f;

constexpr int OPEN_STASIS_TIMER = 7;
constexpr int SPARKING_TIMER = 12;
constexpr int WALL_SPARK_LIFE = 4;
constexpr float HOT_AIR_PRESSURE_LIMIT = 3.5f;
constexpr int EXPLOSIVE_UNDER_PRESSURE = 0x2;

constexpr uint32_t RECIPROCAL_SQUARE_ROOT_MAGIC = 0x5F3759DF;

// The walls a spark electrifies from.
bool SparkElectrifies(int wall)
{
	return wall == WL_CNDTW || wall == WL_EWALL || wall == WL_DTECT || wall == WL_LIQD || wall == WL_CNDTR ||
		wall == WL_EHOLE;
}

// How far the wall cell next to a pixel lies from the pixel's own cell, by the pixel's place in its cell: the
// neighbour cell on the first and last pixel of a cell, the cell itself in between.
constexpr int SPARK_CELL_STEP[CELL] = {-1, 0, 0, 1};

// Only for pixels inside the field, which are never negative.
int SparkCell(int pixel)
{
	return int(unsigned(pixel) / CELL) + SPARK_CELL_STEP[unsigned(pixel) % CELL];
}

// The parts of steps 4 to 8 that act on a particle of an element, one bit each, found from its record and the
// gravity settings once per call, so that each particle tests bits of one byte instead of record fields.
constexpr uint8_t MOTION_HOT_AIR = 0x1;
constexpr uint8_t MOTION_FALLS = 0x2;  // own gravity straight down
constexpr uint8_t MOTION_FALLS_TO_CENTRE = 0x4;  // own gravity toward the centre
constexpr uint8_t MOTION_PULLED = 0x8;  // by the gravity field
constexpr uint8_t MOTION_SPONGE = 0x10;  // loses no velocity while movable
constexpr uint8_t MOTION_DIFFUSES = 0x20;
// Not a step of motion: set alone, for an element that takes none of them and whose conduction draw takes its
// number but can never pass (a HeatConduct of 0), so that the loop takes the number without the draw's test.
constexpr uint8_t MOTION_NONE_NEVER_CONDUCTS = 0x40;

// While Newtonian gravity is off its field is +0 in every cell, and adding +0 times a finite factor changes no
// own gravity but a radial -0, so the pull is left out there.
bool PulledByField(const Element& element, int gravityMode, bool fieldRunning)
{
	if (IsZero(element.NewtonianGravity))
	{
		return false;
	}
	return fieldRunning || gravityMode == GRAVITY_MODE_RADIAL || !std::isfinite(element.NewtonianGravity);
}

uint8_t OwnGravitySteps(const Element& element, int gravityMode, bool fieldRunning)
{
	if (element.Properties & TYPE_SOLID)
	{
		return 0;
	}
	uint8_t steps = PulledByField(element, gravityMode, fieldRunning) ? MOTION_PULLED : 0;
	if (IsZero(element.Gravity) || gravityMode == GRAVITY_MODE_OFF)
	{
		return steps;
	}
	return steps | (gravityMode == GRAVITY_MODE_RADIAL ? MOTION_FALLS_TO_CENTRE : MOTION_FALLS);
}

uint8_t MotionSteps(const Element& element, int t, int gravityMode, bool fieldRunning)
{
	return uint8_t((IsZero(element.HotAir) ? 0 : MOTION_HOT_AIR) |
		OwnGravitySteps(element, gravityMode, fieldRunning) | (t == PT_SPNG ? MOTION_SPONGE : 0) |
		(IsZero(element.Diffusion) ? 0 : MOTION_DIFFUSES));
}

// MotionSteps with the mark of an element that takes none of them and whose conduction draw takes a number
// (takesNumber) that can never pass.
uint8_t MarkedMotionSteps(uint8_t motion, const Element& element, bool takesNumber)
{
	return motion == 0 && element.HeatConduct == 0 && takesNumber ? MOTION_NONE_NEVER_CONDUCTS : motion;
}

// The air velocity of a cell after the particle's exchange with it.
struct AirVelocity
{
	float x;
	float y;
};

// Steps 4 to 8 are always inline: the particle loop and its out-of-line copy (Simulation::UpdateParticle) both
// take them, and left to itself the compiler would then call them from the loop.

// Step 4: the air takes up the particle's velocity; hot elements raise the pressure of four cells.
[[gnu::always_inline]] inline AirVelocity ExchangeWithAir(Simulation& sim, const Element& element, int t,
	uint8_t motion, const Particle& part, int cell)
{
	float& velocityX = Cells(sim.velocityXMap)[cell];
	float& velocityY = Cells(sim.velocityYMap)[cell];
	// Both are read before either is written, so the stores cannot force the record and particle to be read again.
	AirVelocity air = {velocityX * element.AirLoss + element.AirDrag * part.vx,
		velocityY * element.AirLoss + element.AirDrag * part.vy};
	velocityX = air.x;
	velocityY = air.y;
	if (!(motion & MOTION_HOT_AIR))
	{
		return air;
	}
	float* pressure = Cells(sim.pressureMap) + cell;
	float* cells[4] = {pressure, pressure + XCELLS, pressure + 1, pressure + XCELLS + 1};
	bool limited = t == PT_GAS || t == PT_NBLE;
	for (float* pressure : cells)
	{
		if (!limited)
		{
			*pressure += element.HotAir;
		}
		else if (*pressure < HOT_AIR_PRESSURE_LIMIT)
		{
			*pressure += element.HotAir * (HOT_AIR_PRESSURE_LIMIT - *pressure);
		}
	}
	return air;
}

// The particle's own gravity.
struct OwnAcceleration
{
	float x;
	float y;
};

// Radial gravity grows toward the centre as 1 / (0.01 - distance); few fields use it, so it stays out of line.
[[gnu::cold]] [[gnu::noinline]] OwnAcceleration RadialGravity(int x, int y, float g)
{
	float dx = float(x - CENTRE_X);
	float dy = float(y - CENTRE_Y);
	float distance = std::hypot(dx, dy);
	return {dx / (RADIAL_SOFTENING - distance) * g, dy / (RADIAL_SOFTENING - distance) * g};
}

// Step 5: the particle's own gravity, by the gravity mode and from the gravity field.
[[gnu::always_inline]] inline OwnAcceleration OwnGravity(const Simulation& sim, const Element& element,
	uint8_t motion, int x, int y, int cell)
{
	OwnAcceleration own = {0.0f, 0.0f};
	if (motion & MOTION_FALLS)
	{
		own.y = element.Gravity;
	}
	else if (motion & MOTION_FALLS_TO_CENTRE) [[unlikely]]
	{
		own = RadialGravity(x, y, element.Gravity);
	}
	if (motion & MOTION_PULLED)
	{
		float n = element.NewtonianGravity;
		own.x += Cells(sim.gravityFieldX)[cell] * n;
		own.y += Cells(sim.gravityFieldY)[cell] * n;
	}
	return own;
}

// Steps 6 to 8: velocity loss (not for a movable sponge), advection by the air with the own gravity, diffusion.
// air is the cell's air velocity as the exchange left it.
[[gnu::always_inline]] inline void ChangeVelocity(const Element& element, uint8_t motion, Particle& part,
	AirVelocity air, OwnAcceleration own, RandomGenerator& random)
{
	// Worked on in locals and stored once, so no store to the particle forces the maps or the record to be read again.
	float vx = part.vx;
	float vy = part.vy;
	if (!(motion & MOTION_SPONGE) || !(part.flags & FLAG_MOVABLE))
	{
		vx *= element.Loss;
		vy *= element.Loss;
	}
	vx = air.x * element.Advection + vx + own.x;
	vy = air.y * element.Advection + vy + own.y;
	if (motion & MOTION_DIFFUSES)
	{
		vx += element.Diffusion * (2.0f * random.Uniform01() - 1.0f);
		vy += element.Diffusion * (2.0f * random.Uniform01() - 1.0f);
	}
	part.vx = vx;
	part.vy = vy;
}

// Steps 4 to 8; gives the own gravity, which the movement takes.
[[gnu::always_inline]] inline OwnAcceleration ExchangeAndAccelerate(Simulation& sim, const Element& element, int t,
	uint8_t motion, Particle& part, int x, int y, int cell, RandomGenerator& random)
{
	AirVelocity air = ExchangeWithAir(sim, element, t, motion, part, cell);
	OwnAcceleration own = OwnGravity(sim, element, motion, x, y, cell);
	ChangeVelocity(element, motion, part, air, own, random);
	return own;
}

// Whether a wall cell sparks resting conductors beside it. Timers are only set to the sparking value between
// particle loops (the loop's own electrifying sets them higher), so one look before the loop holds for all of it.
bool AnyCellSparking(const uint8_t (&timers)[YCELLS][XCELLS])
{
	return std::memchr(&timers[0][0], SPARKING_TIMER, sizeof(timers)) != nullptr;
}

// Cheap tests of the element record that let the loop skip a step that would do nothing. A conductor only
// sparks from a cell at the sparking timer.
bool MaySpark(const Element& element, int t, bool sparking)
{
	return t == PT_SPRK || (sparking && (element.Properties & PROP_CONDUCTS));
}

// A transition is missing when its element is negative; both are missing when the AND of the two is.
bool MayChangeByPressure(const Element& element)
{
	return (element.Explosive & EXPLOSIVE_UNDER_PRESSURE) ||
		(element.HighPressureTransition & element.LowPressureTransition) >= 0;
}

// While the particle is still of element t, its script mode is that of t.
bool HasUpdates(const Element& element, int t)
{
	return element.Update || ElementScripts::updateModes[t] != SCRIPT_UPDATE_NONE;
}

// The stages between heat and movement that can act on a particle of an element, one bit each. Without any
// script update the built-in update runs alone, which needs none of the script mode reads. Water, the commonest
// element with an update, first takes the quick test of its update in the loop, sparing the call where it says
// the update would do nothing.
constexpr uint8_t STAGE_WALL_SPARK = 0x1;
constexpr uint8_t STAGE_PRESSURE = 0x2;
constexpr uint8_t STAGE_BUILT_IN_UPDATE = 0x4;
constexpr uint8_t STAGE_SCRIPTED_UPDATES = 0x8;
constexpr uint8_t STAGE_LEGACY = 0x10;
constexpr uint8_t STAGE_WATER_UPDATE = 0x20;
// Beside the built-in update and a pressure stage that reduces to one comparison: the loop runs the update itself
// where the comparison says the pressure stage does nothing. The general way ignores this bit.
constexpr uint8_t STAGE_DIRECT_UPDATE = 0x40;
// Beside the direct update: the update is the pipes', whose quick test the loop takes in, calling the update only
// where the test says no.
constexpr uint8_t STAGE_PIPE_UPDATE = 0x80;

// Whether any element has a script update, which brings in the script mode reads for every update.
bool AnyScriptUpdate()
{
	for (int32_t mode : ElementScripts::updateModes)
	{
		if (mode != SCRIPT_UPDATE_NONE)
		{
			return true;
		}
	}
	return false;
}

uint8_t UpdateStages(const Element& element, int t, bool scripted)
{
	if (scripted)
	{
		return HasUpdates(element, t) ? STAGE_SCRIPTED_UPDATES : 0;
	}
	if (element.Update == &Element_WATR::update)
	{
		return STAGE_WATER_UPDATE;
	}
	return element.Update ? STAGE_BUILT_IN_UPDATE : 0;
}

// While the gravity field is off it is +0 (or -0) in every cell, so the gravity the pressure stage compares is +0.
// Then, without an explosion under pressure or a low-pressure transition, and with a gravity threshold (a quarter of
// HighPressure) that +0 never exceeds, the stage acts only where the cell's pressure exceeds HighPressure.
bool PressureActsOnlyAboveHigh(const Element& element, bool fieldRunning)
{
	return !fieldRunning && !(element.Explosive & EXPLOSIVE_UNDER_PRESSURE) && element.LowPressureTransition < 0 &&
		!(element.HighPressure < 0.0f);
}

bool UpdatesDirectly(const Element& element, uint8_t stages, bool fieldRunning)
{
	if ((stages & ~(STAGE_BUILT_IN_UPDATE | STAGE_PRESSURE)) || !(stages & STAGE_BUILT_IN_UPDATE))
	{
		return false;
	}
	return !(stages & STAGE_PRESSURE) || PressureActsOnlyAboveHigh(element, fieldRunning);
}

// motion is MotionSteps of the element, perhaps marked as never conducting.
uint8_t MiddleStages(const Element& element, int t, bool scripted, bool legacy, bool sparking, bool fieldRunning,
	uint8_t motion)
{
	uint8_t stages = uint8_t((MaySpark(element, t, sparking) ? STAGE_WALL_SPARK : 0) |
		(MayChangeByPressure(element) ? STAGE_PRESSURE : 0) | UpdateStages(element, t, scripted) |
		(legacy ? STAGE_LEGACY : 0));
	if (!UpdatesDirectly(element, stages, fieldRunning))
	{
		return stages;
	}
	// Without any of the steps of motion, the particle's own gravity is +0, which the pipes' own way passes on as such.
	bool pipe = element.Update == &Element_PIPE::update && (motion & ~MOTION_NONE_NEVER_CONDUCTS) == 0;
	return uint8_t(stages | STAGE_DIRECT_UPDATE | (pipe ? STAGE_PIPE_UPDATE : 0));
}

// Whether the pressure stage of a directly updated element may act on its particle at (x, y).
bool PressureMayAct(const Simulation& sim, const Element& element, uint8_t stages, int x, int y)
{
	int cell = int(unsigned(y) / CELL) * XCELLS + int(unsigned(x) / CELL);
	return (stages & STAGE_PRESSURE) && Cells(sim.pressureMap)[cell] > element.HighPressure;
}

// The empty neighbours of (x, y), of which other, taken from the same map, counts those of another element than the
// particle's own, empty ones included: where there is none, every neighbour is of its element, as inside a block,
// and there is no empty one to look for.
int EmptyNeighboursBeside(PositionMapRows pmap, int other, int x, int y)
{
	return other ? EmptyNeighbours(ReadNeighbourRows(pmap, x, y)) : 0;
}

// Both components zero, of either sign: the movement stage then returns at its first test.
bool AtRest(const Particle& part)
{
	return ((std::bit_cast<uint32_t>(part.vx) | std::bit_cast<uint32_t>(part.vy)) << 1) == 0;
}

// The pixel of a particle, read again after an update that may have moved it.
void ReadPixel(const Particle& part, int& x, int& y)
{
	x = PixelOf(part.x);
	y = PixelOf(part.y);
}

// The script update of particle i; true when it ends the particle's frame, by saying so or by changing the
// particle's type. Scripts are rare, so this stays out of the loop's code.
[[gnu::noinline]] bool RunScriptUpdate(Simulation& sim, int i, int x, int y, int s, int nt)
{
	int before = sim.parts[i].type;
	return LuaElementUpdate(&sim, i, x, y, s, nt, sim.parts.get()) || sim.parts[i].type != before;
}

// Bit estimate refined by one Newton step; the estimate is exact integer arithmetic, so every machine agrees.
float ReciprocalSquareRoot(float value)
{
	float q = std::bit_cast<float>(RECIPROCAL_SQUARE_ROOT_MAGIC - (std::bit_cast<uint32_t>(value) >> 1));
	return q * 0.5f * (3.0f - value * (q * q));
}
}

void Simulation::UpdateParticles(int start, int end)
{
	particlesChanged = 0;
	// Updates change no record, script mode, legacy switch, gravity mode or water equalisation switch, so the steps,
	// stages and movement classes are known for the whole call; changes made between calls take effect in the next.
	std::array<ElementSteps, PT_NUM> steps;
	bool scripted = AnyScriptUpdate();
	bool sparking = AnyCellSparking(electricityMap);
	// Switching the field on mid-loop zeroes it, and a computed field only arrives at the start of a frame.
	bool fieldRunning = gravity->IsEnabled();
	for (int t = 0; t < PT_NUM; t++)
	{
		uint8_t heat = HeatSteps(t);
		uint8_t motion = MarkedMotionSteps(MotionSteps(elements[t], t, gravityMode, fieldRunning), elements[t],
			ConductionDrawTakesNumber(elements[t], heat));
		steps[t] = {motion, MiddleStages(elements[t], t, scripted, legacyEnable, sparking, fieldRunning, motion),
			MovementClassForCall(t, !scripted), heat};
	}
	// A copy the optimiser cannot merge with this: the loop then keeps the pointer in a register of its own
	// instead of reading it back from the stack for every map and table. The index is pointer wide, which spares
	// widening it for each particle.
	Simulation* self = this;
	asm("" : "+r"(self));
	// The generator is taken once here, on the thread that runs the loop, which spares each particle the test
	// of whether its thread's generator is built yet.
	RandomGenerator& random = RandomGenerator::Instance();
	// The last index only grows while the loop runs (a clear lowers it, but leaves every slot above it empty), and
	// slots above it are free: passes up to the last index known at their start, one after another while it grew,
	// visit the particles the loop would visit testing it for each, in the same order, with one comparison each.
	for (ptrdiff_t i = start;;)
	{
		ptrdiff_t last = std::min(ptrdiff_t(end), ptrdiff_t(self->lastParticleIndex));
		if (i > last)
		{
			break;
		}
		for (; i <= last; i++)
		{
			if (self->parts[i].type)
			{
				self->UpdateParticle<true>(int(i), steps.data(), random);
			}
		}
	}
	if (framerender)
	{
		framerender--;
	}
}

bool Simulation::ConductionDrawTakesNumber(const Element& element, uint8_t heat)
{
	const RandomGenerator before(1, 1);
	RandomGenerator probe = before;
	DrawConduction(element, heat, probe);
	return probe != before;
}

template<bool inLoop>
void Simulation::UpdateParticle(int i, const ElementSteps* steps, RandomGenerator& random)
{
	Particle& part = parts[i];
	int t = part.type;
	int x = PixelOf(part.x);
	int y = PixelOf(part.y);
	if (OutsideField(x, FIELD_LAST_X) || OutsideField(y, FIELD_LAST_Y)) [[unlikely]]
	{
		KillPart(i);
		return;
	}
	int cell = int(unsigned(y) / CELL) * XCELLS + int(unsigned(x) / CELL);
	uint8_t motion = steps[t].motion;
	if constexpr (inLoop)
	{
		// The walls and radial gravity call functions.
		if (Cells(wallMap)[cell] != WL_ERASE || (motion & MOTION_FALLS_TO_CENTRE)) [[unlikely]]
		{
			simulation::OutOfLine([=, this, &random] { UpdateParticle<false>(i, steps, random); });
			return;
		}
	}
	else if (Cells(wallMap)[cell] != WL_ERASE && !PassesWall(i, t, cell))
	{
		return;
	}

	// The table is never resized, so the pointer holds while callbacks run or change the particle's type.
	const Element* records = elements.data();
	// Most particles of a full field only fall, and most of the rest, solids, take none of the steps: told by one
	// comparison each, their steps take no test of the other bits.
	OwnAcceleration own;
	bool conducts;
	if (motion == MOTION_FALLS)
	{
		own = ExchangeAndAccelerate(*this, records[t], t, MOTION_FALLS, part, x, y, cell, random);
		conducts = DrawConduction(records[t], steps[t].heat, random);
	}
	else if (motion == MOTION_NONE_NEVER_CONDUCTS)
	{
		own = ExchangeAndAccelerate(*this, records[t], t, 0, part, x, y, cell, random);
		random.Next64();
		conducts = false;
	}
	else
	{
		own = motion == 0 ? ExchangeAndAccelerate(*this, records[t], t, 0, part, x, y, cell, random) :
							ExchangeAndAccelerate(*this, records[t], t, motion, part, x, y, cell, random);
		conducts = DrawConduction(records[t], steps[t].heat, random);
	}
	NeighbourCounts around = {OtherNeighbours(ReadNeighbourRows(pmap.get(), x, y), t), UNCOUNTED};
	UpdateFromHeat<inLoop>(i, x, y, cell, t, conducts, around, own.x, own.y, steps, random);
}

template<bool inLoop>
void Simulation::UpdateFromMiddle(int i, int x, int y, int t, NeighbourCounts around, bool transitioned,
	float ownX, float ownY, const ElementSteps* steps, RandomGenerator& random)
{
	// The steps so far run no element code but for a temperature transition, after which the particle does not
	// move, so until the middle stages say otherwise its position lies on (x, y).
	bool onPixel = true;
	if (steps[t].middle)
	{
		if constexpr (inLoop)
		{
			// Quiet water, most of a water field, has nothing to do here; every other stage may call element code.
			bool quietWater =
				steps[t].middle == STAGE_WATER_UPDATE && Element_WATR::isQuiet(parts.get(), pmap.get(), x, y);
			if (!quietWater)
			{
				bool direct = steps[t].middle & STAGE_DIRECT_UPDATE;
				if (direct && !PressureMayAct(*this, elements[t], steps[t].middle, x, y))
				{
					bool moves = false;
					bool quick = (steps[t].middle & STAGE_PIPE_UPDATE) &&
						Element_PIPE::takeQuickPart(elements.data(), parts.get(), pmap.get(), i, x, y, moves);
					if (quick)
					{
						UpdatePipeDirectly(i, x, y, t, around, moves, steps, random);
						return;
					}
					UpdateDirectly(i, x, y, t, around, ownX, ownY, steps, random);
					return;
				}
				simulation::OutOfLine([=, this, &random] {
					UpdateFromMiddle<false>(i, x, y, t, around, transitioned, ownX, ownY, steps, random);
				});
				return;
			}
		}
		else
		{
			MiddleOutcome outcome = RunMiddleStages(i, x, y, t, around, transitioned, steps);
			if (outcome == MiddleOutcome::Done)
			{
				return;
			}
			onPixel = outcome == MiddleOutcome::OnPixel;
		}
	}
	// The flag first: it is at hand, where the type must be read again. In the loop no element code has run, which
	// alone removes a particle here.
	if (!inLoop && (transitioned || !parts[i].type))
	{
		return;
	}
	UpdateMovement<inLoop>(i, x, y, t, around.other, ownX, ownY, random, onPixel, steps[t].movement);
}

template void Simulation::UpdateFromMiddle<true>(int i, int x, int y, int t, NeighbourCounts around,
	bool transitioned, float ownX, float ownY, const ElementSteps* steps, RandomGenerator& random);
template void Simulation::UpdateFromMiddle<false>(int i, int x, int y, int t, NeighbourCounts around,
	bool transitioned, float ownX, float ownY, const ElementSteps* steps, RandomGenerator& random);

// The general way's stages for this particle are its pressure stage, which does nothing here, and its update; in
// the loop no element code has run yet, so the particle still exists, has not transitioned and lies on (x, y).
void Simulation::UpdateDirectly(int i, int x, int y, int t, NeighbourCounts around, float ownX, float ownY,
	const ElementSteps* steps, RandomGenerator& random)
{
	// The loop's way counts no empty neighbours before this.
	around.empty = EmptyNeighboursBeside(pmap.get(), around.other, x, y);
	if (RunBuiltInUpdate(i, x, y, t, around.empty, around.other) || !parts[i].type || AtRest(parts[i]))
	{
		return;
	}
	simulation::OutOfLine([=, this, &random] {
		UpdateMovement<false>(i, x, y, t, around.other, ownX, ownY, random, false, steps[t].movement);
	});
}

// The rest of a pipe's update after its quick part, and what the direct way does after it.
void Simulation::UpdatePipeDirectly(int i, int x, int y, int t, NeighbourCounts around, bool moves,
	const ElementSteps* steps, RandomGenerator& random)
{
	// Whether a neighbour of another element lies beside the pipe holds along whole rows of a field, where whether
	// its load moves follows no pattern: the row's test comes first, and the load's, opaque to the optimiser, stays
	// one branch instead of one for each of its two bits.
	asm("" : "+r"(moves));
	if (around.other || moves)
	{
		if (around.other)
		{
			around.empty = EmptyNeighboursBeside(pmap.get(), around.other, x, y);
			Element_PIPE::moveAndExchange(this, i, x, y, around.empty, around.other, moves);
		}
		else
		{
			Element_PIPE::moveLoad(this, i, x, y);
		}
		if (!parts[i].type)
		{
			return;
		}
	}
	// One at rest has no movement to take.
	if (!AtRest(parts[i]))
	{
		HandOverPipeToMovement(i, x, y, t, around.other, steps, random);
	}
}

void Simulation::HandOverPipeToMovement(int i, int x, int y, int t, int other, const ElementSteps* steps,
	RandomGenerator& random)
{
	UpdateMovement<false>(i, x, y, t, other, 0.0f, 0.0f, random, false, steps[t].movement);
}

void Simulation::CountEmptyNeighbours(NeighbourCounts& around, int x, int y) const
{
	if (around.empty == UNCOUNTED)
	{
		around.empty = EmptyNeighboursBeside(pmap.get(), around.other, x, y);
	}
}

// Wall sparks, pressure, the update callbacks and the legacy rules, each only where it can act. Each test reads
// the stages of the particle's element as it is then. Only element code (the updates and the callbacks of a type
// change) moves a particle or changes the position map, and every stage but quiet water's may run some: the
// updates take the neighbours counted before any of it ran.
Simulation::MiddleOutcome Simulation::RunMiddleStages(int i, int& x, int& y, int& t, NeighbourCounts& around,
	bool& transitioned, const ElementSteps* steps)
{
	int nt = around.other;
	// Water with no other stage, the common case of a water field; quiet water's update would do nothing.
	if (steps[t].middle == STAGE_WATER_UPDATE)
	{
		if (Element_WATR::isQuiet(parts.get(), pmap.get(), x, y))
		{
			return MiddleOutcome::OnPixel;
		}
		CountEmptyNeighbours(around, x, y);
		bool done = RunBuiltInUpdate(i, x, y, t, around.empty, nt);
		return done ? MiddleOutcome::Done : MiddleOutcome::MayHaveMoved;
	}
	// Both may change the particle's element, and with it the map, before the updates of the new element run.
	if (steps[t].middle & (STAGE_WALL_SPARK | STAGE_PRESSURE))
	{
		CountEmptyNeighbours(around, x, y);
	}
	if ((steps[t].middle & STAGE_WALL_SPARK) && SparkFromWalls(i, x, y, t))
	{
		return MiddleOutcome::Done;
	}
	if ((steps[t].middle & STAGE_PRESSURE) && UpdatePressure(i, x, y, t, transitioned))
	{
		return MiddleOutcome::Done;
	}
	if (steps[t].middle & (STAGE_BUILT_IN_UPDATE | STAGE_WATER_UPDATE))
	{
		bool quiet = (steps[t].middle & STAGE_WATER_UPDATE) && Element_WATR::isQuiet(parts.get(), pmap.get(), x, y);
		if (!quiet)
		{
			CountEmptyNeighbours(around, x, y);
			if (RunBuiltInUpdate(i, x, y, t, around.empty, nt))
			{
				return MiddleOutcome::Done;
			}
		}
	}
	else if (steps[t].middle & STAGE_SCRIPTED_UPDATES)
	{
		CountEmptyNeighbours(around, x, y);
		if (RunUpdateStage(i, x, y, t, around.empty, nt))
		{
			return MiddleOutcome::Done;
		}
	}
	if (steps[t].middle & STAGE_LEGACY)
	{
		UpdateLegacy(i, x, y);
	}
	return MiddleOutcome::MayHaveMoved;
}

// False when the wall removed the particle or holds it in stasis for this frame. The cell indexes the cell maps
// read as one run of cells, row after row: the loop has it at hand, where its row and column would be kept for this
// rare call.
bool Simulation::PassesWall(int i, int t, int cell)
{
	int wall = Cells(wallMap)[cell];
	int timer = Cells(electricityMap)[cell];
	int properties = elements[t].Properties;
	bool admitted = IsStickFigure(t);
	switch (wall)
	{
	case WL_CNDTW:
	case WL_ABSRB:
	case WL_WALL:
	case WL_AIR:
		break;
	case WL_LIQD:
		admitted = admitted || (properties & TYPE_LIQUID);
		break;
	case WL_POWDR:
		admitted = admitted || (properties & TYPE_PART);
		break;
	case WL_GAS:
		admitted = admitted || (properties & TYPE_GAS);
		break;
	case WL_ENRGY:
		admitted = admitted || (properties & TYPE_ENERGY);
		break;
	case WL_EWALL:
		admitted = admitted || timer > 0;
		break;
	case WL_DTECT:
		admitted = t != PT_METL && t != PT_SPRK;
		if (admitted && timer <= OPEN_STASIS_TIMER)
		{
			ElectrifyWalls(cell % XCELLS, cell / XCELLS);
		}
		break;
	case WL_STASIS:
		return timer > OPEN_STASIS_TIMER;
	default:
		return true;
	}
	if (!admitted)
	{
		KillPart(i);
	}
	return admitted;
}

// Electrified walls next to the pixel spark a resting conductor; a spark in turn electrifies such walls.
// True when the particle was removed.
bool Simulation::SparkFromWalls(int i, int x, int y, int& t)
{
	int cellX = SparkCell(x);
	int cellY = SparkCell(y);
	if (t == PT_SPRK)
	{
		if (SparkElectrifies(wallMap[cellY][cellX]))
		{
			ElectrifyWalls(cellX, cellY);
		}
		return false;
	}
	if (electricityMap[cellY][cellX] != SPARKING_TIMER || parts[i].life != 0 || wallMap[cellY][cellX] == WL_STASIS)
	{
		return false;
	}
	int former = t;
	if (ChangePartType(i, x, y, PT_SPRK))
	{
		return true;
	}
	parts[i].ctype = former;
	parts[i].life = WALL_SPARK_LIFE;
	t = parts[i].type;
	return false;
}

// The built-in and script updates in the order the script mode asks; true when the particle is done.
// The element's own update; true when the particle was removed. A WARP particle may have moved.
bool Simulation::RunBuiltInUpdate(int i, int& x, int& y, int t, int s, int nt)
{
	if (elements[t].Update(this, i, x, y, s, nt, parts.get(), pmap.get()))
	{
		return true;
	}
	if (t == PT_WARP)
	{
		ReadPixel(parts[i], x, y);
	}
	return false;
}

bool Simulation::RunUpdateStage(int i, int& x, int& y, int t, int s, int nt)
{
	if (ElementScripts::updateModes[parts[i].type] == SCRIPT_UPDATE_BEFORE)
	{
		if (RunScriptUpdate(*this, i, x, y, s, nt))
		{
			return true;
		}
		ReadPixel(parts[i], x, y);
	}
	bool replaced = ElementScripts::updateModes[t] == SCRIPT_UPDATE_REPLACE;
	if (elements[t].Update && !replaced && RunBuiltInUpdate(i, x, y, t, s, nt))
	{
		return true;
	}
	int mode = ElementScripts::updateModes[parts[i].type];
	if (mode != SCRIPT_UPDATE_AFTER && mode != SCRIPT_UPDATE_REPLACE)
	{
		return false;
	}
	if (RunScriptUpdate(*this, i, x, y, s, nt))
	{
		return true;
	}
	ReadPixel(parts[i], x, y);
	return false;
}

void Simulation::GetGravityField(int x, int y, float g, float n, float* gx, float* gy) const
{
	int cx = x / CELL;
	int cy = y / CELL;
	*gx = gravityFieldX[cy][cx] * n;
	*gy = gravityFieldY[cy][cx] * n;
	if (gravityMode == GRAVITY_MODE_OFF)
	{
		return;
	}
	if (gravityMode != GRAVITY_MODE_RADIAL)
	{
		*gy += g;
		return;
	}
	if (x == CENTRE_X && y == CENTRE_Y)
	{
		return;
	}
	int dx = x - CENTRE_X;
	int dy = y - CENTRE_Y;
	float q = ReciprocalSquareRoot(float(dx * dx + dy * dy));
	*gx -= float(dx) * g * q;
	*gy -= float(dy) * g * q;
}
