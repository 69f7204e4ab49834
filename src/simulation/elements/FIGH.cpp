// FIGH: the fighter, a computer-steered stick figure that hunts the nearer player; and its slots among the
// simulation's fighter records, shared with the save loader.
#include "simulation/elements/FIGH.h"

#include "common/Truncation.h"
#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"
#include "simulation/elements/STKM.h"
#include "simulation/elements/StickFigure.h"

namespace
{
// Bits of one control mask. Steer sets either LEFT or RIGHT and may add UP, so a jump to the left
// is 1 | 4 = 5.
constexpr int CONTROL_LEFT = 1;
constexpr int CONTROL_RIGHT = 2;
constexpr int CONTROL_UP = 4;
constexpr int CONTROL_ACTION = 8;

// Leg values: the first knee's previous position is the target point of a player; the feet's positions and
// previous x steer the fighter's steps.
constexpr int TARGET_X = 2;
constexpr int TARGET_Y = 3;
constexpr int FIRST_FOOT_X = 4;
constexpr int FIRST_FOOT_Y = 5;
constexpr int FIRST_FOOT_PREVIOUS_X = 6;
constexpr int SECOND_FOOT_X = 12;
constexpr int SECOND_FOOT_Y = 13;
constexpr int SECOND_FOOT_PREVIOUS_X = 14;

// Within this squared distance the fighter stops steering and attacks.
constexpr int CLOSE_DISTANCE = 600;
// Both limits are in kelvin and are compared with an element's default temperature, not with that
// of a live particle.
constexpr float COLD_WEAPON = 243.0f;
constexpr float HOT_WEAPON = 323.0f;

// A particle that got no slot carries -1 in "tmp", so "tmp" has to pass this test before it
// indexes the fighter records.
bool IsSlot(int slot)
{
	return slot >= 0 && slot < MAX_FIGHTERS;
}

// Tells whether emitting this element is worth an attack: it harms by its properties, or is by
// default at most 243 K or at least 323 K.
bool IsDangerous(const Simulation& sim, int element)
{
	if (element == PT_LIGH || element == PT_NEUT)
	{
		return true;
	}
	// Has to come before the table lookup below, which a number outside 0..PT_NUM - 1 would take
	// out of bounds.
	if (element < 0 || element >= PT_NUM)
	{
		return false;
	}
	const Element& record = sim.elements[element];
	return (record.Properties & (PROP_DEADLY | PROP_RADIOACTIVE)) || record.DefaultProperties.temp <= COLD_WEAPON ||
		record.DefaultProperties.temp >= HOT_WEAPON;
}

// The fighter could move into the point given by two leg values.
bool IsOpen(const Simulation& sim, float x, float y)
{
	return sim.EvalMove(PT_FIGH, TruncateToInt(x), TruncateToInt(y)) != 0;
}

// Measured to the player's leg point, the same one update steers for. The root is left out because
// the results are only compared with each other.
double SquaredDistance(const StickFigure& player, int x, int y)
{
	double dx = player.joints[TARGET_X] - float(x);
	double dy = player.joints[TARGET_Y] - float(y);
	return dy * dy + dx * dx;
}

// The nearer player figure on the field, STKM on a tie; null when neither is.
const StickFigure* Target(const Simulation& sim, int x, int y)
{
	if (sim.player.present && sim.player2.present)
	{
		return SquaredDistance(sim.player2, x, y) < SquaredDistance(sim.player, x, y) ? &sim.player2 : &sim.player;
	}
	if (sim.player.present)
	{
		return &sim.player;
	}
	return sim.player2.present ? &sim.player2 : nullptr;
}

// Walking toward a target far away: turn back at a drop, jump at an obstacle or a drop under the next step.
uint8_t Steer(const Simulation& sim, const StickFigure& fighter, int x, int y, int targetX, int targetY)
{
	// The target's side picks the leading foot: the first when going left, the second when going
	// right. A target straight above or below counts as right.
	const float* leg = fighter.joints;
	bool targetLeft = x > targetX;
	bool flying = fighter.rocketBoots;
	uint8_t command;
	if (targetLeft)
	{
		// y grows downward. With the foot at (100, 200) this probes (90, 206) and (90, 203); both
		// must be open to count as a drop, so a shallow dip does not turn the fighter round.
		bool dropAhead = IsOpen(sim, leg[FIRST_FOOT_X] - 10, leg[FIRST_FOOT_Y] + 6) &&
			IsOpen(sim, leg[FIRST_FOOT_X] - 10, leg[FIRST_FOOT_Y] + 3);
		command = !flying && dropAhead ? CONTROL_RIGHT : CONTROL_LEFT;
	}
	else
	{
		bool dropAhead = IsOpen(sim, leg[SECOND_FOOT_X] + 10, leg[SECOND_FOOT_Y] + 6) &&
			IsOpen(sim, leg[SECOND_FOOT_X] + 10, leg[SECOND_FOOT_Y] + 3);
		command = !flying && dropAhead ? CONTROL_LEFT : CONTROL_RIGHT;
	}
	if (flying)
	{
		// With rocket boots drops and obstacles are ignored; UP is held only while the fighter is
		// lower than its target.
		return y > targetY ? command | CONTROL_UP : command;
	}
	bool jump;
	if (targetLeft)
	{
		// Jumps when the spot 4 ahead of and 1 above either foot is blocked, or when there is no
		// ground where the leading foot will land. That landing point repeats the foot's last
		// move: now at 100 and before at 103 gives 2 * 100 - 103 = 97.
		jump = !IsOpen(sim, leg[FIRST_FOOT_X] - 4, leg[FIRST_FOOT_Y] - 1) ||
			!IsOpen(sim, leg[SECOND_FOOT_X] - 4, leg[SECOND_FOOT_Y] - 1) ||
			IsOpen(sim, 2 * leg[FIRST_FOOT_X] - leg[FIRST_FOOT_PREVIOUS_X], leg[FIRST_FOOT_Y] + 5);
	}
	else
	{
		jump = !IsOpen(sim, leg[FIRST_FOOT_X] + 4, leg[FIRST_FOOT_Y] - 1) ||
			!IsOpen(sim, leg[SECOND_FOOT_X] + 4, leg[SECOND_FOOT_Y] - 1) ||
			IsOpen(sim, 2 * leg[SECOND_FOOT_X] - leg[SECOND_FOOT_PREVIOUS_X], leg[SECOND_FOOT_Y] + 5);
	}
	return jump ? command | CONTROL_UP : command;
}
}

