// Tests of the fighter: its record, its slots among the simulation's fighter records, choosing a player to chase,
// walking, turning back, jumping and attacking.
#include <gtest/gtest.h>

#include "../simulation/ElementUpdateSupport.h"
#include "MatterRecordRows.h"
#include "simulation/MenuSection.h"
#include "simulation/elements/FIGH.h"
#include "simulation/elements/STKM.h"

namespace
{
namespace support = test::element;

constexpr int X = 100;
constexpr int Y = 100;
constexpr int TEST_ELEMENT = 300;

TEST(FighterRecord, MatchesTheDefinitionTable)
{
	support::DefinitionRow row{ PT_FIGH, &Element::Element_FIGH, "DEFAULT_PT_FIGH", "FIGH",
		"Fighter. Tries to kill stickmen. You must first give it an element to kill him with.", 0xFFE0A0, SC_SPECIAL, 1,
		1, PROP_NOCTYPEDRAW, 0.5f, 0.0f, 0.2f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0, 0, 0, 0, 0x3FFFFFFF, 50, 0,
		-257.0f, NT, 257.0f, NT, -1.0f, NT, 620.0f, PT_FIRE };
	Element defined;
	defined.Element_FIGH();
	const Element* records[] = { &defined, &GetElementTable()[PT_FIGH] };
	for (const Element* element : records)
	{
		support::ExpectDefinedFields(*element, row);
		EXPECT_EQ(element->Update, &Element_FIGH::update);
		EXPECT_EQ(element->Graphics, &Element_STKM::graphics);
		EXPECT_EQ(element->Create, nullptr);
		EXPECT_EQ(element->CreateAllowed, &Element_FIGH::createAllowed);
		EXPECT_EQ(element->ChangeType, &Element_FIGH::changeType);
		EXPECT_EQ(element->CtypeDraw, nullptr);
		EXPECT_EQ(element->DefaultProperties.life, 100);
		EXPECT_EQ(element->DefaultProperties.temp, 309.75f);
	}
}

class Fighters : public testing::Test
{
protected:
	int Fighter(int x, int y)
	{
		return sim->CreatePart(-1, x, y, PT_FIGH);
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

TEST_F(Fighters, AHundredSlotsAndTheLowestFreeOneIsTakenNext)
{
	std::vector<int> fighters;
	for (int k = 0; k < MAX_FIGHTERS; k++)
	{
		int i = Fighter(10 + 5 * (k % 100), 50 + 20 * (k / 100));
		ASSERT_GE(i, 0) << k;
		EXPECT_EQ(sim->parts[i].tmp, k);
		EXPECT_EQ(sim->fighters[k].present, 1);
		EXPECT_EQ(sim->fighters[k].emitElement, PT_DUST);
		fighters.push_back(i);
	}
	EXPECT_EQ(sim->fighterCount, MAX_FIGHTERS);
	EXPECT_EQ(Fighter(10, 200), -1) << "the 101st";

	sim->KillPart(fighters[37]);
	sim->KillPart(fighters[12]);
	EXPECT_EQ(sim->fighterCount, MAX_FIGHTERS - 2);
	EXPECT_EQ(sim->fighters[12].present, 0);
	int again = Fighter(10, 200);
	ASSERT_GE(again, 0);
	EXPECT_EQ(sim->parts[again].tmp, 12);
	// The legs hang from the new fighter.
	EXPECT_EQ(sim->fighters[12].joints[12], 13.0f);
	EXPECT_EQ(sim->fighters[12].joints[13], 212.0f);
}

TEST_F(Fighters, ChangingTypeClaimsAndFreesASlot)
{
	int dust = sim->CreatePart(-1, X, Y, PT_DUST);
	ASSERT_FALSE(sim->ChangePartType(dust, X, Y, PT_FIGH));
	EXPECT_EQ(sim->parts[dust].tmp, 0);
	EXPECT_EQ(sim->fighterCount, 1);
	sim->ChangePartType(dust, X, Y, PT_DUST);
	EXPECT_EQ(sim->fighters[0].present, 0);
	EXPECT_EQ(sim->fighterCount, 0);

	// With every slot counted as taken, a particle becoming a fighter gets none and its update removes it.
	sim->fighterCount = MAX_FIGHTERS;
	Element_FIGH::changeType(sim.get(), dust, X, Y, PT_DUST, PT_FIGH);
	EXPECT_EQ(sim->parts[dust].tmp, -1);
}

TEST_F(Fighters, AFighterWithoutAValidSlotIsRemovedAndFreesNothing)
{
	for (int tmp : { -1, 100, 1000 })
	{
		SCOPED_TRACE(tmp);
		int i = Fighter(X, Y);
		ASSERT_GE(i, 0);
		int slot = sim->parts[i].tmp;
		sim->parts[i].tmp = tmp;
		int count = sim->fighterCount;
		EXPECT_EQ(support::RunUpdate(*sim, i), 1);
		EXPECT_EQ(sim->parts[i].type, 0);
		EXPECT_EQ(sim->fighterCount, count);
		EXPECT_EQ(sim->fighters[slot].present, 1) << "its old slot stays taken";
	}
}

TEST_F(Fighters, TheCountNeverDropsBelowZero)
{
	int i = Fighter(X, Y);
	sim->fighterCount = 0;
	sim->KillPart(i);
	EXPECT_EQ(sim->fighterCount, 0);
}

// A fighter at (X, Y) with its legs hanging from it; players are put on the field by their records alone, their
// target point being the first knee's previous position.
class FighterSteering : public testing::Test
{
protected:
	void SetUp() override
	{
		fighter = sim->CreatePart(-1, X, Y, PT_FIGH);
		ASSERT_GE(fighter, 0);
	}

	StickFigure& Record()
	{
		return sim->fighters[sim->parts[fighter].tmp];
	}

	void PutPlayer(StickFigure& player, float x, float y)
	{
		player.present = 1;
		player.joints[2] = x;
		player.joints[3] = y;
	}

	void Floor()
	{
		for (int x = X - 25; x <= X + 25; x++)
		{
			for (int y = Y + 13; y <= Y + 20; y++)
			{
				sim->CreatePart(-1, x, y, PT_DMND);
			}
		}
	}

	// The command the fighter chose; its figure runs after choosing, which leaves the command alone.
	int Command()
	{
		support::RunUpdate(*sim, fighter);
		EXPECT_EQ(Record().lastControls, Record().controls);
		return Record().controls;
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	int fighter = -1;
};

TEST_F(FighterSteering, WithoutPlayersItStandsStill)
{
	Record().controls = 7;
	Record().lastControls = 5;
	EXPECT_EQ(Command(), 0);
	EXPECT_EQ(sim->parts[fighter].tmp2, 0);
}

TEST_F(FighterSteering, ChasesTheNearerPlayerAndTheFirstOnATie)
{
	Floor();
	struct Case
	{
		float firstX, secondX;
		int command;
	} cases[] = {
		{ 150.0f, 50.0f, 2 },
		{ 150.0f, 60.0f, 1 },
		{ 140.0f, 50.0f, 2 },
		{ 50.0f, 150.0f, 1 },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.firstX << " against " << c.secondX);
		PutPlayer(sim->player, c.firstX, float(Y));
		PutPlayer(sim->player2, c.secondX, float(Y));
		Element_STKM::initLegs(*sim, Record(), fighter);
		Record().present = 1;
		EXPECT_EQ(Command(), c.command);
		EXPECT_EQ(sim->parts[fighter].tmp2, 1);
	}
	sim->player.present = 0;
	Element_STKM::initLegs(*sim, Record(), fighter);
	Record().present = 1;
	EXPECT_EQ(Command(), 2) << "the second player alone";
}

// No ground ahead of the leading foot: it turns back, and jumps, since no ground lies under its next step either;
// a flying fighter keeps on and rises toward a target above it.
TEST_F(FighterSteering, TurnsBackAtADropUnlessItFlies)
{
	PutPlayer(sim->player, 150.0f, float(Y));
	EXPECT_EQ(Command(), 1 | 4);
	Element_STKM::initLegs(*sim, Record(), fighter);
	Record().present = 1;
	PutPlayer(sim->player, 50.0f, float(Y));
	EXPECT_EQ(Command(), 2 | 4);

	Element_STKM::initLegs(*sim, Record(), fighter);
	Record().present = 1;
	Record().rocketBoots = 1;
	PutPlayer(sim->player, 150.0f, float(Y - 20));
	EXPECT_EQ(Command(), 2 | 4);
	Element_STKM::initLegs(*sim, Record(), fighter);
	Record().present = 1;
	Record().rocketBoots = 1;
	PutPlayer(sim->player, 150.0f, float(Y + 20));
	EXPECT_EQ(Command(), 2);
}

TEST_F(FighterSteering, JumpsOverAnObstacleAhead)
{
	Floor();
	// Ahead of the second foot (103, 112), one row above it.
	sim->CreatePart(-1, X + 7, Y + 11, PT_DMND);
	PutPlayer(sim->player, 150.0f, float(Y));
	EXPECT_EQ(Command(), 2 | 4);
}

// Within a squared distance of 600 the command stays as it was, and the action is added when the fighter's element
// can hurt: LIGH, NEUT, deadly or radioactive elements, or ones made at 243 K or less or 323 K or more.
TEST_F(FighterSteering, CloseByItAttacksWithADangerousElement)
{
	struct Case
	{
		int element;
		float temperature;
		bool attacks;
	} cases[] = {
		{ PT_DUST, 0.0f, false },
		{ PT_WATR, 0.0f, false },
		{ PT_LIGH, 0.0f, true },
		{ PT_NEUT, 0.0f, true },
		{ PT_ACID, 0.0f, true },
		{ PT_URAN, 0.0f, true },
		{ PT_LNTG, 0.0f, true },
		{ PT_LAVA, 0.0f, true },
		{ TEST_ELEMENT, 243.0f, true },
		{ TEST_ELEMENT, 243.5f, false },
		{ TEST_ELEMENT, 322.5f, false },
		{ TEST_ELEMENT, 323.0f, true },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.element << " at " << c.temperature);
		sim = test::MakeSimulation();
		SetUp();
		test::DefineElement(*sim, TEST_ELEMENT, TYPE_PART).DefaultProperties.temp = c.temperature;
		PutPlayer(sim->player, float(X + 24), float(Y + 3));
		Record().emitElement = c.element;
		Record().controls = 1;
		EXPECT_EQ(Command(), c.attacks ? 9 : 1);
	}
	PutPlayer(sim->player, float(X + 24), float(Y + 5));
	Record().emitElement = PT_LIGH;
	Record().controls = 0;
	EXPECT_NE(Command() & 3, 0) << "at a squared distance of 601 it walks";
}

TEST_F(FighterSteering, AFighterInAPortalKeepsItsSlot)
{
	test::DefineElement(*sim, PT_PRTI, TYPE_SOLID).HeatConduct = 0;
	int portal = sim->CreatePart(-1, X + 5, Y, PT_PRTI);
	sim->parts[portal].temp = 273.15f;
	StickFigure& record = Record();
	Element_STKM::interactWithCell(sim.get(), record, fighter, X + 5, Y);
	EXPECT_EQ(sim->parts[fighter].type, 0);
	EXPECT_EQ(record.present, 1);
	EXPECT_EQ(sim->fighterCount, 1);
	EXPECT_EQ(sim->portalParticles[3][1][0].type, PT_FIGH);
	EXPECT_EQ(sim->portalParticles[3][1][0].tmp, 0);
}
}
