// FIGH: the fighter; here the slot routines that the save loader and the fighter's callbacks share.
#include "simulation/elements/FIGH.h"

#include "simulation/Simulation.h"
#include "simulation/elements/STKM.h"

bool Element_FIGH::hasFreeSlot(Simulation& sim)
{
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
			fighter.present = 1;
			fighter.emitElement = PT_DUST;
			sim.fighterCount++;
			return slot;
		}
	}
	return -1;
}

void Element_FIGH::setupSlot(Simulation& sim, int slot, int particle, int element)
{
	StickFigure& fighter = sim.fighters[slot];
	Element_STKM::initLegs(sim, fighter, particle);
	if (element >= 1 && element < PT_NUM)
	{
		fighter.emitElement = element;
	}
	fighter.present = 1;
}
