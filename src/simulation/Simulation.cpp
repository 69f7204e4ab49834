// The Simulation's construction, destruction and clearing of the field.
#include "simulation/Simulation.h"

#include <algorithm>

#include "simulation/AirModel.h"
#include "simulation/Gravity.h"
#include "simulation/WallType.h"
#include "simulation/elements/PPIP.h"

Simulation::Simulation() :
	elements(PT_NUM),
	can_move(std::make_unique<uint8_t[][PT_NUM]>(PT_NUM)),
	portalParticles(std::make_unique<Particle[][PORTAL_DIRECTIONS][PORTAL_SLOTS]>(CHANNELS)),
	pipeFloodStack(std::make_unique<uint16_t[][2]>(Element_PPIP::FLOOD_STACK_ENTRIES)),
	lifeMap(std::make_unique<uint8_t[][XRES]>(YRES)),
	lifeNeighbourCounts(std::make_unique<uint16_t[][XRES][LIFE_NEIGHBOUR_WORDS]>(YRES)),
	parts(MakeLargePageArray<Particle[]>(MAX_PARTICLES)),
	pmap(MakeLargePageArray<uint32_t[][XRES]>(YRES)),
	photons(MakeLargePageArray<uint32_t[][XRES]>(YRES)),
	stackCount(MakeLargePageArray<int32_t[][XRES]>(YRES))
{
	// Both models are built and wired before ClearSim runs below, because it calls into them. They
	// get pointers to map arrays that lie inside this object.
	gravity = std::make_unique<Gravity>();
	gravity->wallMap = wallMap;
	RefreshGravityMaps();

	air = std::make_unique<AirModel>(*this);
	air->wallMap = wallMap;
	air->electricityMap = electricityMap;
	air->fanVelocityX = fanVelocityX;
	air->fanVelocityY = fanVelocityY;
	velocityXMap = air->velocityX;
	velocityYMap = air->velocityY;
	pressureMap = air->pressure;
	ambientHeatMap = air->ambientHeat;

	menuSections = BuildMenuSectionTable();
	wallTypes = BuildWallTable();
	const std::vector<Element>& table = GetElementTable();
	// The copy does not grow elements, which the initialiser list sized to PT_NUM, so the table
	// must not hold more records than that.
	std::copy(table.begin(), table.end(), elements.begin());
	tools = GetSimToolTable();
	lifeRules = BuildLifeRuleTable();
	lifeTypes = BuildLifeTypeTable();

	player.controls = 0;
	player2.controls = 0;
	InitCanMove();
	ClearSim();
	gravity->compute_grav_mask();
}

// The gravity solver goes first: its destructor stops and joins the worker thread.
Simulation::~Simulation()
{
	// Left to the members' own destruction, air would go first, since it is declared after
	// gravity.
	gravity.reset();
	air.reset();
}

void Simulation::RefreshGravityMaps()
{
	gravityFieldX = gravity->fieldX.get();
	gravityFieldY = gravity->fieldY.get();
	gravityValueMap = gravity->fieldStrength.get();
	gravityMassMap = gravity->massMap.get();
}

// Empties the field but keeps the options, such as gravityMode; edgeMode decides the border built
// at the end.
void Simulation::ClearSim()
{
	debugNextParticle = 0;
	particleOrderDirty = 0;
	empFlash = 0;
	empTriggerCount = 0;
	signs.clear();

	std::fill(&wallMap[0][0], &wallMap[0][0] + YCELLS * XCELLS, uint8_t(0));
	std::fill(&electricityMap[0][0], &electricityMap[0][0] + YCELLS * XCELLS, uint8_t(0));
	std::fill(parts.get(), parts.get() + MAX_PARTICLES, Particle{});
	// Must follow the fill of parts: the free list lives in the particles' life fields, and
	// filling afterwards would wipe its links.
	ResetFreeList();

	std::fill(&pmap[0][0], &pmap[0][0] + YRES * XRES, 0u);
	std::fill(&fanVelocityX[0][0], &fanVelocityX[0][0] + YCELLS * XCELLS, 0.0f);
	std::fill(&fanVelocityY[0][0], &fanVelocityY[0][0] + YCELLS * XCELLS, 0.0f);
	std::fill(&photons[0][0], &photons[0][0] + YRES * XRES, 0u);
	std::fill(&wireless[0][0], &wireless[0][0] + CHANNELS * 2, 0);
	std::fill(&lifeNeighbourCounts[0][0][0], &lifeNeighbourCounts[0][0][0] + YRES * XRES * LIFE_NEIGHBOUR_WORDS,
		uint16_t(0));
	std::fill(&portalParticles[0][0][0], &portalParticles[0][0][0] + CHANNELS * PORTAL_DIRECTIONS * PORTAL_SLOTS,
		Particle{});
	std::fill(std::begin(fighters), std::end(fighters), StickFigure{});
	std::fill(std::begin(elementCount), std::end(elementCount), 0);
	// The counts were just zeroed by hand; the flag is raised again along with them.
	elementRecount = 1;

	fighterCount = 0;
	// Unlike the fighters, the two players are not replaced by fresh records: only these four
	// fields are reset, and others, such as controls, keep their values.
	for (StickFigure* figure : {&player, &player2})
	{
		figure->present = 0;
		figure->rocketBoots = 0;
		figure->fan = 0;
		figure->spawnIndex = -1;
	}

	gravity->Clear();
	air->Clear();
	air->SetAmbientHeatAll();
	// Comes after the wall map was zeroed, which would otherwise erase the border again.
	BuildBorderWalls();
}

// Chains all slots in index order, each free slot's life holding the index of the next: slot 0
// holds 1, slot 1 holds 2, and the last holds -1 as the end mark.
void Simulation::ResetFreeList()
{
	for (int i = 0; i < MAX_PARTICLES - 1; i++)
	{
		parts[i].life = i + 1;
	}
	parts[MAX_PARTICLES - 1].life = -1;
	firstFreeParticle = 0;
	lastParticleIndex = 0;
}

// Edge mode 1 walls the border cells in; any mode but 0 to 2 is reset to 0 first.
void Simulation::BuildBorderWalls()
{
	if (edgeMode < 0 || edgeMode > 2)
	{
		edgeMode = 0;
	}
	// Modes 0 and 2 both write WL_ERASE, so leaving mode 1 also takes the old border away.
	uint8_t border = edgeMode == 1 ? WL_WALL : WL_ERASE;
	for (int x = 0; x < XCELLS; x++)
	{
		wallMap[0][x] = border;
		wallMap[YCELLS - 1][x] = border;
	}
	// The first and last rows are already complete, corners included, so only the rows between
	// them remain.
	for (int y = 1; y < YCELLS - 1; y++)
	{
		wallMap[y][0] = border;
		wallMap[y][XCELLS - 1] = border;
	}
}
