// Loaded pipes, a holding storage, a portal pair and a linked soap film survive a save: the field reads back,
// loads slot for slot and steps on like the original.
#include <cstring>

#include <gtest/gtest.h>

#include "../elements/TransportScene.h"
#include "../simulation/SimulationScenes.h"
#include "client/GameSave.h"

namespace
{
constexpr int FRAMES = 60;

// Sends the field through the serialised bytes, not just the GameSave in memory, so a value the
// written format drops or rounds shows up as a difference.
std::unique_ptr<Simulation> SavedAndLoaded(const Simulation& source)
{
	std::unique_ptr<GameSave> saved = source.Save(true);
	std::vector<char> bytes = saved->Serialise();
	EXPECT_FALSE(bytes.empty());
	GameSave readBack(bytes.data(), int(bytes.size()));
	auto loaded = std::make_unique<Simulation>();
	EXPECT_EQ(loaded->Load(&readBack, true), 0);
	return loaded;
}

void Step(Simulation& sim, int frames)
{
	for (int frame = 0; frame < frames; frame++)
	{
		sim.BeginFrame();
		sim.UpdateParticles(0, MAX_PARTICLES);
		sim.EndFrame();
	}
}

TEST(TransportSave, TheFieldComesBackSlotForSlotAndStepsOnAlike)
{
	RandomGenerator::Instance().Seed(9);
	auto built = std::make_unique<Simulation>();
	transport::Build(*built);
	// Once through the format, every value is one the format holds exactly.
	std::unique_ptr<Simulation> original = SavedAndLoaded(*built);
	std::unique_ptr<Simulation> copy = SavedAndLoaded(*original);

	// Stops the test on a mismatch, because the loop below uses one last index for both fields.
	ASSERT_EQ(copy->lastParticleIndex, original->lastParticleIndex);
	for (int i = 0; i <= original->lastParticleIndex; i++)
	{
		SCOPED_TRACE(i);
		// Compares bytes rather than fields, so floats must match bit for bit.
		EXPECT_EQ(std::memcmp(&copy->parts[i], &original->parts[i], sizeof(Particle)), 0);
	}
	EXPECT_EQ(copy->elementCount[PT_PIPE], 10);
	EXPECT_EQ(copy->elementCount[PT_SOAP], transport::FILM_LENGTH);
	const Particle& storage = copy->parts[PmapIndex(copy->pmap[100][200])];
	EXPECT_EQ(storage.tmp, PT_WATR);
	EXPECT_EQ(storage.pavg1, 2.0f);
	int soap = PmapIndex(copy->pmap[100][402]);
	EXPECT_EQ(copy->parts[soap].ctype, transport::LINKED_FILM);
	// tmp and tmp2 hold slot numbers of the film neighbours four cells to either side. The
	// expected numbers are looked up in the copy's own pmap, because a slot number means nothing
	// outside its own field.
	EXPECT_EQ(copy->parts[soap].tmp, PmapIndex(copy->pmap[100][404])) << "links follow the new slots";
	EXPECT_EQ(copy->parts[soap].tmp2, PmapIndex(copy->pmap[100][400]));

	RandomGenerator::Instance().Seed(21);
	Step(*original, FRAMES);
	// Both runs draw from one shared generator, so it is seeded again and the fields step one
	// after the other. Interleaving them would give each a different random sequence.
	RandomGenerator::Instance().Seed(21);
	Step(*copy, FRAMES);
	EXPECT_EQ(scene::HashParticles(*copy), scene::HashParticles(*original));
	EXPECT_EQ(std::memcmp(&copy->portalParticles[0][0][0], &original->portalParticles[0][0][0],
				  sizeof(Particle) * CHANNELS * PORTAL_DIRECTIONS * PORTAL_SLOTS),
		0);
}
}
