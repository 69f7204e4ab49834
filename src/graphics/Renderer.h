// The Renderer: draws one Simulation into a Canvas every frame under its render, display and colour modes.
#pragma once

#include "common/String.h"
#include "graphics/Canvas.h"
#include "graphics/Pixel.h"
#include "graphics/RenderModes.h"
#include "graphics/RendererBlobRun.h"
#include "graphics/RendererEffectQuads.h"
#include "graphics/RendererGlowRun.h"
#include "graphics/WindowSize.h"
#include "simulation/SimulationConfig.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class Element;
class PixelBuffer;
class Renderer;
class Simulation;
struct Particle;
struct StickFigure;
namespace renderer
{
template<typename Look, typename Drawn>
class RoutineMemo;
}

// One element's graphics values, kept once its graphics routine said they hold for all its particles.
// The scripting interface clears `ready` when a script changes what the element looks like.
struct GraphicsCacheEntry
{
	int ready;
	int pixelMode;
	int cola, colr, colg, colb;
	int firea, firer, fireg, fireb;
};

struct DisplayPreset
{
	String name;
	std::vector<uint32_t> renderModes;
	std::vector<uint32_t> displayModes;
	uint32_t colourMode;
};

// The scripting interface's element graphics functions as the particle pass reaches them. The scripting
// interface installs its own on the game's renderer; a renderer without one calls no script, which keeps
// the thumbnail renderer (on a task thread) away from the script state.
class ElementGraphicsHook
{
public:
	virtual ~ElementGraphicsHook() = default;
	// Whether a script graphics function is registered for the element number (0..PT_NUM − 1).
	virtual bool IsSet(int element) const = 0;
	// Calls it in place of the element's own routine; the result means what a graphics routine's result means.
	virtual int LuaElementGraphics(Renderer *renderer, Particle *particle, int nx, int ny, int &pixelMode,
		int &cola, int &colr, int &colg, int &colb, int &firea, int &firer, int &fireg, int &fireb, int index) = 0;
};

constexpr int GRADIENT_TABLE_ENTRIES = 200;
constexpr int FIRE_KERNEL_SIZE = 12;
constexpr int PRESET_COUNT = 11;
constexpr int PERSISTENT_ROWS = YRES;

// The last result of a function of an integer argument: the colour modes' sines, which neighbouring particles
// mostly share the argument of.
struct IntegerMemo
{
	int argument;
	double value;
	bool valid;
};

class Renderer
{
public:
	// Either pointer may be null only in tests of the mode operations; the passes need both.
	Renderer(Canvas *canvas, Simulation *simulation);
	~Renderer();
	Renderer(const Renderer &) = delete;
	Renderer &operator=(const Renderer &) = delete;

	// Modes and presets
	void AddRenderMode(uint32_t mode);
	void RemoveRenderMode(uint32_t mode);
	void SetRenderModes(const std::vector<uint32_t> &modes);
	std::vector<uint32_t> GetRenderModes() const;
	// Adding a display mode drops every other air display from the list.
	void AddDisplayMode(uint32_t mode);
	void RemoveDisplayMode(uint32_t mode);
	void SetDisplayModes(const std::vector<uint32_t> &modes);
	std::vector<uint32_t> GetDisplayModes() const;
	void SetColourMode(uint32_t mode);
	uint32_t GetColourMode() const;
	void ResetModes();
	// Empties the fire planes and the trail image.
	void ClearAccumulation();

	// The heat colour table's entry for a temperature in kelvin, as 0x00RRGGBB.
	static uint32_t HeatColour(float temperature);

	// Frame pass and screen effects
	// One frame in the fixed order: trail, air, gravity lines, walls, particles, fire, flash, zones, signs, lensing.
	void RenderSimulation();
	void ClearScreen();
	// The drawn pixel at screen position (x, y) into sampledColour; 0 off the screen.
	void UpdateSampleColour(int x, int y);
	// The 612 × 384 field area of the picture.
	std::unique_ptr<PixelBuffer> CopySimulationArea() const;
	void RenderZoom();
	void RenderGravityLensing();
	void RenderFlash();
	void DrawGravityZones();

