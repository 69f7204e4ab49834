// Tests of the photon PHOT and the filter FILT: their records, the filter's own set and creation, the photon's
// launch, its effects on what it overlaps, and light crossing filters in the moving field.
#include <cmath>

#include <gtest/gtest.h>

#include "CircuitTestSupport.h"
#include "simulation/MenuSection.h"
#include "simulation/elements/FILT.h"
#include "simulation/elements/PHOT.h"

namespace
{
using test::circuit::Circuit;
using test::circuit::X;
using test::circuit::Y;
using test::element::ElementRow;

// Thirty bits are set, 0 to 29, one for each wavelength. Bits 30 and 31 are no part of a set, so a
// ctype that holds only those counts as empty in the tests below.
constexpr int WHITE = 0x3FFFFFFF;

TEST(PhotAndFiltRecords, MatchTheDefinitionTables)
{
	test::element::ExpectRecords({
		ElementRow{{PT_FILT, &Element::Element_FILT, "DEFAULT_PT_FILT", "FILT", "Filter for photons, changes the color.",
					   0x000056, SC_SOLIDS, 1, 1, TYPE_SOLID | PROP_LIFE_DEC | PROP_NOAMBHEAT, 0, 0, 0.9f, 0, 0, 0, 1, 0, 0,
					   0, 0, 0, 0, 1, 0x3FFFFFFF, 100, 251, IPL, NT, IPH, NT, ITL, NT, ITH, NT},
			nullptr, &Element_FILT::graphics, &Element_FILT::create, 295.15f, 0, 0},
	});
	const Element& photon = GetElementTable()[PT_PHOT];
	test::element::ExpectDefinedFields(photon,
		{PT_PHOT, &Element::Element_PHOT, "DEFAULT_PT_PHOT", "PHOT",
			"Photons. Refracts through glass, scattered by quartz, and color-changed by different elements. Ignites "
			"flammable materials.",
			0xFFFFFF, SC_NUCLEAR, 1, 1, TYPE_ENERGY | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC, 0, 0, 1, 1, -0.99f, 0, 1, 0, 0,
			0, 0, 0, 0, 0, 0x3FFFFFFF, -1, 251, IPL, NT, IPH, NT, ITL, NT, ITH, NT});
	// The row above ends before the functions and starting values, so these are compared one by
	// one.
	EXPECT_EQ(photon.Update, &Element_PHOT::update);
	EXPECT_EQ(photon.Graphics, &Element_PHOT::graphics);
	EXPECT_EQ(photon.Create, &Element_PHOT::create);
	EXPECT_EQ(photon.DefaultProperties.temp, 1195.15f);
	EXPECT_EQ(photon.DefaultProperties.life, 680);
	EXPECT_EQ(photon.DefaultProperties.ctype, WHITE);
}

// A ctype with a bit from 0 to 29 is returned whole, bit 30 included. Otherwise the result is the
// five-bit band 0x1F shifted left by a count that grows with the temperature: 0 at 295.15, 1 at
// 313.15 (0x3E), and 25 at both 1273 and 9000 (0x3E000000), which keeps the band inside bit 29.
// Cold and NaN give a shift of 0.
TEST(FiltOwnWavelengths, ComeFromTheCtypeOrTheTemperature)
{
	struct Case
	{
		const char* name;
		int ctype;
		float temp;
		int expected;
	} cases[] = {
		{"room temperature", 0, 295.15f, 0x1F},
		{"one step warmer", 0, 313.15f, 0x3E},
		{"red end", 0, 1273.0f, 0x3E000000},
		{"far hotter", 0, 9000.0f, 0x3E000000},
		{"cold", 0, 10.0f, 0x1F},
		{"only bit 30", 1 << 30, 313.15f, 0x3E},
		{"bits 30 and 0 kept whole", (1 << 30) | 1, 313.15f, (1 << 30) | 1},
		{"own set", 0x3FF00, 295.15f, 0x3FF00},
		{"not a number", 0, NAN, 0x1F},
	};
	for (const Case& c : cases)
	{
		Particle filt = {};
		filt.type = PT_FILT;
		filt.ctype = c.ctype;
		filt.temp = c.temp;
		EXPECT_EQ(Element_FILT::ownWavelengths(filt), c.expected) << c.name;
	}
}

using Filt = Circuit;

TEST_F(Filt, TakesItsModeFromTheToolValueAndReplaceModeAsSetColour)
{
	EXPECT_EQ(sim->parts[Place(PT_FILT, X, Y)].tmp, -1);
	int fromTool = sim->CreatePart(-1, X + 1, Y, PT_FILT, 7);
	EXPECT_EQ(sim->parts[fromTool].tmp, 7);
	Particle& replaced = sim->parts[Place(PT_FILT, X + 2, Y)];
	// WHITE goes in and the filter's own 0x3E comes out, the same result as mode 0 gives in the
	// launch table below.
	replaced.ctype = 0x3E;
	EXPECT_EQ(Element_FILT::transformWavelengths(replaced, WHITE), 0x3E);
}

// A photon at rest placed on a filter sees creation's filtering; a moving one crosses it in the frame.
class Light : public Circuit
{
protected:
	void SetUp() override
	{
		Circuit::SetUp();
		test::DefineElement(*sim, PT_QRTZ, TYPE_SOLID, 100);
		test::DefineElement(*sim, PT_PQRT, TYPE_PART, 90);
		test::DefineElement(*sim, PT_BGLA, TYPE_PART, 90);
		test::DefineElement(*sim, PT_ISOZ, TYPE_LIQUID, 24);
		test::DefineElement(*sim, PT_ISZS, TYPE_SOLID, 100);
	}
	// The mode is handed over as the tool value, which creation stores in tmp. The ctype is
	// written only afterwards, so a photon meant to be filtered at its creation must be placed
	// after this returns.
	Particle& Filter(int x, int y, int mode, int ctype)
	{
		Particle& filt = sim->parts[sim->CreatePart(-1, x, y, PT_FILT, mode)];
		filt.ctype = ctype;
		return filt;
	}
	// A photon on the pixel whatever lies there, cool enough never to ignite.
	Particle& Photon(int x, int y)
	{
		int i = sim->CreatePart(-3, x, y, PT_PHOT);
		EXPECT_GE(i, 0);
		// The starting 1195.15 lies above the 506 at which the burning routine draws random
		// numbers, and such draws would upset the tests that replay the generator.
		sim->parts[i].temp = 300.0f;
		return sim->parts[i];
	}
	int UpdateOf(Particle& photon)
	{
		// The index comes from pointer arithmetic, so the reference must point into sim->parts and
		// not to a copy.
		return Update(int(&photon - sim->parts.get()));
	}
};

TEST_F(Light, NewPhotonsStartWhiteAtSpeedThreeInEightDirections)
{
	for (int direction = 0; direction < 8; direction++)
	{
		// The seed is searched for so that its first Between(0, 7) yields this direction; replay
		// then repeats the draw that creation makes.
		RandomGenerator replay = test::circuit::SeedMixed(test::circuit::MixedSeedWhere(
			[&](RandomGenerator& random) { return random.Between(0, 7) == direction; }));
		Particle& photon = Photon(X, Y + 2 * direction);
		float angle = replay.Between(0, 7) * 0.7854f;
		EXPECT_EQ(photon.vx, 3.0f * std::cos(angle)) << direction;
		EXPECT_EQ(photon.vy, 3.0f * std::sin(angle)) << direction;
		EXPECT_EQ(photon.ctype, WHITE);
		EXPECT_EQ(photon.life, 680);
	}
	// 2 * 0.7854 is 1.5708, slightly more than half of pi, so the cosine is a tiny negative
	// number. The expected speeds keep that remainder, and a table with exact zeros would not
	// match them.
	EXPECT_NE(3.0f * std::cos(2 * 0.7854f), 0.0f);
}

TEST_F(Light, PhotonsBornOnAFilterTakeItsTransformedSet)
{
	// Each photon enters as WHITE. Mode 3 takes the filter's bits out, and mode 10 gives
	// 0x7FFFFFFE & WHITE = 0x3FFFFFFE, so the bit pushed past 29 is lost. Mode 8 leaves 0, but the
	// photon still exists here because removal waits for its update.
	struct Case
	{
		int mode;
		int ctype;
		int expected;
	} cases[] = {
		{0, 0x3E, 0x3E},
		{1, 0x3E, 0x3E},
		{3, 0x3E, WHITE & ~0x3E},
		{6, 0x3E, WHITE},
		{8, 0x3E, 0},
		{10, 0x3E, (WHITE * 2) & WHITE},
		{11, 0x3E, WHITE / 2},
		{12, 0x3E, 0x3E},
	};
	int y = Y;
	for (const Case& c : cases)
	{
		Filter(X, y, c.mode, c.ctype);
		EXPECT_EQ(Photon(X, y).ctype, c.expected) << "mode " << c.mode;
		y += 2;
	}
}

TEST_F(Light, PhotonsMovingIntoFiltersAreRecoloured)
{
	// Mode 1 keeps the common bits, and 0x3FF00 and 0xFF have none; mode 2 joins them to 0x3FFFF.
	// Modes 4 and 5 shift 0x1F by one place, up to 0x3E and down to 0xF.
	struct Case
	{
		int mode;
		int ctype;
		int entering;
		int expected;
	} cases[] = {
		{0, 0x3E, WHITE, 0x3E},
		{1, 0x3FF00, 0xFF, 0},
		{2, 0x3FF00, 0xFF, 0x3FFFF},
		{4, 0, 0x1F, 0x3E},
		{5, 0, 0x1F, 0xF},
		{7, 0x3FF00, 0x3FFFF, 0xFF},
	};
	int y = Y;
	for (const Case& c : cases)
	{
		Filter(X + 1, y, c.mode, c.ctype);
		Particle& photon = Photon(X, y);
		// Creation has made the photon white, so the entering set is written over it. A speed of 1
		// then carries it exactly one pixel, onto the filter.
		photon.ctype = c.entering;
		photon.vx = 1.0f;
		photon.vy = 0.0f;
		y += 4;
	}
	Frames(1);
	y = Y;
	for (const Case& c : cases)
	{
		// The filter and the photon share the pixel, so the photon is looked up in its own layer.
		// The type is asserted before the index is used.
		uint32_t entry = sim->photons[y][X + 1];
		ASSERT_EQ(PmapType(entry), PT_PHOT) << "mode " << c.mode;
		EXPECT_EQ(sim->parts[PmapIndex(entry)].ctype, c.expected) << "mode " << c.mode;
		y += 4;
	}
}

TEST_F(Light, AnEmptySetIsRemovedAtTheNextUpdate)
{
	for (int ctype : {0, 1 << 30, int(0xC0000000u)})
	{
		Particle& photon = Photon(X, Y);
		photon.ctype = ctype;
		// The index is taken before the update, which returns 1 to report that the photon is gone.
		int index = int(&photon - sim->parts.get());
		EXPECT_EQ(Update(index), 1) << ctype;
		EXPECT_EQ(sim->parts[index].type, 0) << ctype;
		EXPECT_EQ(sim->photons[Y][X], 0u);
	}
}

TEST_F(Light, OnlyPhotonsAbove506KelvinRunTheBurningRoutine)
{
	Particle& photon = Photon(X, Y);
	photon.temp = 506.0f;
	// An unchanged generator shows that nothing was drawn at exactly 506, so the limit itself does
	// not burn.
	RandomGenerator before = test::element::SeedInstance(1);
	UpdateOf(photon);
	EXPECT_EQ(RandomGenerator::Instance(), before);

	test::DefineElement(*sim, PT_WOOD, TYPE_SOLID, 100).Flammable = 20;
	Place(PT_WOOD, X + 1, Y);
	photon.temp = 506.01f;
	// The seed makes the one-in-ten draw succeed. Replay repeats only that draw, so a generator
	// that has moved further shows that the routine ran.
	int32_t seed = test::element::SeedWhere([](RandomGenerator& random) { return random.Chance(1, 10); });
	RandomGenerator replay = test::element::SeedInstance(seed);
	UpdateOf(photon);
	EXPECT_TRUE(replay.Chance(1, 10));
	EXPECT_NE(RandomGenerator::Instance(), replay) << "the burning routine drew for its neighbours";
}

TEST_F(Light, QuartzUnderAPhotonScattersItAndColoursWhiteLight)
{
	Place(PT_QRTZ, X, Y);
	Particle& photon = Photon(X, Y);
	RandomGenerator replay = test::element::SeedInstance(5);
	EXPECT_EQ(UpdateOf(photon), 0);
	float angle = replay.Between(0, 359) * 0.01745328f;
	// The angle must be drawn before the band. The highest band, 31 << 25, ends at bit 29 and so
	// stays within WHITE.
	int band = replay.Between(0, 25);
	EXPECT_EQ(photon.vx, 3.0f * std::cos(angle));
	EXPECT_EQ(photon.vy, 3.0f * std::sin(angle));
	EXPECT_EQ(photon.ctype, 31 << band);
	EXPECT_EQ(photon.life, 681);

	// A life of 0 stays 0, where 680 rose to 681 above.
	photon.life = 0;
	UpdateOf(photon);
	EXPECT_EQ(photon.ctype, 31 << band) << "only white light takes a colour";
	EXPECT_EQ(photon.life, 0);
}

TEST_F(Light, QuartzAndBrokenGlassActOnlyUnderThePhoton)
{
	Place(PT_QRTZ, X + 1, Y);
	Place(PT_BGLA, X, Y + 1);
	Place(PT_PQRT, X - 1, Y - 1);
	Particle& photon = Photon(X, Y);
	photon.vx = 2.0f;
	photon.vy = 1.0f;
	RandomGenerator before = test::element::SeedInstance(5);
	UpdateOf(photon);
	EXPECT_EQ(RandomGenerator::Instance(), before);
	EXPECT_EQ(photon.vx, 2.0f);
	EXPECT_EQ(photon.ctype, WHITE);
}

TEST_F(Light, BrokenGlassBendsThePhotonSlightly)
{
	Place(PT_BGLA, X, Y);
	Particle& photon = Photon(X, Y);
	photon.vx = 2.0f;
	photon.vy = 1.0f;
	RandomGenerator replay = test::element::SeedInstance(9);
	UpdateOf(photon);
	// The turn is at most 0.05 radians either way. Both components are computed from the old
	// velocity, 2 and 1, so the new vx must not feed into vy.
	float angle = replay.Between(-50, 50) * 0.001f;
	EXPECT_EQ(photon.vx, 2.0f * std::cos(angle) + 1.0f * std::sin(angle));
	EXPECT_EQ(photon.vy, 1.0f * std::cos(angle) - 2.0f * std::sin(angle));
}

TEST_F(Light, OnlyAScatteringFilterBesideThePhotonJittersIt)
{
	Filter(X + 1, Y + 1, 2, 0);
	Particle& photon = Photon(X, Y);
	photon.vx = 1.0f;
	photon.vy = 0.0f;
	RandomGenerator before = test::element::SeedInstance(3);
	UpdateOf(photon);
	EXPECT_EQ(RandomGenerator::Instance(), before);

	// The mode 2 filter stays in place, so the jitter comes from mode 9 alone. It takes two draws,
	// first for vx and then for vy, each adding between -0.5 and 0.5.
	Filter(X - 1, Y, 9, 0);
	RandomGenerator replay = test::element::SeedInstance(3);
	UpdateOf(photon);
	float dx = replay.Between(-500, 500) * 0.001f;
	float dy = replay.Between(-500, 500) * 0.001f;
	EXPECT_EQ(photon.vx, 1.0f + dx);
	EXPECT_EQ(photon.vy, 0.0f + dy);
}

// The photon looks at all nine pixels around and under it, and at no pixel further off.
TEST_F(Light, AScatteringFilterOnAnyOfTheNinePixelsJittersItButNotFromTwoAway)
{
	for (const test::element::OffsetFromCentre& row : test::element::SQUARE_OF_ONE_AND_BEYOND)
	{
		SCOPED_TRACE(testing::Message() << row.dx << ", " << row.dy);
		// Without clearing, a filter from an earlier row would still jitter the photon.
		sim->ClearSim();
		Filter(X + row.dx, Y + row.dy, 9, 0);
		Particle& photon = Photon(X, Y);
		photon.vx = 1.0f;
		photon.vy = 0.0f;
		RandomGenerator replay = test::element::SeedInstance(3);
		UpdateOf(photon);
		if (!row.inSquareOfOne)
		{
			// Two pixels away not even a draw is made, so the generator still equals its copy.
			EXPECT_EQ(RandomGenerator::Instance(), replay);
			EXPECT_EQ(photon.vx, 1.0f);
			continue;
		}
		float dx = replay.Between(-500, 500) * 0.001f;
		float dy = replay.Between(-500, 500) * 0.001f;
		EXPECT_EQ(photon.vx, 1.0f + dx);
		EXPECT_EQ(photon.vy, 0.0f + dy);
	}
}

TEST_F(Light, IsotopesBesideThePhotonSplitIntoNewPhotons)
{
	for (int isotope : {PT_ISOZ, PT_ISZS})
	{
		int y = isotope == PT_ISOZ ? Y : Y + 10;
		int target = Place(isotope, X + 1, y - 1);
		Particle& photon = Photon(X, y);
		photon.vx = 2.0f;
		photon.vy = 1.0f;
		float pressureBefore = Pressure(X, y);
		int32_t seed = test::element::SeedWhere([](RandomGenerator& random) { return random.Chance(1, 400); });
		RandomGenerator replay = test::element::SeedInstance(seed);
		UpdateOf(photon);
		// The order of draws matters: the one-in-400 chance, the launch direction that creating a
		// photon draws, then the angle and speed that replace that launch.
		replay.Chance(1, 400);
		replay.Between(0, 7);
		float angle = replay.Between(0, 359) * 0.01745328f;
		// The speed runs from about 1.01 to 2.01 for ISOZ and up to about 2.80 for ISZS.
		float speed = replay.Between(128, isotope == PT_ISOZ ? 255 : 355) * 0.007874016f;
		EXPECT_EQ(RandomGenerator::Instance(), replay);
		EXPECT_EQ(photon.vx, float(2.0f * 0.9));
		EXPECT_EQ(photon.vy, float(1.0f * 0.9));
		const Particle& split = sim->parts[target];
		EXPECT_EQ(split.type, PT_PHOT);
		EXPECT_EQ(split.vx, speed * std::cos(angle));
		EXPECT_EQ(split.vy, speed * std::sin(angle));
		// The isotope's particle slot is reused for the new photon, so the same index moves from
		// the position map to the photon layer.
		EXPECT_EQ(PmapIndex(sim->photons[y - 1][X + 1]), unsigned(target));
		EXPECT_EQ(sim->pmap[y - 1][X + 1], 0u);
		EXPECT_EQ(Pressure(X, y), pressureBefore - 15.0f);
	}
}
}
