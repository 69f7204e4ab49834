// Tests of the player figures and their spawn points: records, the emitted-element rule, creation, removal and
// respawning.
#include <gtest/gtest.h>

#include "../simulation/FrameTestSupport.h"
#include "MatterRecordRows.h"
#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/elements/SPAWN.h"
#include "simulation/elements/SPAWN2.h"
#include "simulation/elements/STKM.h"
#include "simulation/elements/STKM2.h"

namespace
{
namespace support = test::element;

// Pairs the shared definition fields with what only the figure tests compare: five callbacks and
// the default temperature and life. The base part takes the inner braces of each row, so a new
// field in DefinitionRow shifts the positional values there.
struct FigureRow : support::DefinitionRow
{
	UpdateCallback update;
	GraphicsCallback graphics;
	CreateCallback create;
	CreateAllowedCallback createAllowed;
	ChangeTypeCallback changeType;
	float temperature;
	int life;
};

// Callbacks are compared by address, so a row names the exact function expected and nullptr where
// the element must have none. CtypeDraw, IconDraw, ctype, tmp and tmp2 have no column in the row
// because the four elements share the same values for them; an element that needs another value
// first needs a new field.
void ExpectFigureRecord(const Element& element, const FigureRow& row)
{
	support::ExpectDefinedFields(element, row);
	EXPECT_EQ(element.Update, row.update);
	EXPECT_EQ(element.Graphics, row.graphics);
	EXPECT_EQ(element.Create, row.create);
	EXPECT_EQ(element.CreateAllowed, row.createAllowed);
	EXPECT_EQ(element.ChangeType, row.changeType);
	EXPECT_EQ(element.CtypeDraw, nullptr);
	EXPECT_EQ(element.IconDraw, nullptr);
	EXPECT_EQ(element.DefaultProperties.temp, row.temperature);
	EXPECT_EQ(element.DefaultProperties.life, row.life);
	EXPECT_EQ(element.DefaultProperties.ctype, 0);
	EXPECT_EQ(element.DefaultProperties.tmp, 0);
	EXPECT_EQ(element.DefaultProperties.tmp2, 0);
}

TEST(StickFigureRecords, MatchTheDefinitionBlocks)
{
	// The second figure has its own update, create and change callbacks but shares the graphics
	// function of the first. The two spawn points have neither update nor create, only the
	// callbacks that allow creation and follow type changes.
	const FigureRow rows[] = {
		{ { PT_STKM, &Element::Element_STKM, "DEFAULT_PT_STKM", "STKM",
			  "Stickman. Don't kill him! Control with the arrow keys.", 0xFFE0A0, SC_SPECIAL, 1, 1, PROP_NOCTYPEDRAW,
			  0.5f, 0.0f, 0.2f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0, 0, 0, 0, 0x3FFFFFFF, 50, 0, -257.0f, NT,
			  257.0f, NT, -1.0f, NT, 620.0f, PT_FIRE },
			&Element_STKM::update, &Element_STKM::graphics, &Element_STKM::create, &Element_STKM::createAllowed,
			&Element_STKM::changeType, 309.75f, 100 },
		{ { PT_STKM2, &Element::Element_STKM2, "DEFAULT_PT_STKM2", "STK2",
			  "Second stickman. Don't kill him! Control with wasd.", 0x6464FF, SC_SPECIAL, 1, 1, PROP_NOCTYPEDRAW,
			  0.5f, 0.0f, 0.2f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0, 0, 0, 0, 0x3FFFFFFF, 50, 0, -257.0f, NT,
			  257.0f, NT, -1.0f, NT, 620.0f, PT_FIRE },
			&Element_STKM2::update, &Element_STKM::graphics, &Element_STKM2::create, &Element_STKM2::createAllowed,
			&Element_STKM2::changeType, 309.75f, 100 },
		{ { PT_SPAWN, &Element::Element_SPAWN, "DEFAULT_PT_SPAWN", "SPWN", "STKM spawn point.", 0xAAAAAA, SC_SOLIDS,
			  0, 1, TYPE_SOLID, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 0, 0, 0, 1, 0x3FFFFFFF, 100,
			  0, -257.0f, NT, 257.0f, NT, -1.0f, NT, 10000.0f, NT },
			nullptr, &Element::defaultGraphics, nullptr, &Element_SPAWN::createAllowed, &Element_SPAWN::changeType,
			295.15f, 0 },
		{ { PT_SPAWN2, &Element::Element_SPAWN2, "DEFAULT_PT_SPAWN2", "SPWN2", "STK2 spawn point.", 0xAAAAAA,
			  SC_SOLIDS, 0, 1, TYPE_SOLID, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 0, 0, 0, 1,
			  0x3FFFFFFF, 100, 0, -257.0f, NT, 257.0f, NT, -1.0f, NT, 10000.0f, NT },
			nullptr, &Element::defaultGraphics, nullptr, &Element_SPAWN2::createAllowed, &Element_SPAWN2::changeType,
			295.15f, 0 },
	};
	for (const FigureRow& row : rows)
	{
		SCOPED_TRACE(row.identifier);
		// Each row is checked twice: on a fresh Element filled by calling the definition member
		// function, and on the entry at the row's number in the table. The second check fails when
		// a definition is right but stored under another number.
		Element element;
		(element.*row.define)();
		ExpectFigureRecord(element, row);
		ExpectFigureRecord(GetElementTable()[row.number], row);
	}
}

// The simulation pointer is null, so the graphics function has to work without touching it. The
// expected return value of 1 is the "kept" of the test's name.
TEST(StickFigureLook, IsTheStickmanModeWithoutColourAndKept)
{
	Particle particle{};
	// Every output starts non-zero and the fire values differ, so a value that was cleared can be
	// told from one that was left alone.
	int mode = PMODE_FLAT, cola = 255, colr = 10, colg = 20, colb = 30, firea = 1, firer = 2, fireg = 3, fireb = 4;
	EXPECT_EQ(Element_STKM::graphics(nullptr, &particle, 0, 0, mode, cola, colr, colg, colb, firea, firer, fireg,
				  fireb),
		1);
	// Equality shows that the mode replaces PMODE_FLAT instead of being added to it.
	EXPECT_EQ(mode, PSPEC_STICKMAN);
	// The four values start with a sum of 315, and one sum of 0 checks them together.
	EXPECT_EQ(cola + colr + colg + colb, 0);
	EXPECT_EQ(firea, 1);
	EXPECT_EQ(fireb, 4);
}

// Falling, flowing, blowing and shining elements are taken, and LOLZ and LOVE; solids are not; TESC and LIGH give
// LIGH; a figure in rocket boots ignores plasma; numbers outside the table are refused.
TEST(EmittedElement, FollowsTheOfferRule)
{
	// Each figure starts with PT_OIL, which no row offers, so an expected PT_OIL means that the
	// offer was refused. PT_NUM is the first number past the table and -1 the last before it; both
	// edges must be refused without reading the table.
	struct Case
	{
		int offered;
		bool rocketBoots;
		int emitted;
	} cases[] = {
		{ PT_SAND, false, PT_SAND },
		{ PT_WATR, false, PT_WATR },
		{ PT_GAS, false, PT_GAS },
		{ PT_PHOT, false, PT_PHOT },
		{ PT_LOLZ, false, PT_LOLZ },
		{ PT_LOVE, false, PT_LOVE },
		{ PT_METL, false, PT_OIL },
		{ PT_NONE, false, PT_OIL },
		{ PT_TESC, false, PT_LIGH },
		{ PT_LIGH, false, PT_LIGH },
		{ PT_PLSM, false, PT_PLSM },
		{ PT_PLSM, true, PT_OIL },
		{ -1, false, PT_OIL },
		{ PT_NUM, false, PT_OIL },
		{ 100000, false, PT_OIL },
	};
	auto sim = test::MakeSimulation();
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.offered);
		// A new figure for each row keeps an element adopted in one case from passing for the
		// result of the next.
		StickFigure figure{};
		figure.emitElement = PT_OIL;
		figure.fan = 1;
		figure.rocketBoots = c.rocketBoots;
		Element_STKM::setEmittedElement(*sim, figure, c.offered);
		EXPECT_EQ(figure.emitElement, c.emitted);
		// A refusal must leave the fan running. PT_PLSM with rocket boots keeps PT_OIL and fan 1,
		// while PT_PLSM without them is adopted and gives fan 0. A row offering PT_OIL itself
		// would break this expression, since adoption and refusal would look alike.
		EXPECT_EQ(figure.fan, c.emitted == PT_OIL ? 1 : 0) << "an adopted element ends the fan";
	}
}

