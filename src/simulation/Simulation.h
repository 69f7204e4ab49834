// The Simulation: the whole state of one field and the operations that create, change, remove and move particles.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "common/LargePageArray.h"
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
class RandomGenerator;
class GameSave;
struct SimulationSample;
class Snapshot;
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
	// 1 after a pipe flood set new power-state marks or a save was loaded; the next frame start commits the
	// marks and clears it.
	int32_t powerStateChanged = 0;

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
	std::unique_ptr<uint16_t[][2]> pipeFloodStack;  // the pipe flood's work stack, (x, y) per entry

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
	LargePageArray<Particle[]> parts;             // MAX_PARTICLES slots
	LargePageArray<uint32_t[][XRES]> pmap;        // non-energy particles
	LargePageArray<uint32_t[][XRES]> photons;     // energy particles
	LargePageArray<int32_t[][XRES]> stackCount;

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

	// Drawing
	// The picture that ApplyDecorationFill reads: rows of this many 0x00RRGGBB pixels, field pixel (x, y)
	// at y * RENDERED_FRAME_WIDTH + x.
	static constexpr int RENDERED_FRAME_WIDTH = 629;
	// c is a tool value: the element in the low PMAPBITS bits, the extra value for its Create callback
	// above them; c = 0 erases. flags are replace-mode flags, -1 for replaceModeFlags.
	// CreatePartFlags gives 1 only when a plain creation failed; the pixel must lie in the field.
	int CreatePartFlags(int x, int y, int c, int flags);
	int CreatePartFlagsChecked(int x, int y, int c, int flags);
	// The particle that replace and specific-delete drawing act on at the pixel, -1 when none.
	int ReplaceTarget(int x, int y) const;
	int CreateParts(int x, int y, int c, Brush* brush, int flags = -1);
	void CreateLine(int x1, int y1, int x2, int y2, int c, Brush* brush, int flags = -1);
	void CreateBox(int x1, int y1, int x2, int y2, int c, int flags = -1);
	// 1 when every plain creation succeeded, 0 when one failed.
	int CreatePartsRect(int x, int y, int rx, int ry, int c, int flags = -1);
	void CreatePartsAlongLine(int x1, int y1, int x2, int y2, int c);
	void CreateJaggedLine(int x1, int y1, int x2, int y2, int n, int jitter, int c);
	// cm: the element to replace, -1 from the start pixel, 0 empty pixels. 1 when the start does not
	// qualify or something was drawn, 0 when nothing was, -1 when the fill overflowed or repeated itself.
	int FloodParts(int x, int y, int c, int cm, int flags = -1);
	// propertyType is a PropertyType; only 32-bit kinds are written.
	int FloodProperty(int x, int y, int offset, int value, int propertyType);
	// Element 0 matches an empty pixel; an energy element is looked for in photons, others in pmap.
	bool MatchesFloodElement(int x, int y, int element) const;
	void SetDecoSpace(int space);
	void ApplyDecoration(int x, int y, int r, int g, int b, int a, int mode);
	void ApplyDecorationBrush(int x, int y, int r, int g, int b, int a, int mode, Brush* brush);
	void ApplyDecorationLine(int x1, int y1, int x2, int y2, int r, int g, int b, int a, int mode, Brush* brush);
	void ApplyDecorationBox(int x1, int y1, int x2, int y2, int r, int g, int b, int a, int mode);
	// renderedFrame: the renderer's last picture (see RENDERED_FRAME_WIDTH); (sr, sg, sb) the colour to follow.
	void ApplyDecorationFill(const uint32_t* renderedFrame, int x, int y, int r, int g, int b, int a, int sr, int sg,
		int sb);
	int ApplyTool(int x, int y, int tool, int relX, int relY, float strength);
	int ApplyToolBrush(int x, int y, int tool, Brush* brush, float strength);
	void ApplyToolLine(int x1, int y1, int x2, int y2, int tool, Brush* brush, float strength);
	void ApplyToolBox(int x1, int y1, int x2, int y2, int tool, float strength);
	SimulationSample GetSample(int x, int y) const;
	int TypeBetween(int i, int j, int t) const;
	static void UnpackByteQuads(uint32_t a, uint32_t b, int outA[4], int outB[4]);
	static void PackByteQuads(uint32_t* a, uint32_t* b, const int inA[4], const int inB[4]);
	// Twice the index of the centre of the narrowed band, -1 for an empty set.
	int NarrowWavelengthBand(int* wavelengths);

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

	// Frame step
	// One step is BeginFrame, UpdateParticles(0, MAX_PARTICLES), EndFrame; the last two only while running
	// (paused is 0 or framerender nonzero). A frame may be run in pieces while debugNextParticle is nonzero.
	void BeginFrame();
	// Slots start..end, both included, never beyond lastParticleIndex; lowers a nonzero framerender by one.
	// Never inlined: the loop's code, and so its speed, is then the same in the game, the tests and the
	// benchmarks, whatever the caller.
	[[gnu::noinline]] void UpdateParticles(int start, int end);
	void EndFrame();
	// Runs the rest of an open partial frame in one piece.
	void FinishDebugStep();
	void RecalcParticleMaps(bool lifeUpdate);
	void CheckStacking();
	// The gravity at pixel (x, y) on an element of Gravity g and NewtonianGravity n.
	void GetGravityField(int x, int y, float g, float n, float* gx, float* gy) const;

	// Air

	// Signs and snapshots
	// A copy of what drawing and simulating change, for undo; the caller owns it.
	std::unique_ptr<Snapshot> TakeSnapshot() const;
	// Puts the snapshot back, which stays unchanged; options, tables and the paused state are not in it.
	void Restore(const Snapshot& snapshot);

	// Loading and saving
	// Defined with the save codec (client/SimulationSaveIO.cpp), which links this library.
	// 0 when loaded; 1 for a null save or one whose content cannot be read, and then the field is untouched.
	// The save's top left corner goes to the cell nearest to pixel (fullX, fullY).
	int Load(GameSave* save, bool includePressure);
	int LoadAt(GameSave* save, bool includePressure, int fullX, int fullY);
	// The rectangle between two corner pixels (in either order, both included); corners outside the field are
	// moved onto its edge.
	std::unique_ptr<GameSave> SaveArea(bool includePressure, int x1, int y1, int x2, int y2) const;
	std::unique_ptr<GameSave> Save(bool includePressure) const;
	// Null stays null.
	GameSave* SaveSimOptions(GameSave* save) const;

	// Moving particles
	// The movement stage of the particle loop: moves particle i at pixel (x, y) by its velocity, with the
	// properties of element t, the count nt of neighbours of another element and its own gravity (gx, gy).
	void UpdateMovement(int i, int x, int y, int t, int nt, float gx, float gy);
	int MoveParticle(int i, int x, int y, float nx, float ny);
	// True when MoveParticle(i, x, y, nx, ny) would fail with nothing happening: the target blocks the particle
	// outright. Such a target refuses it again until something changes.
	bool RefusesMovePlainly(int i, int x, int y, float nx, float ny) const;
	int AttemptMove(int i, int x, int y, int nx, int ny);
	bool EqualiseWater(int x, int y, int i);
	bool SurfaceNormalAlongPath(int t, float x, float y, float dx, float dy, float* nx, float* ny);
	bool SurfaceNormal(int t, int x, int y, float dx, float dy, float* nx, float* ny) const;
	bool IsSurfaceAt(int t, int x, int y) const;
	bool StepAlongSurface(int t, int* x, int* y, unsigned char directions, int* lastDirection) const;
	void EmitGlassPhoton(int i);
	void EmitGlowPhoton(int i);

	// Game of Life
	// One generation of every LIFE cell in the Life area; resets lifeFrameCounter. The frame step decides when.
	void UpdateLife();