void Element::Element_FIGH()
{
	Identifier = "DEFAULT_PT_FIGH";
	Name = "FIGH";
	Colour = 0xFFE0A0;
	MenuVisible = 1;
	MenuSection = SC_SPECIAL;
	Enabled = 1;
	Properties = PROP_NOCTYPEDRAW;
	Description = "Fighter. Tries to kill stickmen. You must first give it an element to kill him with.";
	Advection = 0.5f;
	AirDrag = 0.0f;
	AirLoss = 0.2f;
	Loss = 1.0f;
	Collision = 0.0f;
	Gravity = 0.0f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 0;
	Weight = 50;
	HeatConduct = 0;
	DefaultProperties.temp = 309.75f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	NewtonianGravity = 0.0f;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	// Past this temperature the fighter turns into FIRE; the other three transitions are off.
	HighTemperature = 620.0f;
	HighTemperatureTransition = PT_FIRE;
	Update = &Element_FIGH::update;
	Graphics = &Element_STKM::graphics;
	CreateAllowed = &Element_FIGH::createAllowed;
	// This callback ties the particle to its fighter record: the slot is claimed and released
	// there, not in update.
	ChangeType = &Element_FIGH::changeType;
	DefaultProperties.life = 100;
}

int Element_FIGH::update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap)
{
	Particle& self = parts[i];
	// changeType leaves -1 in "tmp" when no record was free. Such a fighter has no figure to run,
	// so it is removed before "tmp" is used as an index.
	if (!IsSlot(self.tmp))
	{
		sim->KillPart(i);
		return 1;
	}
	// Recomputed on each run: 1 while there is a player to hunt, otherwise 0.
	self.tmp2 = 0;
	StickFigure& fighter = sim->fighters[self.tmp];
	const StickFigure* target = Target(*sim, x, y);
	if (!target)
	{
		fighter.controls = 0;
	}
	else
	{
		self.tmp2 = 1;
		int targetX = TruncateToInt(target->joints[TARGET_X]);
		int targetY = TruncateToInt(target->joints[TARGET_Y]);
		// 64 bits keep the squares below from overflowing when a leg value is far off the field.
		int64_t dx = int64_t(targetX) - x;
		int64_t dy = int64_t(targetY) - y;
		// The limit is about 24 pixels: an offset of (20, 14) gives 596 and is close, (20, 15)
		// gives 625 and is not.
		if (dx * dx + dy * dy < CLOSE_DISTANCE)
		{
			if (IsDangerous(*sim, fighter.emitElement))
			{
				// ORed in, so the fighter keeps the walking bits of its last steering while it
				// attacks. Once the target is farther off, Steer's result replaces the whole mask
				// and ends the attack.
				fighter.controls |= CONTROL_ACTION;
			}
		}
		else
		{
			fighter.controls = Steer(*sim, fighter, x, y, targetX, targetY);
		}
	}
	// Has to follow the steering: stickmanRun then gets a figure whose two masks are equal.
	fighter.lastControls = fighter.controls;
	Element_STKM::stickmanRun(fighter, sim, i, x, y, s, nt, parts, pmap);
	return 0;
}