// Each player: its element, record and spawn point.
struct Player
{
	int figure;
	int spawn;
	// A pointer to member lets the same test body reach either player's record in whichever
	// simulation the fixture holds.
	StickFigure Simulation::*record;
};

// Each test body runs once per player, with a new fixture and so a new simulation each time.
class PlayerFigures : public testing::TestWithParam<Player>
{
protected:
	// Returns a reference, so each call sees the record as the simulation last left it.
	StickFigure& Record()
	{
		return (*sim).*(GetParam().record);
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

TEST_P(PlayerFigures, DrawingOnePlacesItsSpawnPointUnderIt)
{
	const Player& player = GetParam();
	int i = sim->CreatePart(-1, 100, 50, player.figure);
	ASSERT_GE(i, 0);
	EXPECT_EQ(Record().present, 1);
	// This has to be an assertion that stops the test, because the index is used on the particle
	// array next and -1 means that there is no spawn point.
	ASSERT_GE(Record().spawnIndex, 0);
	const Particle& spawn = sim->parts[Record().spawnIndex];
	EXPECT_EQ(spawn.type, player.spawn);
	EXPECT_EQ(spawn.x, 100.0f);
	EXPECT_EQ(spawn.y, 50.0f);
	// The first joint lies one pixel left of the figure and six below it: 100 - 1 = 99 and 50 + 6
	// = 56.
	EXPECT_EQ(Record().joints[0], 99.0f);
	EXPECT_EQ(Record().joints[1], 56.0f);
	// Both refused places are away from the first figure, so an occupied pixel cannot be the
	// reason for the -1. The spawn point is refused because drawing the figure already made one.
	EXPECT_EQ(sim->CreatePart(-1, 200, 50, player.figure), -1) << "one figure of each kind";
	EXPECT_EQ(sim->CreatePart(-1, 200, 60, player.spawn), -1) << "one spawn point of each kind";
}

TEST_P(PlayerFigures, AnExistingSpawnPointIsKeptAndErasingItForgetsIt)
{
	const Player& player = GetParam();
	// With the spawn point placed first, the figure drawn later must find the index set and add no
	// second one, which the count of 1 confirms.
	int spawn = support::Place(*sim, player.spawn, 150, 80);
	EXPECT_EQ(Record().spawnIndex, spawn);
	support::Place(*sim, player.figure, 100, 50);
	EXPECT_EQ(Record().spawnIndex, spawn);
	EXPECT_EQ(support::CountOf(*sim, player.spawn), 1);

	sim->KillPart(spawn);
	EXPECT_EQ(Record().spawnIndex, -1);
	// Only one spawn point of a kind may exist, so this placement also depends on the record
	// having been reset to -1.
	int other = support::Place(*sim, player.spawn, 160, 80);
	EXPECT_EQ(Record().spawnIndex, other);
}

// The frame in which the figure dies leaves it absent; the start of the next frame brings it back.
TEST_P(PlayerFigures, ComesBackAtItsSpawnPointAfterDying)
{
	const Player& player = GetParam();
	int i = support::Place(*sim, player.figure, 100, 50);
	test::Tick(*sim);
	// Life 0 does not remove the figure by itself; the following tick has to notice it.
	sim->parts[i].life = 0;
	test::Tick(*sim);
	EXPECT_EQ(Record().present, 0);
	EXPECT_EQ(support::CountOf(*sim, player.figure), 0);
	// Only the start of a frame runs here, which shows that the return happens there and not in a
	// particle update.
	sim->BeginFrame();
	// The search below has no upper bound, so the test must stop here when no figure exists.
	ASSERT_EQ(support::CountOf(*sim, player.figure), 1);
	EXPECT_EQ(Record().present, 1);
	// The returned figure may have another index than i, so it is looked up by type.
	int figure = 0;
	while (sim->parts[figure].type != player.figure)
	{
		figure++;
	}
	EXPECT_EQ(sim->parts[figure].x, 100.0f);
	EXPECT_EQ(sim->parts[figure].y, 50.0f);
	// Here the leg joint is three pixels right of the spawn point and twelve below it: 100 + 3 and
	// 50 + 12.
	EXPECT_EQ(Record().joints[12], 103.0f) << "legs around the spawn point";
	EXPECT_EQ(Record().joints[13], 62.0f);

	// The index is read from the record before the kill, which resets it to -1. With both
	// particles gone, the new frame has no place to bring the figure back to.
	sim->KillPart(Record().spawnIndex);
	sim->KillPart(figure);
	sim->BeginFrame();
	EXPECT_EQ(support::CountOf(*sim, player.figure), 0) << "no spawn point, no return";
}

// The last argument names the runs First and Second in place of the default numbers.
INSTANTIATE_TEST_SUITE_P(BothPlayers, PlayerFigures,
	testing::Values(Player{ PT_STKM, PT_SPAWN, &Simulation::player }, Player{ PT_STKM2, PT_SPAWN2, &Simulation::player2 }),
	[](const testing::TestParamInfo<Player>& info) { return info.param.figure == PT_STKM ? "First" : "Second"; });
}
