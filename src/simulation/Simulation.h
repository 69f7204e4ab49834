// The Simulation: the whole state of one field and the operations that create, change, remove and move particles.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "common/String.h"
#include "simulation/Element.h"
#include "simulation/ElementNumbers.h"
#include "simulation/LifeRules.h"
#include "simulation/MenuSection.h"
#include "simulation/Particle.h"
#include "simulation/Sign.h"
#include "simulation/SimulationConfig.h"
#include "simulation/SimulationTool.h"
#include "simulation/elements/StickFigure.h"

class AirModel;
class Gravity;
class Brush;
struct WallRecord;

constexpr int MAX_FIGHTERS = 100;
constexpr int CHANNELS = 101;
constexpr int PORTAL_DIRECTIONS = 8;
constexpr int PORTAL_SLOTS = 80;
constexpr int LIFE_NEIGHBOUR_WORDS = 9;

// Not copyable: the air model and the element callbacks hold on to this object and its maps.
class Simulation
{
public:
	// Owned models and tables
	std::unique_ptr<Gravity> gravity;
	std::unique_ptr<AirModel> air;
	std::vector<Sign> signs;
	std::vector<Element> elements;  // PT_NUM records, indexed by element number; scripts change only this copy
	std::vector<SimulationTool> tools;
	std::vector<WallRecord> wallTypes;
	std::vector<LifeRule> lifeTypes;
	std::vector<LifeNeighbourRule> lifeRules;
	std::vector<MenuSection> menuSections;

	// Counters and switches
	int32_t frameCount = 0;
	int32_t replaceModeElement = 0;
	int32_t replaceModeFlags = 0;
	std::unique_ptr<uint8_t[][PT_NUM]> can_move;  // [moving element][element in the way]: move class 0..3
	int32_t debugNextParticle = 0;                // 0 when no partial frame is open
	uint8_t particlesChanged = 0;
	uint8_t particleOrderDirty = 0;
	int32_t lastParticleIndex = 0;                // slots above it are free and chained in index order
	int32_t firstFreeParticle = 0;                // head of the free list, -1 when the array is full
	int32_t particleCount = 0;
	uint8_t elementRecount = 1;
	int32_t elementCount[PT_NUM] = {};
	int32_t wirelessCountdown = 0;
	uint8_t forceStackingCheck = 0;
	int32_t empFlash = 0;
	int32_t empTriggerCount = 0;
	uint8_t etrdCountValid = 0;
	int32_t etrdCount = 0;
	int32_t nextLightningFrame = 0;

	// Stick figures, portals, wireless
	StickFigure player = {};
	StickFigure player2 = {};
	StickFigure fighters[MAX_FIGHTERS] = {};
	uint8_t fighterCount = 0;
	uint8_t gravWallChanged = 0;
	std::unique_ptr<Particle[][PORTAL_DIRECTIONS][PORTAL_SLOTS]> portalParticles;  // [channel][direction][slot]
	int32_t portalDirectionX[PORTAL_DIRECTIONS] = {-1, 0, 1, 1, 1, 0, -1, -1};
	int32_t portalDirectionY[PORTAL_DIRECTIONS] = {-1, -1, -1, 0, 1, 1, 1, 0};
	int32_t wireless[CHANNELS][2] = {};  // [channel][0]: read this frame, [channel][1]: written for the next

	// Game of Life
	int32_t lifeFrameCounter = 0;
	int32_t gspeed = 1;
	std::unique_ptr<uint8_t[][XRES]> lifeMap;
	std::unique_ptr<uint16_t[][XRES][LIFE_NEIGHBOUR_WORDS]> lifeNeighbourCounts;

	// Views of the air and gravity maps, owned by their models; the gravity views follow every exchange
	float (*velocityXMap)[XCELLS] = nullptr;
	float (*velocityYMap)[XCELLS] = nullptr;
	float (*pressureMap)[XCELLS] = nullptr;
	float (*ambientHeatMap)[XCELLS] = nullptr;
	float (*gravityFieldX)[XCELLS] = nullptr;
	float (*gravityFieldY)[XCELLS] = nullptr;
	float (*gravityValueMap)[XCELLS] = nullptr;
	float (*gravityMassMap)[XCELLS] = nullptr;

	// Cell maps
	uint8_t wallMap[YCELLS][XCELLS] = {};
	uint8_t electricityMap[YCELLS][XCELLS] = {};
	float fanVelocityX[YCELLS][XCELLS] = {};
	float fanVelocityY[YCELLS][XCELLS] = {};

	// Particles and pixel maps
	std::unique_ptr<Particle[]> parts;             // MAX_PARTICLES slots
	std::unique_ptr<uint32_t[][XRES]> pmap;        // non-energy particles
	std::unique_ptr<uint32_t[][XRES]> photons;     // energy particles
	std::unique_ptr<int32_t[][XRES]> stackCount;

	// Options and run state
	int32_t edgeMode = 0;
	int32_t gravityMode = 0;
	int32_t legacyEnable = 0;
	int32_t aheatEnable = 0;
	int32_t waterEqualisation = 0;
	uint8_t debugStepMode = 0;
	int32_t paused = 0;
	int32_t framerender = 0;
	int32_t prettyVuzidos = 0;
	int32_t sandColour = 0;
	int32_t sandColourFrame = 0;
	int32_t decoSpace = 0;

	Simulation();
	~Simulation();
	Simulation(const Simulation&) = delete;
	Simulation& operator=(const Simulation&) = delete;

	void ClearSim();
	// Points the four gravity views at the solver's current main-thread maps; needed after every exchange.
	void RefreshGravityMaps();

	static bool InBounds(int x, int y)
	{
		return unsigned(x) < unsigned(XRES) && unsigned(y) < unsigned(YRES);
	}

	// Particle creation, removal and type change
	int CreatePart(int p, int x, int y, int t, int v = -1);
	int CreatePartSimple(int x, int y, int t, int v = -1);
	void KillPart(int i);
	void DeletePartAt(int x, int y);
	bool ChangePartType(int i, int x, int y, int t);
	int ElementIdByName(const ByteString& name) const;
	String ElementName(int t, int v) const;
	String DescribeParticle(const Particle& p) const;

	// Movement rules
	void InitCanMove();
	int EvalMove(int t, int x, int y, unsigned* occupant = nullptr) const;
	int EvalMoveInBounds(int t, int x, int y, unsigned* occupant = nullptr) const;
	bool IsBlockingAt(int t, int x, int y) const;

	// Flood fills
	int FloodINST(int x, int y);

	// Walls
	bool IsWallBlocking(int x, int y, int type) const;
	void SetEdgeMode(int mode);
	int CreateWall(int x, int y, int wall);
	int CreateWalls(int x, int y, int rx, int ry, int wall, Brush* brush = nullptr);
	void CreateWallLine(int x1, int y1, int x2, int y2, int rx, int ry, int wall, Brush* brush = nullptr);
	void CreateWallBox(int x1, int y1, int x2, int y2, int wall);
	int FloodWalls(int x, int y, int wall, int match);
	void ClearArea(int x, int y, int w, int h);
	void ElectrifyWalls(int cx, int cy);

	// Air

private:
	void GiveRandomDecoration(Particle& particle, int t);
	int SparkAt(int p, int x, int y, int v);
	int TakeSlot(int p, int x, int y, int t, int& previousType);
	void ResetFreeList();
	void BuildBorderWalls();
};