bool Element_FIGH::createAllowed(Simulation* sim, int, int, int, int)
{
	return hasFreeSlot(*sim);
}

void Element_FIGH::changeType(Simulation* sim, int i, int, int, int, int to)
{
	Particle& self = sim->parts[i];
	if (to != PT_FIGH)
	{
		// The test of "present" keeps a record that is already free from being counted out twice.
		if (IsSlot(self.tmp) && sim->fighters[self.tmp].present)
		{
			sim->fighters[self.tmp].present = 0;
			// setupSlot marks records without counting them, so more can be freed than were
			// counted; the count must not drop below 0.
			if (sim->fighterCount > 0)
			{
				sim->fighterCount--;
			}
		}
		return;
	}
	int slot = claimSlot(*sim);
	// Stored even when it is -1, which is how update recognises a fighter without a record.
	self.tmp = slot;
	if (slot < 0)
	{
		return;
	}
	StickFigure& fighter = sim->fighters[slot];
	Element_STKM::initLegs(*sim, fighter, i);
	fighter.emitElement = PT_DUST;
	fighter.present = 1;
}

bool Element_FIGH::hasFreeSlot(Simulation& sim)
{
	// Goes by the count alone and does not look at the records.
	return sim.fighterCount < MAX_FIGHTERS;
}

int Element_FIGH::claimSlot(Simulation& sim)
{
	if (!hasFreeSlot(sim))
	{
		return -1;
	}
	for (int slot = 0; slot < MAX_FIGHTERS; slot++)
	{
		StickFigure& fighter = sim.fighters[slot];
		if (fighter.present != 1)
		{
			// Marked and counted before the index is handed out, so the next claim cannot return
			// the same record.
			fighter.present = 1;
			fighter.emitElement = PT_DUST;
			sim.fighterCount++;
			return slot;
		}
	}
	// Reached when the count still shows room but each record is marked, which setupSlot can bring
	// about. Callers must handle -1 even after hasFreeSlot said true.
	return -1;
}

// The slot is not checked here, so the caller must pass 0..MAX_FIGHTERS - 1.
void Element_FIGH::setupSlot(Simulation& sim, int slot, int particle, int element)
{
	StickFigure& fighter = sim.fighters[slot];
	Element_STKM::initLegs(sim, fighter, particle);
	// An element out of range leaves the record's present one in place, for example the DUST that
	// claimSlot set.
	if (element >= 1 && element < PT_NUM)
	{
		fighter.emitElement = element;
	}
	fighter.present = 1;
}
