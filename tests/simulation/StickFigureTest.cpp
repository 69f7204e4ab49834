// Tests of the stick-figure leg reset and the fighter-slot routines.
#include <algorithm>

#include <gtest/gtest.h>

#include "SimulationTestSupport.h"
#include "simulation/elements/FIGH.h"
#include "simulation/elements/STKM.h"

namespace
{
// Checks how a figure's legs are reset and how fighter slots are claimed and set up. Each test
// starts from a fresh simulation with one particle placed slightly off whole pixels, around which
// the joints are laid. Claiming searches sim->fighters for an entry whose present is not 1, marks
// it and raises fighterCount, while setting up fills a given slot and leaves the count alone. The
// count and the present marks are separate state, so the tests set them independently to reach
// each refusal.
class StickFigures : public testing::Test
{
protected:
	void SetUp() override
	{
		test::DefineElement(*sim, PT_DUST, TYPE_PART);
		particle = sim->CreatePart(-1, 100, 200, PT_DUST);
		// Rounds to (100, 200). Truncation would give 199 for y and shift the expected y values by
		// one.
		sim->parts[particle].x = 100.4f;
		sim->parts[particle].y = 199.6f;
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	int particle = -1;
};

TEST_F(StickFigures, InitLegsPlacesTheJointsAroundTheRoundedPosition)
{
	StickFigure& figure = sim->player;
	// Every field starts away from zero so that a reset shows. The last two, emitElement and
	// spawnIndex, must survive it.
	figure.controls = 5;
	figure.lastControls = 3;
	figure.present = 1;
	figure.rocketBoots = 1;
	figure.fan = 1;
	figure.framesSinceEmit = 9;
	figure.emitElement = PT_WATR;
	figure.spawnIndex = 17;
	std::fill(std::begin(figure.jointAccel), std::end(figure.jointAccel), 2.0f);

	Element_STKM::initLegs(*sim, figure, particle);

	// Pairs of x and y, relative to (100, 200): (-1, +6) and (-3, +12) for one leg, then (+1, +6)
	// and (+3, +12) for the other, each pair given twice.
	const float expected[16] = {99, 206, 99, 206, 97, 212, 97, 212, 101, 206, 101, 206, 103, 212, 103, 212};
	for (int i = 0; i < 16; i++)
	{
		EXPECT_EQ(figure.joints[i], expected[i]) << "joint value " << i;
	}
	for (float acceleration : figure.jointAccel)
	{
		EXPECT_EQ(acceleration, 0.0f);
	}
	EXPECT_EQ(figure.controls, 0);
	EXPECT_EQ(figure.lastControls, 0);
	EXPECT_EQ(figure.present, 0);
	EXPECT_EQ(figure.rocketBoots, 0);
	EXPECT_EQ(figure.fan, 0);
	EXPECT_EQ(figure.framesSinceEmit, 0);
	EXPECT_EQ(figure.emitElement, PT_WATR);
	EXPECT_EQ(figure.spawnIndex, 17);
}

TEST_F(StickFigures, ClaimSlotTakesTheFirstSlotNotInUse)
{
	sim->fighters[0].present = 1;
	sim->fighters[1].present = 2;
	sim->fighterCount = 1;
	EXPECT_TRUE(Element_FIGH::hasFreeSlot(*sim));
	EXPECT_EQ(Element_FIGH::claimSlot(*sim), 1) << "only a spawned byte of exactly 1 marks a slot in use";
	EXPECT_EQ(sim->fighters[1].present, 1);
	EXPECT_EQ(sim->fighters[1].emitElement, PT_DUST);
	EXPECT_EQ(sim->fighterCount, 2);
	EXPECT_EQ(Element_FIGH::claimSlot(*sim), 2);
	EXPECT_EQ(sim->fighterCount, 3);
}

TEST_F(StickFigures, ClaimSlotRefusesAtOneHundredFightersOrWithoutAFreeSlot)
{
	// The count alone causes this refusal: slot 0 is still free and must stay untouched.
	sim->fighterCount = MAX_FIGHTERS;
	EXPECT_FALSE(Element_FIGH::hasFreeSlot(*sim));
	EXPECT_EQ(Element_FIGH::claimSlot(*sim), -1);
	EXPECT_EQ(sim->fighters[0].present, 0);
	EXPECT_EQ(sim->fighterCount, MAX_FIGHTERS);

	for (StickFigure& fighter : sim->fighters)
	{
		fighter.present = 1;
	}
	// The opposite case: the count leaves room, but no slot is free, so the search itself comes
	// back with -1.
	sim->fighterCount = 50;
	EXPECT_EQ(Element_FIGH::claimSlot(*sim), -1);
	EXPECT_EQ(sim->fighterCount, 50);
}

TEST_F(StickFigures, ClaimingEveryFreeSlotFillsTheTableInOrder)
{
	for (int slot = 0; slot < MAX_FIGHTERS; slot++)
	{
		// Nothing is reset between rounds, so each claim has to mark its slot for the next one to
		// move on.
		ASSERT_EQ(Element_FIGH::claimSlot(*sim), slot);
	}
	EXPECT_EQ(sim->fighterCount, MAX_FIGHTERS);
	EXPECT_EQ(Element_FIGH::claimSlot(*sim), -1);
}

TEST_F(StickFigures, SetupSlotResetsTheLegsAndTakesAValidElement)
{
	StickFigure& fighter = sim->fighters[7];
	fighter.emitElement = PT_DUST;
	fighter.rocketBoots = 1;
	Element_FIGH::setupSlot(*sim, 7, particle, PT_WATR);
	EXPECT_EQ(fighter.emitElement, PT_WATR);
	EXPECT_EQ(fighter.present, 1);
	EXPECT_EQ(fighter.rocketBoots, 0);
	EXPECT_EQ(fighter.joints[0], 99.0f);
	// Index 13 is the y of the seventh pair: 200 + 12.
	EXPECT_EQ(fighter.joints[13], 212.0f);
	EXPECT_EQ(sim->fighterCount, 0) << "setting up does not count the slot";

	// These lie just outside or below the accepted range of 1 to PT_NUM - 1. A refused element
	// leaves the one set before, here PT_WATR.
	for (int element : {0, -1, PT_NUM})
	{
		Element_FIGH::setupSlot(*sim, 7, particle, element);
		EXPECT_EQ(fighter.emitElement, PT_WATR) << element;
	}
	Element_FIGH::setupSlot(*sim, 7, particle, PT_NUM - 1);
	EXPECT_EQ(fighter.emitElement, PT_NUM - 1);
}
}
