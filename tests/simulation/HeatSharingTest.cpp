// Tests of which of a conducting particle's eight neighbours share its heat when most are of its own element.
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "FrameTestSupport.h"

namespace
{
// Test-only element numbers, above the defined elements.
constexpr int CONDUCTOR = 300;
// Its HeatConduct of 0 keeps it out of every exchange.
constexpr int INSULATOR = 301;

constexpr int X = 100;
constexpr int Y = 100;
constexpr int OPEN_SWITCH_LIFE = 10;
constexpr float OWN_TEMP = 180.0f;

// The pixel offsets of the eight neighbours.
constexpr std::array<std::array<int, 2>, 8> OFFSETS = {
	{{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}}};

// Gives 90 for the first neighbour up to 720 for the eighth. All differ, so leaving out a wrong
// neighbour changes the mean.
float NeighbourTemp(int n)
{
	return 90.0f * float(n + 1);
}

// Seven neighbours of element `neighbour` (open when they are HSWC) and an eighth of element `last` (0: none).
struct SharingCase
{
	const char* name;
	int self;
	int neighbour;
	int last;
	int lastLife;
	// Tells whether the eighth neighbour is expected to share. The first seven always are.
	bool lastJoins;
};

class HeatSharing : public testing::TestWithParam<SharingCase>
{
protected:
	void SetUp() override
	{
		RandomGenerator::Instance().Seed(7);
		for (int t : {CONDUCTOR, PT_ELEC, PT_DEUT, PT_FILT, PT_BRAY, PT_PHOT, PT_BIZR, PT_BIZRG, PT_HSWC})
		{
			// Above the range of the roll, so every particle conducts.
			test::DefineElement(*sim, t, TYPE_SOLID).HeatConduct = 255;
		}
		test::DefineElement(*sim, INSULATOR, TYPE_SOLID).HeatConduct = 0;
	}

	// Temperature and life are set after the placing, so they replace whatever the particle got
	// there.
	Particle& Put(int i, int t, int x, int y, float temp, int life)
	{
		Particle& particle = test::PutParticle(*sim, i, t, float(x), float(y));
		particle.temp = temp;
		particle.life = life;
		return particle;
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

TEST_P(HeatSharing, OwnElementNeighboursJoinUnlessExcluded)
{
	const SharingCase& c = GetParam();
	// The particle under test takes index 0, and the neighbours follow from 1.
	Put(0, c.self, X, Y, OWN_TEMP, OPEN_SWITCH_LIFE);
	int placed = 0;
	for (int n = 0; n < 8; n++)
	{
		int t = n < 7 ? c.neighbour : c.last;
		if (t)
		{
			int life = n < 7 ? OPEN_SWITCH_LIFE : c.lastLife;
			// An absent eighth neighbour takes no index, so placed ends at 7 or 8.
			Put(++placed, t, X + OFFSETS[n][0], Y + OFFSETS[n][1], NeighbourTemp(n), life);
		}
	}
	// With all eight sharing, the sum is 180 + 3240 = 3420, and a ninth of it is 380. Without the
	// eighth it is 2700 / 8 = 337.5.
	double sum = OWN_TEMP;
	int sharing = 1;
	for (int n = 0; n < 8; n++)
	{
		if (n < 7 || c.lastJoins)
		{
			sum += NeighbourTemp(n);
			sharing++;
		}
	}
	float mean = float(sum / sharing);

	// The particles were placed by hand, so the maps are rebuilt before the loop looks up
	// neighbours.
	sim->RecalcParticleMaps(false);
	// The range names only particle 0, whose single exchange is to set the sharing neighbours as
	// well.
	sim->UpdateParticles(0, 0);

	EXPECT_FLOAT_EQ(sim->parts[0].temp, mean);
	// Goes up to placed, so that no particle is read for an empty eighth place.
	for (int n = 0; n < placed; n++)
	{
		bool joins = n < 7 || c.lastJoins;
		EXPECT_FLOAT_EQ(sim->parts[n + 1].temp, joins ? mean : NeighbourTemp(n)) << "neighbour " << n;
	}
}

// The exclusions hold for pairs of elements, not for one element: an electron joins a conductor
// but stays out when deuterium is the neighbour. The last case closes one switch among open ones
// by a life one below OPEN_SWITCH_LIFE.
INSTANTIATE_TEST_SUITE_P(Loop, HeatSharing,
	testing::Values(SharingCase{"OwnElement", CONDUCTOR, CONDUCTOR, CONDUCTOR, 0, true},
		SharingCase{"OwnElementAndInsulator", CONDUCTOR, CONDUCTOR, INSULATOR, 0, false},
		SharingCase{"OwnElementAndEmpty", CONDUCTOR, CONDUCTOR, 0, 0, false},
		SharingCase{"OwnElementAndElectron", CONDUCTOR, CONDUCTOR, PT_ELEC, 0, true},
		SharingCase{"Electrons", PT_ELEC, PT_ELEC, PT_ELEC, 0, true},
		SharingCase{"ElectronsAndDeuterium", PT_ELEC, PT_ELEC, PT_DEUT, 0, false},
		SharingCase{"Deuterium", PT_DEUT, PT_DEUT, PT_DEUT, 0, true},
		SharingCase{"Filters", PT_FILT, PT_FILT, PT_FILT, 0, true},
		SharingCase{"FiltersAndBray", PT_FILT, PT_FILT, PT_BRAY, 0, false},
		SharingCase{"Brays", PT_BRAY, PT_BRAY, PT_BRAY, 0, true},
		SharingCase{"Photons", PT_PHOT, PT_PHOT, PT_PHOT, 0, true},
		SharingCase{"Bizr", PT_BIZR, PT_BIZR, PT_BIZR, 0, true},
		SharingCase{"Bizrg", PT_BIZRG, PT_BIZRG, PT_BIZRG, 0, true},
		SharingCase{"OpenHeatSwitches", PT_HSWC, PT_HSWC, PT_HSWC, OPEN_SWITCH_LIFE, true},
		SharingCase{"ClosedHeatSwitchAmongOpen", PT_HSWC, PT_HSWC, PT_HSWC, OPEN_SWITCH_LIFE - 1, false}),
	[](const testing::TestParamInfo<SharingCase>& info) { return std::string(info.param.name); });
}