private:
	void GiveRandomDecoration(Particle& particle, int t);
	int SparkAt(int p, int x, int y, int v);
	int TakeSlot(int p, int x, int y, int t, int& previousType);
	void ResetFreeList();
	void BuildBorderWalls();

	// Moving particles
	std::unique_ptr<uint8_t[][XRES]> equalisationVisited;  // EqualiseWater's visited pixels, made on first use
	// UpdateMovement drawing from random, which the particle loop takes once for its whole call. onPixel: the
	// particle's position is known to lie on pixel (x, y), which spares finding its pixel again. movement is
	// MovementClass(t), or in the loop MovementClassForCall, found once per call. inLoop as in UpdateParticle.
	template<bool inLoop>
	void UpdateMovement(int i, int x, int y, int t, int nt, float gx, float gy, RandomGenerator& random,
		bool onPixel, uint8_t movement);
	// Which way of the movement stage a particle of element t takes, and which of its tests hold, one bit each:
	// from the record of t and the water equalisation switch.
	uint8_t MovementClass(int t) const;
	// MovementClass(t), and for a liquid other than GEL the bit that its straight spread runs along the rows
	// wherever it falls faster than it slides, where the gravity settings give such a spread and settingsHold says
	// that nothing changes them while the class is used: scripts may switch them from their updates.
	uint8_t MovementClassForCall(int t, bool settingsHold) const;

	// Frame step
	bool IsRunning() const;
	void UpdateCellBlocks();
	void ApplyBlockShapes();
	void UpdateWirePass();
	void CommitPipePowerStates();
	void ExchangeWireless();
	void RespawnPlayers();
	void ApplyLifeRules(int i, int x, int y, bool inside);
	// Per element, which parts of the air and gravity steps, of the heat step and which of the stages between heat
	// and movement can act, and how it moves (set up per call of UpdateParticles). Four bytes a record, so that the
	// element number indexes the table by scaling alone.
	struct alignas(4) ElementSteps
	{
		uint8_t motion;
		uint8_t middle;
		uint8_t movement;  // MovementClassForCall
		uint8_t heat;  // HeatSteps
	};
	// The counts of a particle's neighbours as the position map held them when its heat step began: other, of
	// another element than its own (empty pixels included), which heat, the updates and the movement take, and
	// empty, which only the updates take. Few particles run one, so empty stays UNCOUNTED until element code that
	// may change the map is about to run, or an update asks for it.
	static constexpr int UNCOUNTED = -1;
	struct NeighbourCounts
	{
		int other;
		int empty;
	};
	// One particle's frame from its start, from its heat step and from the stages between heat and movement. In the
	// particle loop (inLoop) a particle that would call a function on its way is handed over to the same stages out
	// of line (inLoop false), from the start of the stage it is in, whose steps so far have changed nothing: a value
	// the loop kept across a call would wait on the stack for every particle, where the hand-over costs only the
	// particles that call. ownX and ownY are the particle's own gravity.
	template<bool inLoop>
	void UpdateParticle(int i, const ElementSteps* steps, RandomGenerator& random);
	template<bool inLoop>
	void UpdateFromHeat(int i, int x, int y, int cell, int t, bool conducts, NeighbourCounts around, float ownX,
		float ownY, const ElementSteps* steps, RandomGenerator& random);
	template<bool inLoop>
	void UpdateFromMiddle(int i, int x, int y, int t, NeighbourCounts around, bool transitioned, float ownX,
		float ownY, const ElementSteps* steps, RandomGenerator& random);
	// The loop's hand-over of a particle that does not take the plain heat step, which goes on the general way from
	// its heat step. A gel, the element of blobs, takes its own draws there without the general step's dispatch.
	void UpdateFromOwnHeat(int i, int x, int y, int cell, int t, bool conducts,
		NeighbourCounts around, float ownX, float ownY, const ElementSteps* steps, RandomGenerator& random);
	// The loop's hand-over at a temperature transition its plain heat step may have reached. The particle's values
	// go as plain arguments, which the call passes in registers: captured by a closure as the other hand-overs
	// capture them, they would be packed for it on every particle's way, ahead of the branches that hand over.
	[[gnu::noinline]] void HandOverAtTemperatureTarget(int i, int x, int y, int t, NeighbourCounts around,
		float ownX, float ownY, const ElementSteps* steps, RandomGenerator& random);
	// What the stages between heat and movement leave: the particle done with, or to be moved, its position still
	// on the pixel the loop read or perhaps moved by the element code they ran.
	enum class MiddleOutcome : uint8_t
	{
		Done,
		OnPixel,
		MayHaveMoved,
	};
	// The loop's own way through the stages between heat and movement, and the movement, for an element whose only
	// such stages are its built-in update and a pressure stage found to do nothing. Always inline: a call would
	// cost more than the hand-over it spares.
	[[gnu::always_inline]] inline void UpdateDirectly(int i, int x, int y, int t, NeighbourCounts around,
		float ownX, float ownY, const ElementSteps* steps, RandomGenerator& random);
	// The direct way of a pipe particle whose update's quick part has run, moves as that part found. The particle's
	// element takes none of the steps of motion, so its own gravity is +0.
	[[gnu::always_inline]] inline void UpdatePipeDirectly(int i, int x, int y, int t, NeighbourCounts around,
		bool moves, const ElementSteps* steps, RandomGenerator& random);
	// Its hand-over to the general movement of a pipe its update left going, with the particle's values as plain
	// arguments, as at a temperature target.
	[[gnu::noinline]] void HandOverPipeToMovement(int i, int x, int y, int t, int other, const ElementSteps* steps,
		RandomGenerator& random);
	// Counts the empty neighbours of (x, y) unless that was done; the position map must still be as the heat step
	// found it.
	void CountEmptyNeighbours(NeighbourCounts& around, int x, int y) const;
	// Always inline: its one caller is UpdateFromMiddle's general way, whose particles would otherwise pay one
	// call more. The loop's own way tests quiet water itself and hands every other particle with a stage over.
	[[gnu::always_inline]] inline MiddleOutcome RunMiddleStages(int i, int& x, int& y, int& t,
		NeighbourCounts& around, bool& transitioned, const ElementSteps* steps);
	bool PassesWall(int i, int t, int cell);
	bool SparkFromWalls(int i, int x, int y, int& t);
	bool RunUpdateStage(int i, int& x, int& y, int t, int s, int nt);
	bool RunBuiltInUpdate(int i, int& x, int& y, int t, int s, int nt);
	// Which parts of the heat step act on a particle of element t, one bit each: from the record of t and the legacy
	// switch.
	uint8_t HeatSteps(int t) const;
	// The draw of whether a particle whose element has the record element and the heat steps heat conducts this
	// frame; false without a draw on the legacy way and for elements with rules of their own, which draw in the heat
	// step. The loop draws it as soon as the particle's earlier draws are done: nothing up to the heat step draws,
	// and the heat step branches on it, a branch no history predicts, whose wrong guesses are then found out sooner.
	static bool DrawConduction(const Element& element, uint8_t heat, RandomGenerator& random);
	// Whether that draw takes a number from the generator, found by the draw itself on a generator of its own.
	static bool ConductionDrawTakesNumber(const Element& element, uint8_t heat);
	// Heat conduction and state transitions; true when the particle was removed. part is particle i, element the
	// record of t, both as the loop holds them, heat is HeatSteps(t), which the loop finds once per call, and conducts
	// is DrawConduction; around holds the counts of its neighbours.
	bool UpdateHeat(int i, Particle& part, const Element& element, int x, int y, int cell, int& t, uint8_t heat,
		bool conducts, NeighbourCounts& around, bool& transitioned, RandomGenerator& random);
	// The rest of UpdateHeat after its plain step (no rules of the particle's own, and when it conducts, only
	// neighbours of its own element): the transition the temperature of particle i reached, if any, applied. True
	// when the particle was removed.
	bool ReachTemperatureTarget(int i, int x, int y, int& t, NeighbourCounts& around, bool& transitioned);
	bool ApplyTemperatureTarget(int i, int x, int y, int& t, int target, bool throughGeneral);
	// The transition the heat step reached, if any (target NO_TARGET is none), applied as ApplyTemperatureTarget
	// does, with the empty neighbours counted first. True when the particle was removed.
	bool ApplyHeatTarget(int i, int x, int y, int& t, int target, bool throughGeneral, NeighbourCounts& around,
		bool& transitioned);
	bool UpdatePressure(int i, int x, int y, int& t, bool& transitioned);
	void UpdateLegacy(int i, int x, int y);
};