	// Particles
	void RenderParticles();

	// Fire
	// Rebuilds the fire kernel at another intensity; the size is not used.
	void PrepareAlpha(int size, float intensity);
	void RenderFire();

	// Air and gravity displays
	void RenderAir();
	void DrawGravityField();

	// Walls
	void DrawWalls();
	// The icon of a wall type for the wall menu, owned by the caller; null for a type outside the wall table.
	static std::unique_ptr<PixelBuffer> WallIcon(int wallType, int width, int height);

	// Signs
	void DrawSigns();

	// Drawing primitives: each draws into the current target (the canvas, or the warp buffer during a warped
	// frame) exactly as its Canvas twin does.
	void BlendPixel(int x, int y, int r, int g, int b, int a);
	void AddPixel(int x, int y, int r, int g, int b, int a);
	// For positions already known to be on the screen (0..WINDOWW − 1, 0..WINDOWH − 1).
	void BlendPixelUnchecked(int x, int y, int r, int g, int b, int a)
	{
		uint32_t &pixel = target->Pixels()[y * WINDOWW + x];
		pixel = BlendedPixel(pixel, r, g, b, a);
	}
	void AddPixelUnchecked(int x, int y, int r, int g, int b, int a)
	{
		uint32_t &pixel = target->Pixels()[y * WINDOWW + x];
		pixel = AddedPixel(pixel, r, g, b, a);
	}
	// Blends the 8 neighbours of (x, y), not the pixel itself: sides at alpha 112, corners at 64.
	void DrawBlob(int x, int y, int r, int g, int b);
	// The same in the fixed grey (36, 36, 36).
	void DrawBlob(int x, int y);
	// Blends the 8 neighbours of (x, y), not the pixel itself: the four sides, then the four corners.
	void BlendNeighbours(int x, int y, int r, int g, int b, int sideAlpha, int cornerAlpha);
	void DrawLine(int x1, int y1, int x2, int y2, int r, int g, int b, int a);
	void DrawRect(int x, int y, int width, int height, int r, int g, int b, int a);
	void FillRect(int x, int y, int width, int height, int r, int g, int b, int a);
	void ClearRect(int x, int y, int width, int height);
	// Contrast overlays touch only pixels inside the field (612 × 384).
	void ContrastLine(int x1, int y1, int x2, int y2);
	void ContrastDottedRect(int x, int y, int width, int height);
	void ContrastBitmap(const unsigned char *mask, int x, int y, int width, int height);
	void DrawPixels(const uint32_t *pixels, int x, int y, int width, int height, int a);
	void DrawImage(const PixelBuffer *image, int x, int y, int a);
	int DrawChar(int x, int y, uint32_t c, int r, int g, int b, int a);
	int DrawText(int x, int y, const String &text, int r, int g, int b, int a);

	// The pixels the passes draw into, rows of WINDOWW.
	uint32_t *TargetPixels()
	{
		return target->Pixels();
	}

	Simulation *simulation;
	Canvas *canvas;
	std::unique_ptr<GraphicsCacheEntry[]> graphicsCache;  // PT_NUM entries

	// Kept equal to the OR of their lists by the mode operations; read them, change the lists.
	uint32_t renderFlags = 0;
	uint32_t colourMode = COLOUR_DEFAULT;
	uint32_t displayFlags = 0;
	std::vector<DisplayPreset> presets;

	// One byte per cell; spread over the picture and cooled by RenderFire.
	uint8_t fireRed[YCELLS][XCELLS] = {};
	uint8_t fireGreen[YCELLS][XCELLS] = {};
	uint8_t fireBlue[YCELLS][XCELLS] = {};
	// Weight of a cell's colour at pixel (4cx − 4 + column, 4cy − 4 + row), [row][column].
	int fireKernel[FIRE_KERNEL_SIZE][FIRE_KERNEL_SIZE] = {};
	// GRADIENT_TABLE_ENTRIES triplets (red, green, blue), entry i at bytes 3i..3i + 2; read by element graphics.
	std::array<uint8_t, GRADIENT_TABLE_ENTRIES * 3> flameTable = {};
	std::array<uint8_t, GRADIENT_TABLE_ENTRIES * 3> plasmaTable = {};

