// Tests of hydrogen, ignition cord, ice, iron, the isotope Z pair and lava: their records and updates.
#include <cmath>

#include <gtest/gtest.h>

#include "MatterRecordRows.h"
#include "simulation/MenuSection.h"
#include "simulation/elements/FIRE.h"
#include "simulation/elements/H2.h"
#include "simulation/elements/ICEI.h"
#include "simulation/elements/IGNT.h"
#include "simulation/elements/IRON.h"
#include "simulation/elements/ISOZ.h"
#include "simulation/elements/ISZS.h"
#include "simulation/elements/LAVA.h"

namespace
{
namespace support = test::element;

constexpr int X = 100;
constexpr int Y = 100;
// Ignited hydrogen ends at this temperature plus a drawn 0 to 99, so between 695.15 and 794.15.
constexpr float FIRE_TEMPERATURE = 695.15f;

TEST(HydrogenIceIronIsotopeAndLavaRecords, MatchTheDefinitionTables)
{
	// The LAVA row names Element_FIRE::update, so lava runs fire's update and a change there
	// reaches both elements. Only lava in this table has its own graphics and create callbacks.
	// ICEI is the one row with a default ctype, PT_WATR, and IGNT the one with a default life, 3,
	// which the cord tests below count on.
	test::matter::ExpectRecords({
		{ PT_H2, &Element::Element_H2, "DEFAULT_PT_H2", "HYGN",
			"Hydrogen. Combusts with OXYG to make WATR. Undergoes fusion at high temperature and pressure.", 0x5070FF,
			SC_GAS, 1, 1, TYPE_GAS, 2.0f, 0.0f, 0.99f, 0.3f, -0.1f, 0.0f, 1.0f, 3.0f, 0.0f, 0, 0, 0, 0, 0, 0x3FFFFFFF,
			1, 251, -257.0f, NT, 257.0f, NT, -1.0f, NT, 10000.0f, NT, &Element_H2::update, &Element::defaultGraphics,
			nullptr, 295.15f, 0, 0, 0 },
		{ PT_IGNT, &Element::Element_IGNT, "DEFAULT_PT_IGNT", "IGNC",
			"Ignition cord. Burns slowly with fire and sparks.", 0xC0B050, SC_EXPLOSIVE, 1, 1,
			TYPE_SOLID | PROP_NEUTPENETRATE | PROP_LIFE_KILL | PROP_SPARKSETTLE, 0.0f, 0.0f, 0.9f, 0.0f, 0.0f, 0.0f,
			1.0f, 0.0f, 0.0f, 0, 0, 0, 0, 1, 0x3FFFFFFF, 100, 88, -257.0f, NT, 257.0f, NT, -1.0f, NT, 673.0f, PT_FIRE,
			&Element_IGNT::update, &Element::defaultGraphics, nullptr, 295.15f, 3, 0, 0 },
		{ PT_ICEI, &Element::Element_ICEI, "DEFAULT_PT_ICEI", "ICE", "Crushes under pressure. Cools down air.",
			0xA0C0FF, SC_SOLIDS, 1, 1, TYPE_SOLID | PROP_NEUTPASS | PROP_LIFE_DEC, 0.0f, 0.0f, 0.9f, 0.0f, 0.0f, 0.0f,
			1.0f, 0.0f, -0.0003f, 0, 0, 0, 0, 20, 0x3FFFFFFF, 100, 46, -257.0f, NT, 0.8f, PT_SNOW, -1.0f, NT, 252.05f,
			ST, &Element_ICEI::update, &Element::defaultGraphics, nullptr, 245.15f, 0, PT_WATR, 0 },
		{ PT_IRON, &Element::Element_IRON, "DEFAULT_PT_IRON", "IRON",
			"Rusts with salt, can be used for electrolysis of WATR.", 0x707070, SC_SOLIDS, 1, 1,
			TYPE_SOLID | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC, 0.0f, 0.0f, 0.9f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f,
			0.0f, 0, 0, 0, 1, 50, 0x3FFFFFFF, 100, 251, -257.0f, NT, 257.0f, NT, -1.0f, NT, 1687.0f, PT_LAVA,
			&Element_IRON::update, &Element::defaultGraphics, nullptr, 295.15f, 0, 0, 0 },
		{ PT_ISOZ, &Element::Element_ISOZ, "DEFAULT_PT_ISOZ", "ISOZ",
			"Isotope-Z. Radioactive liquid, decays into photons when touching PHOT or under negative pressure.",
			0xAA30D0, SC_NUCLEAR, 1, 1, TYPE_LIQUID | PROP_NEUTPENETRATE, 0.6f, 0.01f, 0.98f, 0.95f, 0.0f, 0.1f, 1.0f,
			0.0f, 0.0f, 2, 0, 0, 0, 0, 0x3FFFFFFF, 24, 29, -257.0f, NT, 257.0f, NT, 160.0f, PT_ISZS, 10000.0f, NT,
			&Element_ISOZ::update, &Element::defaultGraphics, nullptr, 293.15f, 0, 0, 0 },
		{ PT_ISZS, &Element::Element_ISZS, "DEFAULT_PT_ISZS", "ISZS", "Solid form of ISOZ, slowly decays into PHOT.",
			0x662089, SC_NUCLEAR, 1, 1, TYPE_SOLID, 0.0f, 0.0f, 0.9f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, -0.0007f, 0, 0, 0,
			1, 1, 0x3FFFFFFF, 100, 251, -257.0f, NT, 257.0f, NT, -1.0f, NT, 300.0f, PT_ISOZ, &Element_ISZS::update,
			&Element::defaultGraphics, nullptr, 140.0f, 0, 0, 0 },
		{ PT_LAVA, &Element::Element_LAVA, "DEFAULT_PT_LAVA", "LAVA",
			"Molten lava. Ignites flammable materials. Generated when metals and other materials melt, solidifies when cold.",
			0xE05010, SC_LIQUID, 1, 1, TYPE_LIQUID | PROP_LIFE_DEC, 0.3f, 0.02f, 0.95f, 0.8f, 0.0f, 0.15f, 1.0f, 0.0f,
			0.0003f, 2, 0, 0, 0, 2, 0x3FF00000, 45, 60, -257.0f, NT, 257.0f, NT, 9999.0f, ST, 10000.0f, NT,
			&Element_FIRE::update, &Element_LAVA::graphics, &Element_LAVA::create, 1795.15f, 0, 0, 0 },
	});
}

// Sparks are made from what they spark, so a spark is placed as stone and changed.
int PlaceSpark(Simulation& sim, int x, int y)
{
	int spark = support::Place(sim, PT_STNE, x, y);
	// The type is changed in place, so the returned index still names the same particle and a
	// caller can set its life afterwards, as the cord lighting test does.
	sim.ChangePartType(spark, x, y, PT_SPRK);
	return spark;
}

// A simulation with stand-ins for the partners and products that have no records of their own yet.
std::unique_ptr<Simulation> MakeSimulationWithStandIns()
{
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	for (int t : { PT_BMTL, PT_SPRK, PT_LIGH })
	{
		test::DefineElement(*sim, t, TYPE_SOLID, 100);
	}
	test::DefineElement(*sim, PT_EMBR, TYPE_PART, 30);
	for (int t : { PT_NEUT, PT_PHOT, PT_ELEC })
	{
		// These are declared as energy, not matter. The fusion test finds its photon through
		// sim->photons, while it reads the plasma from pmap.
		test::DefineElement(*sim, t, TYPE_ENERGY, -1);
	}
	return sim;
}

// Gives a writable reference to the pressure cell that covers the pixel. The map is indexed row
// first and one cell spans CELL pixels each way, so a write changes the pressure for the
// neighbouring pixels in that cell too.
float& PressureAt(Simulation& sim, int x, int y)
{
	return sim.pressureMap[y / CELL][x / CELL];
}

// One hydrogen particle with one or two neighbours. Positions are offsets from the hydrogen, and
// the second neighbour lies on its row, with second equal to 0 meaning there is none. firstBecomes
// is written out even when the first neighbour stays as it was, unlike secondBecomes.
struct HydrogenCase
{
	const char* what;
	float pressure;
	int first, firstX, firstY, firstTmp, firstCtype;
	int second, secondX;
	int becomes;
	int firstBecomes;
	int secondBecomes = 0;  // 0: left alone
};

// The first neighbour that a rule applies to acts alone, in the scan's column order.
TEST(Hydrogen, TheFirstNeighbourARuleAppliesToDecides)
{
	// The rows bracket each limit. Fire still ignites hydrogen at pressure 45 but no longer at 50,
	// and diesel reacts at 9 but not at 8. In the two rows with both neighbours, fire at -1 comes
	// before diesel at +1: at pressure 9 the fire acts and the diesel stays, while at 50 the fire
	// is skipped and the diesel turns to water. The plasma with tmp 4 carries the mark that fusion
	// puts on its own plasma, and it does not ignite hydrogen.
	for (const HydrogenCase& row : {
			 HydrogenCase{ "fire at pressure 0", 0.0f, PT_FIRE, -1, 0, 0, 0, 0, 0, PT_FIRE, PT_FIRE },
			 HydrogenCase{ "fire at pressure 45", 45.0f, PT_FIRE, -1, 0, 0, 0, 0, 0, PT_FIRE, PT_FIRE },
			 HydrogenCase{ "fire at pressure 51", 51.0f, PT_FIRE, -1, 0, 0, 0, 0, 0, PT_H2, PT_FIRE },
			 HydrogenCase{ "diesel at pressure 9", 9.0f, PT_DESL, 2, 2, 0, 0, 0, 0, PT_OIL, PT_WATR },
			 HydrogenCase{ "diesel at pressure 60", 60.0f, PT_DESL, 2, 2, 0, 0, 0, 0, PT_OIL, PT_WATR },
			 HydrogenCase{ "diesel at pressure 8", 8.0f, PT_DESL, 2, 2, 0, 0, 0, 0, PT_H2, PT_DESL },
			 HydrogenCase{ "ordinary plasma", 0.0f, PT_PLSM, 0, 1, 0, 0, 0, 0, PT_FIRE, PT_PLSM },
			 HydrogenCase{ "fusion plasma", 0.0f, PT_PLSM, 0, 1, 4, 0, 0, 0, PT_H2, PT_PLSM },
			 HydrogenCase{ "lava of molten metal", 0.0f, PT_LAVA, 1, 0, 0, PT_BMTL, 0, 0, PT_H2, PT_LAVA },
			 HydrogenCase{ "lava of molten stone", 0.0f, PT_LAVA, 1, 0, 0, PT_STNE, 0, 0, PT_FIRE, PT_LAVA },
			 HydrogenCase{ "fire before diesel", 9.0f, PT_FIRE, -1, 0, 0, 0, PT_DESL, 1, PT_FIRE, PT_FIRE },
			 HydrogenCase{ "fire passed over at pressure 50", 50.0f, PT_FIRE, -1, 0, 0, 0, PT_DESL, 1, PT_OIL,
				 PT_FIRE, PT_WATR },
			 HydrogenCase{ "dust is nothing to it", 0.0f, PT_DUST, -1, -1, 0, 0, 0, 0, PT_H2, PT_DUST },
		 })
	{
		SCOPED_TRACE(row.what);
		std::unique_ptr<Simulation> sim = MakeSimulationWithStandIns();
		int hydrogen = support::Place(*sim, PT_H2, X, Y);
		int first = support::Place(*sim, row.first, X + row.firstX, Y + row.firstY);
		sim->parts[first].tmp = row.firstTmp;
		sim->parts[first].ctype = row.firstCtype;
		// An index of -1 marks the missing second neighbour, and the last check of the loop is
		// then skipped.
		int second = row.second ? support::Place(*sim, row.second, X + row.secondX, Y) : -1;
		PressureAt(*sim, X, Y) = row.pressure;
		support::SeedInstance(17);
		int result = support::RunUpdate(*sim, hydrogen);
		EXPECT_EQ(sim->parts[hydrogen].type, row.becomes);
		// The update must return 1 exactly when the hydrogen changed type and 0 when it stayed
		// hydrogen.
		EXPECT_EQ(result, row.becomes != PT_H2);
		EXPECT_EQ(sim->parts[first].type, row.firstBecomes);
		if (second >= 0)
		{
			EXPECT_EQ(sim->parts[second].type, row.secondBecomes ? row.secondBecomes : row.second);
		}
	}
}

TEST(Hydrogen, IgnitionHeatsTheFlameAndMarksBothAsHydrogenFlames)
{
	// Bit 2 in the flame's tmp selects the hotter result, 3473 instead of 2473.15. The update then
	// adds bit 1 without clearing the other, so 0 becomes 1 and 2 becomes 3.
	for (int flameTmp : { 0, 2 })
	{
		SCOPED_TRACE(flameTmp);
		std::unique_ptr<Simulation> sim = MakeSimulationWithStandIns();
		int hydrogen = support::Place(*sim, PT_H2, X, Y);
		int flame = support::Place(*sim, PT_FIRE, X + 1, Y - 2);
		sim->parts[flame].tmp = flameTmp;
		// The replay is a separate copy of the freshly seeded generator. The test repeats on it
		// the draws it expects from the update, which yields the expected values and, by comparing
		// the two generators at the end, also shows that no draw was added or left out.
		RandomGenerator replay = support::SeedInstance(19);
		EXPECT_EQ(support::RunUpdate(*sim, hydrogen), 1);
		// Life has to be drawn before heat here, because the replay only matches if both sides
		// draw in the same order with the same ranges.
		int life = replay.Between(120, 169);
		float heat = float(replay.Between(0, 99));
		EXPECT_EQ(RandomGenerator::Instance(), replay);
		EXPECT_EQ(sim->parts[flame].temp, flameTmp ? 3473.0f : 2473.15f);
		EXPECT_EQ(sim->parts[flame].tmp, flameTmp | 1);
		EXPECT_EQ(sim->parts[hydrogen].type, PT_FIRE);
		EXPECT_EQ(sim->parts[hydrogen].tmp, 1);
		EXPECT_EQ(sim->parts[hydrogen].life, life);
		EXPECT_EQ(sim->parts[hydrogen].temp, FIRE_TEMPERATURE + heat);
	}
}

TEST(Hydrogen, FusesIntoNobleGasWithANeutronAPhotonAndPlasma)
{
	std::unique_ptr<Simulation> sim = MakeSimulationWithStandIns();
	int hydrogen = support::Place(*sim, PT_H2, X, Y);
	// Both values sit just above the limits, 2300 over 2273.15 and 51 over 50, so the fusion roll
	// takes place.
	sim->parts[hydrogen].temp = 2300.0f;
	PressureAt(*sim, X, Y) = 51.0f;
	// Searches for a seed whose first draws go the wanted way. The 1 in 5 roll lets fusion happen,
	// the failed 1 in 10 roll leaves out the electron, and the two offsets 0 and 1 put the plasma
	// at (X, Y + 1). The && operators run left to right, so the draws happen in the order written.
	int32_t seed = support::SeedWhere([](RandomGenerator& r) {
		return r.Chance(1, 5) && !r.Chance(1, 10) && r.Between(-1, 1) == 0 && r.Between(-1, 1) == 1;
	});
	RandomGenerator replay = support::SeedInstance(seed);
	EXPECT_EQ(support::RunUpdate(*sim, hydrogen), 1);
	replay.Chance(1, 5);
	replay.Chance(1, 10);
	replay.Between(-1, 1);
	replay.Between(-1, 1);
	// This value is not checked, but it must be drawn to keep the replay in step, or the heat on
	// the next line would come out different.
	replay.Between(50, 199);
	int heat = replay.Between(750, 1249);
	EXPECT_EQ(RandomGenerator::Instance(), replay);
	EXPECT_EQ(sim->parts[hydrogen].type, PT_NBLE);
	EXPECT_EQ(sim->parts[hydrogen].tmp, 1);
	// The noble gas gains 750 to 1249 degrees, so it ends between 3050 and 3549. The plasma and
	// the photon carry the 2300 from before that gain.
	EXPECT_EQ(sim->parts[hydrogen].temp, 2300.0f + float(heat));
	// Fusion adds 30 to the local pressure, 51 + 30 = 81.
	EXPECT_EQ(PressureAt(*sim, X, Y), 81.0f);
	EXPECT_EQ(support::CountOf(*sim, PT_NEUT), 1);
	EXPECT_EQ(support::CountOf(*sim, PT_ELEC), 0);
	ASSERT_EQ(support::CountOf(*sim, PT_PHOT), 1);
	ASSERT_EQ(support::TypeAt(*sim, X, Y + 1), PT_PLSM);
	const Particle& plasma = sim->parts[PmapIndex(sim->pmap[Y + 1][X])];
	EXPECT_EQ(plasma.tmp, 4);
	EXPECT_EQ(plasma.temp, 2300.0f);
	// The photon is looked up in the separate photons map, at the hydrogen's own pixel.
	const Particle& photon = sim->parts[PmapIndex(sim->photons[Y][X])];
	EXPECT_EQ(photon.ctype, 0x7C0000);
	EXPECT_EQ(photon.tmp, 1);
	EXPECT_EQ(photon.temp, 2300.0f);
}

// draws tells whether the update should get as far as rolling for fusion.
struct HydrogenFusionCase
{
	float temperature, pressure;
	bool draws;
};

TEST(Hydrogen, FusionNeedsMoreThan2273KelvinAndPressure50)
{
	// Both limits are strict: exactly 50 of pressure or exactly 2273.15 of temperature stops the
	// update before it draws anything.
	for (const HydrogenFusionCase& row : { HydrogenFusionCase{ 2300.0f, 51.0f, true },
			 HydrogenFusionCase{ 2300.0f, 50.0f, false }, HydrogenFusionCase{ 2273.15f, 51.0f, false } })
	{
		SCOPED_TRACE(row.temperature);
		std::unique_ptr<Simulation> sim = MakeSimulationWithStandIns();
		int hydrogen = support::Place(*sim, PT_H2, X, Y);
		sim->parts[hydrogen].temp = row.temperature;
		PressureAt(*sim, X, Y) = row.pressure;
		// With this seed the 1 in 5 roll fails, so the hydrogen survives in every row. The only
		// visible difference is whether the generator moved on, which is what the last check
		// reads.
		int32_t failing = support::SeedWhere([](RandomGenerator& r) { return !r.Chance(1, 5); });
		RandomGenerator before = support::SeedInstance(failing);
		EXPECT_EQ(support::RunUpdate(*sim, hydrogen), 0);
		EXPECT_EQ(RandomGenerator::Instance() != before, row.draws);
	}
}

// life is the value given to the neighbour, not to the cord being tested.
struct CordLightingCase
{
	const char* what;
	int neighbour, life;
	bool lights;
};

TEST(IgnitionCord, LightsFromFlamesSparksAndACordAtLifeOne)
{
	// A neighbouring cord passes the flame on at life 1 but not at life 2. Fire travels along a
	// cord only when the burning piece is nearly spent, which sets the pace of the burn.
	for (const CordLightingCase& row : {
			 CordLightingCase{ "fire", PT_FIRE, 100, true },
			 CordLightingCase{ "plasma", PT_PLSM, 100, true },
			 CordLightingCase{ "lightning", PT_LIGH, 0, true },
			 CordLightingCase{ "a spark", PT_SPRK, 4, true },
			 CordLightingCase{ "a cord at life 1", PT_IGNT, 1, true },
			 CordLightingCase{ "a cord at life 2", PT_IGNT, 2, false },
			 CordLightingCase{ "stone", PT_STNE, 0, false },
		 })
	{
		SCOPED_TRACE(row.what);
		std::unique_ptr<Simulation> sim = MakeSimulationWithStandIns();
		int cord = support::Place(*sim, PT_IGNT, X, Y);
		int n = row.neighbour == PT_SPRK ? PlaceSpark(*sim, X + 1, Y + 1) : support::Place(*sim, row.neighbour, X + 1, Y + 1);
		// Set after placing, so it replaces whatever life the neighbour got when it was created.
		sim->parts[n].life = row.life;
		RandomGenerator before = support::SeedInstance(2);
		EXPECT_EQ(support::RunUpdate(*sim, cord), 0);
		EXPECT_EQ(sim->parts[cord].tmp, row.lights ? 1 : 0);
		// Lighting only sets tmp. The life is still the default 3 after this update and nothing
		// has been drawn, so burning down and throwing begin with a later update.
		EXPECT_EQ(sim->parts[cord].life, 3);
		EXPECT_EQ(RandomGenerator::Instance(), before);
	}
}

TEST(IgnitionCord, BurnsForItsLifeThrowingEmbersAndFlamesThenIsRemoved)
{
	std::unique_ptr<Simulation> sim = MakeSimulationWithStandIns();
	int cord = support::Place(*sim, PT_IGNT, X, Y);
	sim->parts[cord].tmp = 1;
	support::SeedInstance(23);
	// Each update of a lit cord takes one off its life, so three updates bring the default 3 down
	// to 0.
	for (int frame = 0; frame < 3; frame++)
	{
		support::RunUpdate(*sim, cord);
	}
	EXPECT_EQ(sim->parts[cord].life, 0);
	RandomGenerator before = RandomGenerator::Instance();
	support::RunUpdate(*sim, cord);
	EXPECT_EQ(RandomGenerator::Instance(), before) << "a spent cord throws nothing";
	int thrown = support::CountOf(*sim, PT_EMBR) + support::CountOf(*sim, PT_FIRE);
	EXPECT_GE(thrown, 1);
	EXPECT_LE(thrown, 3) << "one throw a frame, which an occupied pixel refuses";
	// The direct updates leave the spent cord in its slot. A full simulation pass removes it,
	// helped by the PROP_LIFE_KILL flag in its record.
	sim->BeginFrame();
	sim->UpdateParticles(0, MAX_PARTICLES);
	EXPECT_EQ(sim->parts[cord].type, 0) << "removed by its zero life";
}

TEST(IgnitionCord, AnEmberIsThrownFasterThanTenAndHotterBy126Kelvin)
{
	// The second temperature tests the cap: 9950 + 126.85 would be 10076.85, so the ember is held
	// at 9999. From 300 the sum is 426.85 and the cap plays no part.
	for (float temperature : { 300.0f, 9950.0f })
	{
		SCOPED_TRACE(temperature);
		std::unique_ptr<Simulation> sim = MakeSimulationWithStandIns();
		int cord = support::Place(*sim, PT_IGNT, X, Y);
		sim->parts[cord].tmp = 1;
		sim->parts[cord].temp = temperature;
		// The 2 in 3 roll must succeed to get an ember. The vertical offset is drawn before the
		// horizontal one, so 1 and then -1 place the ember at (X - 1, Y + 1). Hydrogen fusion
		// draws its offsets the other way round.
		int32_t seed = support::SeedWhere([](RandomGenerator& r) {
			return r.Chance(2, 3) && r.Between(-1, 1) == 1 && r.Between(-1, 1) == -1;
		});
		RandomGenerator replay = support::SeedInstance(seed);
		support::RunUpdate(*sim, cord);
		replay.Chance(2, 3);
		replay.Between(-1, 1);
		replay.Between(-1, 1);
		// Each velocity component is a whole number from -10 to 10, and the horizontal one is
		// drawn first.
		float vx = float(replay.Between(-10, 10));
		float vy = float(replay.Between(-10, 10));
		EXPECT_EQ(RandomGenerator::Instance(), replay);
		ASSERT_EQ(support::TypeAt(*sim, X - 1, Y + 1), PT_EMBR);
		const Particle& ember = sim->parts[PmapIndex(sim->pmap[Y + 1][X - 1])];
		EXPECT_EQ(ember.life, 30);
		EXPECT_EQ(ember.tmp, 0);
		EXPECT_EQ(ember.vx, vx);
		EXPECT_EQ(ember.vy, vy);
		EXPECT_EQ(ember.temp, temperature == 300.0f ? 300.0f + 126.85f : 9999.0f);
		EXPECT_EQ(sim->parts[cord].life, 2);
	}
}

TEST(Ice, FreezeWaterIceCoolsByOneKelvinAFrameDownToZero)
{
	std::unique_ptr<Simulation> sim = MakeSimulationWithStandIns();
	int ice = support::Place(*sim, PT_ICEI, X, Y);
	sim->parts[ice].ctype = PT_FRZW;
	sim->parts[ice].temp = 100.0f;
	support::RunUpdate(*sim, ice);
	EXPECT_EQ(sim->parts[ice].temp, 99.0f);
	// Less than one degree is left here. Taking a full degree would give -0.5, so the result is
	// held at zero.
	sim->parts[ice].temp = 0.5f;
	support::RunUpdate(*sim, ice);
	EXPECT_EQ(sim->parts[ice].temp, 0.0f);
	// The same ice with ctype PT_WATR keeps its temperature, which shows that the cooling depends
	// on ctype and not on being ice.
	sim->parts[ice].ctype = PT_WATR;
	sim->parts[ice].temp = 100.0f;
	support::RunUpdate(*sim, ice);
	EXPECT_EQ(sim->parts[ice].temp, 100.0f);
}

TEST(Ice, MeltsWithSaltOnlyAboveTheFreezingPointOfSaltWater)
{
	for (int salt : { PT_SALT, PT_SLTW })
	{
		SCOPED_TRACE(salt);
		std::unique_ptr<Simulation> sim = MakeSimulationWithStandIns();
		int ice = support::Place(*sim, PT_ICEI, X, Y);
		int n = support::Place(*sim, salt, X - 1, Y + 1);
		// The cold case runs first on the same pair of particles. At 240 the update must not even
		// roll, so both are still unchanged when the ice is warmed to 260.
		sim->parts[ice].temp = 240.0f;
		RandomGenerator before = support::SeedInstance(1);
		support::RunUpdate(*sim, ice);
		EXPECT_EQ(RandomGenerator::Instance(), before) << "too cold: no draw";
		EXPECT_EQ(sim->parts[ice].type, PT_ICEI);

		sim->parts[ice].temp = 260.0f;
		support::SeedInstance(support::SeedWhere([](RandomGenerator& r) { return r.Chance(1, 200); }));
		// The update returns 0 although the ice has changed type, unlike hydrogen, which returns 1
		// when it changes.
		EXPECT_EQ(support::RunUpdate(*sim, ice), 0);
		EXPECT_EQ(sim->parts[ice].type, PT_SLTW);
		EXPECT_EQ(sim->parts[n].type, PT_SLTW);
	}
}

TEST(Ice, FreezesFreezeVuzidoIntoIceThatKeepsCooling)
{
	std::unique_ptr<Simulation> sim = MakeSimulationWithStandIns();
	int ice = support::Place(*sim, PT_ICEI, X, Y);
	int first = support::Place(*sim, PT_FRZZ, X - 1, Y);
	int second = support::Place(*sim, PT_FRZZ, X + 1, Y);
	// The seed has to win two 1 in 200 rolls in a row, one for each neighbour, because the scan
	// goes on after the first one freezes.
	support::SeedInstance(support::SeedWhere([](RandomGenerator& r) { return r.Chance(1, 200) && r.Chance(1, 200); }));
	support::RunUpdate(*sim, ice);
	for (int n : { first, second })
	{
		EXPECT_EQ(sim->parts[n].type, PT_ICEI);
		// This ctype puts the new ice under the rule tested above, so it loses one degree on each
		// of its own updates.
		EXPECT_EQ(sim->parts[n].ctype, PT_FRZW);
	}
}

// A neighbour rusts iron with a chance of 1 in denominator. 0 stands for certain rusting, without
// any roll.
struct RustCase
{
	int neighbour;
	uint32_t denominator;
};

TEST(Iron, RustsIntoBrokenMetalWithEachNeighboursChance)
{
	for (const RustCase& row : { RustCase{ PT_SALT, 47 }, RustCase{ PT_SLTW, 67 }, RustCase{ PT_O2, 250 },
			 RustCase{ PT_WATR, 1200 }, RustCase{ PT_LO2, 0 } })
	{
		SCOPED_TRACE(row.neighbour);
		std::unique_ptr<Simulation> sim = MakeSimulationWithStandIns();
		int iron = support::Place(*sim, PT_IRON, X, Y);
		support::Place(*sim, row.neighbour, X, Y + 1);
		uint32_t denominator = row.denominator;
		if (denominator)
		{
			// First a seed that loses the roll: the iron must stay, and so can be used again for
			// the two steps below. LO2 skips this step because it has no roll to lose.
			RandomGenerator before = support::SeedInstance(
				support::SeedWhere([denominator](RandomGenerator& r) { return !r.Chance(1, denominator); }));
			support::RunUpdate(*sim, iron);
			EXPECT_EQ(sim->parts[iron].type, PT_IRON);
			before.Next64();
			EXPECT_EQ(RandomGenerator::Instance(), before) << "one draw for the one neighbour";
		}
		// Any life left blocks rusting before a draw is made. This holds for LO2 as well, although
		// it otherwise rusts iron every time.
		sim->parts[iron].life = 4;
		RandomGenerator idle = support::SeedInstance(1);
		support::RunUpdate(*sim, iron);
		EXPECT_EQ(sim->parts[iron].type, PT_IRON) << "sparked iron does not rust";
		EXPECT_EQ(RandomGenerator::Instance(), idle);

		sim->parts[iron].life = 0;
		// For LO2 the condition is true at once, so any seed will do. For the others the seed must
		// win the roll.
		RandomGenerator replay = support::SeedInstance(
			support::SeedWhere([denominator](RandomGenerator& r) { return !denominator || r.Chance(1, denominator); }));
		support::RunUpdate(*sim, iron);
		if (denominator)
		{
			replay.Next64();
		}
		EXPECT_EQ(sim->parts[iron].type, PT_BMTL);
		// The broken metal gets a tmp of 20 to 29, drawn after the rusting roll. For LO2 it is the
		// first draw, as no roll comes before it.
		EXPECT_EQ(sim->parts[iron].tmp, replay.Between(20, 29));
	}
}

// drawsAfterTheFirst counts the draws that follow a won 1 in 200 roll.
struct DecayCase
{
	float pressure;
	int drawsAfterTheFirst;
};

TEST(IsotopeZ, DecaysOnlyUnderNegativePressure)
{
	// The update is passed in explicitly, so a particle of one type runs under both functions.
	// This holds ISOZ and ISZS to the same decay rule and the same sequence of draws.
	for (UpdateCallback update : { &Element_ISOZ::update, &Element_ISZS::update })
	{
		// The seed wins the first roll in each row. At 0.25 the update stops there, while at 0 and
		// at -0.2 it makes a second draw, which does not lead to decay.
		for (const DecayCase& row : { DecayCase{ 0.25f, 0 }, DecayCase{ 0.0f, 1 }, DecayCase{ -0.2f, 1 } })
		{
			SCOPED_TRACE(row.pressure);
			std::unique_ptr<Simulation> sim = MakeSimulationWithStandIns();
			int isotope = support::Place(*sim, PT_ISOZ, X, Y);
			PressureAt(*sim, X, Y) = row.pressure;
			RandomGenerator replay =
				support::SeedInstance(support::SeedWhere([](RandomGenerator& r) { return r.Chance(1, 200); }));
			EXPECT_EQ(support::RunUpdate(*sim, isotope, update), 0);
			replay.Next64();
			for (int k = 0; k < row.drawsAfterTheFirst; k++)
			{
				replay.Next64();
			}
			EXPECT_EQ(RandomGenerator::Instance(), replay);
			EXPECT_EQ(sim->parts[isotope].type, PT_ISOZ);
		}
	}
}

TEST(IsotopeZ, ADecayedParticleIsAPhotonFlyingOffAtItsDrawnSpeedAndAngle)
{
	for (UpdateCallback update : { &Element_ISOZ::update, &Element_ISZS::update })
	{
		std::unique_ptr<Simulation> sim = MakeSimulationWithStandIns();
		int isotope = support::Place(*sim, PT_ISZS, X, Y);
		// Strong suction gives the second roll a real chance, 100 in 1000 at -25. The seed below
		// is chosen to win both rolls.
		PressureAt(*sim, X, Y) = -25.0f;
		RandomGenerator replay = support::SeedInstance(
			support::SeedWhere([](RandomGenerator& r) { return r.Chance(1, 200) && r.Chance(100, 1000); }));
		support::RunUpdate(*sim, isotope, update);
		replay.Chance(1, 200);
		replay.Chance(100, 1000);
		// The speed runs from 128 * 0.007874016, about 1.008, to 355 * 0.007874016, about 2.795.
		// The angle is drawn in whole degrees and turned into radians.
		float speed = float(replay.Between(128, 355)) * 0.007874016f;
		float angle = float(replay.Between(0, 359)) * 0.01745328f;
		EXPECT_EQ(sim->parts[isotope].type, PT_PHOT);
		// The velocities are compared exactly, so the constants, the float arithmetic and the
		// order of the two draws must all match the update.
		EXPECT_EQ(sim->parts[isotope].vx, speed * std::cos(angle));
		EXPECT_EQ(sim->parts[isotope].vy, speed * std::sin(angle));
		EXPECT_EQ(RandomGenerator::Instance(), replay);
	}
}

TEST(Lava, NewLavaLivesFrom240To359Frames)
{
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	for (int32_t seed : { 1, 2, 3, 4 })
	{
		RandomGenerator replay = support::SeedInstance(seed);
		int lava = support::Place(*sim, PT_LAVA, X, Y);
		EXPECT_EQ(sim->parts[lava].life, replay.Between(240, 359));
		// Frees the pixel so that the next seed can place its lava at the same spot.
		sim->KillPart(lava);
	}
}
}