	bool showGravityZones = false;
	bool showGravityField = false;
	int decorationsShown = 1;
	bool blackDecorationsOnly = false;
	bool debugMode = false;
	uint32_t sampledColour = 0xFFFFFFFF;
	// 0 = off; else the element number in the low 9 bits and, for LIFE, its rule above them.
	int highlightElement = 0;
	int highlightCount = 0;
	int pointerX = 0;
	int pointerY = 0;
	int zoomWindowX = 0;
	int zoomWindowY = 0;
	int zoomScopeX = 0;
	int zoomScopeY = 0;
	int zoomScopeSize = 32;
	bool zoomEnabled = false;
	int zoomFactor = 8;
	// 0 = off; grid line spacing in cells.
	int gridSize = 0;

	// Not owned; null: no element has a script graphics function.
	ElementGraphicsHook *scriptGraphics = nullptr;

private:
	// What the particle pass decides for one particle before it draws it.
	struct ParticleLook
	{
		int pixelMode;
		int cola, colr, colg, colb;
		int firea, firer, fireg, fireb;
	};
	// What a fire mode of FIRE_ADD alone adds to each fire plane, by the look's fire colour and alpha.
	struct FirePlaneAdds
	{
		int red, green, blue;
	};
	// How the particle pass draws a look that the memo keeps: through the general draw, or straight from what is
	// worked out with the look.
	enum class DrawnWay : uint8_t
	{
		General,
		// A pixel drawn as a blob, with FIRE_ADD or no fire mode (flames and glow in the blob display): the blob's
		// products and the fire planes' adds, none without FIRE_ADD.
		Blob,
		// Plasma in the glowing modes: the glow's words for the run of glows and the fire planes' adds.
		GlowingPlasma,
		// A flat pixel, perhaps blended or added onto itself, with any fire modes: the pixel it leaves, which the
		// flat pixel makes whatever lay there before, and the fire planes' adds where the fire mode is FIRE_ADD.
		Pixel,
	};
	// What the particle pass draws of a look that the memo keeps: the look, and what the way it is drawn needs of it,
	// worked out once for all the particles that share the look.
	struct DrawnLook
	{
		ParticleLook look;
		DrawnWay way;
		uint32_t pixel;
		renderer::BlobRun::Products blob;
		renderer::GlowRun::Glow glow;
		FirePlaneAdds fire;
	};
	using Memo = renderer::RoutineMemo<ParticleLook, DrawnLook>;
	// The modes of a look drawn as DrawnWay::Pixel, PMODE_FLAT among them.
	static constexpr int SELF_CONTAINED_PIXEL_MODES = PMODE_FLAT | PMODE_BLEND | PMODE_ADD | FIREMODE | OPTIONS;
	// Works out the way the particle pass draws the look, and what that way needs.
	void FillDrawnExtras(DrawnLook &drawn) const;
	// The looks of the routines it knows, by the particle fields they depend on; refilled every frame.
	std::unique_ptr<Memo> routineMemo;
	// The elements whose decisions the particle pass keeps for a run of their particles, 0 for none: the one it last
	// drew from the memo, and the one whose routine's pixel mode it last took in the heat display. See RenderParticles.
	struct
	{
		int memo;
		int heat;
	} runElements{};
	// A particle drawn as a blob blends its sides and corners at these alphas.
	static constexpr int PARTICLE_BLOB_SIDE_ALPHA = 223;
	static constexpr int PARTICLE_BLOB_CORNER_ALPHA = 112;
	// Blobs and glows of the particle pass not drawn yet, at most one of the two runs holding any: every other draw of
	// the pass draws them first.
	renderer::BlobRun blobRun{ PARTICLE_BLOB_SIDE_ALPHA, PARTICLE_BLOB_CORNER_ALPHA };
	renderer::GlowRun glowRun;
	// Whether glows may wait in glowRun, which takes AVX2's lanes: asked at the start of each particle pass.
	bool glowRunsAllowed = false;

	void RecompileRenderFlags();
	void RecompileDisplayFlags();
	void BuildPresets();
	void BuildGradientTables();

	// Particle pass
	static bool IsStickFigure(int type);
	void DrawGrid();
	// particle is simulation->parts[i].
	ParticleLook DecideLook(const Particle &particle, int i, int type, int nx, int ny);
	static void ClampColours(ParticleLook &look);
	// A pixel mode under the render flags, with the last answer of the frame kept.
	int RenderedMode(int requested);
	// The look a graphics routine starts from: a flat pixel in the element's colour.
	ParticleLook StartingLook(int type) const;
	// The steps of DecideLook, each called only when DecideLook has found that it applies.
	void ApplyGraphicsRoutine(int i, int type, int nx, int ny, ParticleLook &look);
	// The element's routine, or the script's in its place; keeps the look for the element when it says so.
	void CallGraphicsRoutine(int i, int type, int nx, int ny, ParticleLook &look);
	void ApplyHeatGlow(const Particle &particle, const Element &element, ParticleLook &look) const;
	void ApplyColourMode(const Particle &particle, const Element &element, ParticleLook &look) const;
	void ApplyDecoration(const Particle &particle, ParticleLook &look) const;
	void ApplyHighlight(const Particle &particle, int type, ParticleLook &look);
	void ApplyHeatGradient(const Particle &particle, ParticleLook &look) const;
	void DrawParticle(int i, int type, int nx, int ny, ParticleLook &look);
	// What DrawParticle draws of a look in the common modes, which need neither the particle nor DrawEffects; false
	// for a mode beyond PLAIN_PIXEL_MODES, which it leaves undrawn.
	[[gnu::always_inline]] bool DrawCommonLook(int nx, int ny, const ParticleLook &look)
	{
		int mode = look.pixelMode;
		// The common case, and the only step that a flat pixel takes.
		if (mode == PMODE_FLAT)
		{
			DrawPendingRuns();
			TargetPixels()[ny * WINDOWW + nx] = PixelRgb(look.colr, look.colg, look.colb);
			return true;
		}
		// Flames in the fire modes only feed the fire planes.
		if (mode == FIRE_ADD)
		{
			AddToFirePlanes(nx, ny, look);
			return true;
		}
		if (!(mode & ~FIREMODE))
		{
			FeedFirePlanes(nx, ny, look);
			return true;
		}
		// Full fields of fire, plasma and glow in most modes: a pixel drawn flat, blended or added, and the fire
		// planes.
		if (!(mode & ~PLAIN_PIXEL_MODES))
		{
			DrawPlainPixel(nx, ny, look);
			return true;
		}
		return false;
	}
	// What DrawParticle draws for a mode beyond PLAIN_PIXEL_MODES.
	void DrawEffects(int i, int type, int nx, int ny, ParticleLook &look);
	// The modes of a pixel drawn flat, blended, added or as a blob, with the fire planes fed and the options,
	// which draw nothing themselves.
	static constexpr int PLAIN_PIXEL_MODES = PMODE_FLAT | PMODE_BLEND | PMODE_ADD | PMODE_BLOB | FIREMODE | OPTIONS;
	// A mode of PLAIN_PIXEL_MODES only, the look clamped as DecideLook leaves it.
	void DrawPlainPixel(int nx, int ny, const ParticleLook &look);
	// A blob of DrawPlainPixel: a flat pixel with its eight neighbours blended, joined to blobRun where it can be.
	void DrawPlainBlob(int nx, int ny, int r, int g, int b)
	{
		if (ContinuesBlobRun(nx, ny))
		{
			blobRun.Append(r, g, b);
			return;
		}
		StartPlainBlob(nx, ny, r, g, b);
	}
	// The same with the blob's products, which are of the colour.
	[[gnu::always_inline]] void DrawPlainBlob(int nx, int ny, int r, int g, int b,
		const renderer::BlobRun::Products &products)
	{
		if (ContinuesBlobRun(nx, ny))
		{
			blobRun.Append(products);
			return;
		}
		StartPlainBlob(nx, ny, r, g, b);
	}
	bool ContinuesBlobRun(int nx, int ny) const
	{
		// The run began inside the screen's top, left and bottom edges, so that along its row only the right edge
		// can end it.
		return nx + 1 + renderer::QUAD_OVERHANG < WINDOWW && blobRun.Continues(nx, ny);
	}
	// DrawPlainBlob for a blob that does not continue the run: draws the run, then starts another with the blob,
	// or draws the blob alone where it comes too near the screen's edges for a run.
	void StartPlainBlob(int nx, int ny, int r, int g, int b);
	// Draws the blobs of blobRun and the glows of glowRun; before any other draw of the particle pass.
	void DrawPendingRuns()
	{
		if (!blobRun.Empty())
		{
			DrawPendingBlobs();
		}
		DrawGlowRun();
	}
	void DrawPendingBlobs();
	// Draws the glows of glowRun; before any draw of the particle pass that no blob can wait for.
	void DrawGlowRun()
	{
		if (!glowRun.Empty())
		{
			DrawWaitingGlows();
		}
	}
	// Out of line and cold, once for a run of up to CAPACITY glows: the paths that look for waiting glows stay short.
	[[gnu::noinline, gnu::cold]] void DrawWaitingGlows();
	// The modes whose pixels a particle may leave to glowRun: a glow, an added centre pixel before it, the fire
	// planes, which lie apart from the pixels, and the options, which draw nothing.
	static constexpr int GLOW_RUN_MODES = PMODE_GLOW | PMODE_ADD | FIREMODE | OPTIONS;
	// Joins a glow of GLOW_RUN_MODES to glowRun, and feeds the fire planes, where glowRunsAllowed and the glow lies
	// far enough inside the screen; false, with nothing drawn, otherwise.
	bool JoinGlowRun(int nx, int ny, const ParticleLook &look);
	// The same for the glow alone, without the fire planes.
	[[gnu::always_inline]] bool JoinGlowRun(int nx, int ny, const renderer::GlowRun::Glow &glow)
	{
		if (!glowRunsAllowed || !renderer::GlowRun::Fits(nx, ny, WINDOWW, WINDOWH))
		{
			return false;
		}
		if (!glowRun.Continues(nx, ny))
		{
			StartGlowRun(nx, ny);
		}
		glowRun.Append(glow);
		return true;
	}
	// Draws the runs waiting, then starts glowRun at (nx, ny).
	void StartGlowRun(int nx, int ny);
	// The same for a look of the memo, with the adds of FIRE_ADD worked out.
	[[gnu::always_inline]] void DrawFireModes(int nx, int ny, const DrawnLook &drawn)
	{
		int mode = drawn.look.pixelMode;
		if ((mode & FIREMODE) == FIRE_ADD)
		{
			AddToFirePlanes(nx, ny, drawn.look, drawn.fire);
		}
		else if (mode & FIREMODE)
		{
			FeedFirePlanes(nx, ny, drawn.look);
		}
	}
	// What the fire modes of a look feed into the fire planes.
	void DrawFireModes(int nx, int ny, const ParticleLook &look)
	{
		int mode = look.pixelMode;
		if ((mode & FIREMODE) == FIRE_ADD)
		{
			AddToFirePlanes(nx, ny, look);
		}
		else if (mode & FIREMODE)
		{
			FeedFirePlanes(nx, ny, look);
		}
	}
	void DrawSoapLink(const Particle &particle, int nx, int ny, const ParticleLook &look);
	// False when the figure has no record (a fighter whose tmp names none); the particle is then not drawn.
	bool DrawStickFigure(const Particle &particle, int type, int nx, int ny, ParticleLook &look);
	void DrawFigureHealth(const Particle &particle, int nx, int ny);
	void DrawRocketBoot(int footX, int footY, bool thrusting);
	void DrawGlow(int nx, int ny, const ParticleLook &look);
	// DrawGlow's lanes for a glow that reaches over the screen's top or left edge, on a copy of its square.
	void DrawGlowOverEdge(int nx, int ny, int r, int g, int b, renderer::GlowAlphas alphas);
	void DrawBlur(int nx, int ny, const ParticleLook &look);
	// The last of the particles from i (of the element type, at (nx, ny)) up to last that continue i's row: each of the
	// same element at the next pixel of the row, where a blurred row may lie, neither hidden under an energy particle
	// nor decorated.
	int BlurredRowEnd(int i, int last, int type, int nx, int ny) const;
	// Draws the particles from i to BlurredRowEnd's (up to the pass's last), each as DrawEffects would draw a flat,
	// blurred look (clamped), and returns the last of them. Out of line, once for a row: the particle pass's loop stays
	// as short as it was.
	[[gnu::noinline]] int DrawBlurredRow(int i, int type, int nx, int ny, const ParticleLook &look);
	void DrawSpark(const Particle &particle, int nx, int ny, const ParticleLook &look);
	void DrawFlare(const Particle &particle, int nx, int ny, const ParticleLook &look, float decay);
	// Adds the four arms of a cross, from distance firstArm outwards, each step at the glow left as its alpha;
	// the glow shrinks by decay a step, and the cross ends once it is 0.5 or less.
	void AddFadingCross(int nx, int ny, int r, int g, int b, int firstArm, float glow, float decay);
	void DrawPortalOrbit(const Particle &particle, int nx, int ny, const ParticleLook &look, int excludedType);
	void DrawPortalChannelLines(int i, int type, int nx, int ny);
	void FeedFirePlanes(int nx, int ny, const ParticleLook &look);
	// FeedFirePlanes for a look whose only fire mode is FIRE_ADD (flames, plasma and glow), its colours in 0..255
	// and its position on the screen.
	[[gnu::always_inline]] void AddToFirePlanes(int nx, int ny, const ParticleLook &look)
	{
		// Glow has no fire alpha: it adds nothing.
		if (!(unsigned(look.firea) / 8))
		{
			return;
		}
		AddToFirePlanes(nx, ny, FirePlaneAddsOf(look));
	}
	static FirePlaneAdds FirePlaneAddsOf(const ParticleLook &look)
	{
		int added = int(unsigned(look.firea) / 8);
		return { (look.firer * added) >> 8, (look.fireg * added) >> 8, (look.fireb * added) >> 8 };
	}
	// The same with the adds worked out, for a look that adds anything.
	[[gnu::always_inline]] void AddToFirePlanes(int nx, int ny, const ParticleLook &look, FirePlaneAdds adds)
	{
		if (unsigned(look.firea) / 8)
		{
			AddToFirePlanes(nx, ny, adds);
		}
	}
	// Adds of 0 or more, at a position on the screen.
	[[gnu::always_inline]] void AddToFirePlanes(int nx, int ny, FirePlaneAdds adds)
	{
		unsigned cx = unsigned(nx) / CELL, cy = unsigned(ny) / CELL;
		fireRed[cy][cx] = uint8_t(std::min(255, fireRed[cy][cx] + adds.red));
		fireGreen[cy][cx] = uint8_t(std::min(255, fireGreen[cy][cx] + adds.green));
		fireBlue[cy][cx] = uint8_t(std::min(255, fireBlue[cy][cx] + adds.blue));
	}

	// Frame pass
	void ApplyPersistentTrail();
	void StorePersistentTrail();

	// Where the passes draw: canvas, or warpBuffer between steps 2 and 12 of a warped frame.
	Canvas *target;
	std::vector<uint32_t> renderModeList;
	std::vector<uint32_t> displayModeList;
	// WINDOWW × PERSISTENT_ROWS pixels: the trail image of DISPLAY_PERS.
	std::unique_ptr<uint32_t[]> persistentBuffer;
	// Off-screen surface of DISPLAY_WARP, drawn and then lensed onto the canvas.
	std::unique_ptr<Canvas> warpBuffer;
	// Rows of WINDOWW pixels, as many as a glow covers: the square of a glow drawn by DrawGlowOverEdge.
	std::unique_ptr<uint32_t[]> glowSquare;
	// The heat gradient's shift by whole degrees, and the life display's grey by life.
	mutable IntegerMemo gradientShift{};
	mutable IntegerMemo lifeGrey{};
	// The last pixel mode a particle asked for and what the render flags make of it, for the current frame.
	struct ModeMemo
	{
		int argument;
		int mode;
		bool valid;
	} renderedMode{};
};
