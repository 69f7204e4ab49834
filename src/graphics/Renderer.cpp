// The Renderer object: construction, the render, display and colour modes, the presets and the shared tables.
#include "graphics/Renderer.h"

#include "common/Maths.h"
#include "graphics/HeatColours.h"
#include "graphics/Pixel.h"
#include "graphics/RendererEffectQuads.h"
#include "graphics/RendererRoutineMemo.h"
#include "graphics/WindowSize.h"
#include "simulation/DecorationSwitches.h"
#include "simulation/Element.h"
#include "simulation/elements/FIRE.h"
#include "simulation/elements/PIPE.h"
#include "simulation/elements/PLSM.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace
{
// Null-tolerant like the other lookups here: without a renderer an element routine gets null,
// false or switches that are all off, so it must check the answer before using it.
Simulation *SimulationOf(Renderer *renderer)
{
	return renderer ? renderer->simulation : nullptr;
}

const uint8_t *FlameTableOf(Renderer *renderer)
{
	return renderer ? renderer->flameTable.data() : nullptr;
}

// The caller provides room for nine ints, filled in the order of values below: pixel mode, the
// four colour values, the four fire values. On false, look is left untouched.
bool CachedLookOf(Renderer *renderer, int t, int *look)
{
	// The range test comes before the index, so a number outside 0..PT_NUM − 1 never reads the
	// cache.
	if (!renderer || t < 0 || t >= PT_NUM || !renderer->graphicsCache[t].ready)
	{
		return false;
	}
	const GraphicsCacheEntry &entry = renderer->graphicsCache[t];
	const int values[9] = { entry.pixelMode, entry.cola, entry.colr, entry.colg, entry.colb, entry.firea, entry.firer,
		entry.fireg, entry.fireb };
	std::copy(std::begin(values), std::end(values), look);
	return true;
}

const uint8_t *PlasmaTableOf(Renderer *renderer)
{
	return renderer ? renderer->plasmaTable.data() : nullptr;
}

DecorationSwitches DecorationSwitchesOf(Renderer *renderer)
{
	if (!renderer)
	{
		return { false, false };
	}
	return { renderer->decorationsShown != 0, renderer->blackDecorationsOnly };
}

// The element code cannot depend on the renderer, so it reaches the renderer's state through lookups that
// the renderer installs. Once per process, under the guard of a static initialisation, so that renderers
// built on other threads (thumbnails) neither race nor repeat the writes.
void InstallElementHooks()
{
	static const bool installed = [] {
		Element::rendererSimulation = &SimulationOf;
		Element_FIRE::flameTableOf = &FlameTableOf;
		Element_PLSM::plasmaTableOf = &PlasmaTableOf;
		decorationSwitchesOf = &DecorationSwitchesOf;
		Element_PIPE::cachedLookOf = &CachedLookOf;
		return true;
	}();
	(void)installed;
}

struct GradientStop
{
	uint32_t colour;
	float position;
};

// Builds a table with Canvas::GenerateGradient and copies it out of its calloc'd block.
template<size_t Count>
void FillGradient(std::array<uint8_t, GRADIENT_TABLE_ENTRIES * 3> &table, const GradientStop (&stops)[Count])
{
	uint32_t colours[Count];
	float positions[Count];
	for (size_t i = 0; i < Count; ++i)
	{
		colours[i] = stops[i].colour;
		positions[i] = stops[i].position;
	}
	unsigned char *generated = Canvas::GenerateGradient(colours, positions, int(Count), GRADIENT_TABLE_ENTRIES);
	// Throwing makes construction of the Renderer fail instead of leaving a table of zeros behind.
	if (!generated)
	{
		throw std::bad_alloc();
	}
	// The table's size sets the copy: 200 entries of 3 bytes, 600 in all, the length asked of
	// GenerateGradient.
	std::copy_n(generated, table.size(), table.begin());
	std::free(generated);
}

constexpr GradientStop flameStops[] = {
	{ 0xAF9F0F, 1.0f }, { 0xDFBF6F, 0.9f }, { 0x60300F, 0.5f }, { 0x000000, 0.0f },
};
constexpr GradientStop plasmaStops[] = {
	{ 0xAFFFFF, 1.0f }, { 0xAFFFFF, 0.9f }, { 0x301060, 0.5f }, { 0x301040, 0.25f }, { 0x000000, 0.0f },
};

// Sizes both the allocation in the constructor and the fill in ClearAccumulation, which must
// agree.
constexpr size_t PERSISTENT_PIXELS = size_t(WINDOWW) * PERSISTENT_ROWS;
}

// The trailing parentheses zero the arrays, so no element starts with a ready cache entry and the
// trail starts black. Canvas and simulation stay the caller's: only raw pointers are kept.
Renderer::Renderer(Canvas *canvas, Simulation *simulation) :
	simulation(simulation),
	canvas(canvas),
	graphicsCache(new GraphicsCacheEntry[PT_NUM]()),
	routineMemo(std::make_unique<Memo>()),
	target(canvas),
	persistentBuffer(new uint32_t[PERSISTENT_PIXELS]()),
	warpBuffer(std::make_unique<Canvas>()),
	glowSquare(new uint32_t[size_t(WINDOWW) * (2 * renderer::GLOW_RING_REACH + 1)]())
{
	InstallElementHooks();
	ResetModes();
	BuildPresets();
	BuildGradientTables();
	PrepareAlpha(4, 1.0f);
}

// Defaulted here and not in the header, where RoutineMemo is only declared: destroying its
// unique_ptr needs the complete type.
Renderer::~Renderer() = default;

// Each row gives name, render modes, display modes and colour mode. The eleven rows match
// PRESET_COUNT, so adding or removing one means changing that constant too.
void Renderer::BuildPresets()
{
	presets = {
		{ "Alternative Velocity Display", { RENDER_EFFE, RENDER_BASC }, { DISPLAY_AIRC }, COLOUR_DEFAULT },
		{ "Velocity Display", { RENDER_EFFE, RENDER_BASC }, { DISPLAY_AIRV }, COLOUR_DEFAULT },
		{ "Pressure Display", { RENDER_EFFE, RENDER_BASC }, { DISPLAY_AIRP }, COLOUR_DEFAULT },
		{ "Persistent Display", { RENDER_EFFE, RENDER_BASC }, { DISPLAY_PERS }, COLOUR_DEFAULT },
		{ "Fire Display", { RENDER_FIRE, RENDER_FAINT, RENDER_EFFE, RENDER_BASC }, {}, COLOUR_DEFAULT },
		{ "Blob Display", { RENDER_FIRE, RENDER_FAINT, RENDER_EFFE, RENDER_BLOB }, {}, COLOUR_DEFAULT },
		{ "Heat Display", { RENDER_BASC }, { DISPLAY_AIRH }, COLOUR_HEAT },
		{ "Fancy Display", { RENDER_FIRE, RENDER_FAINT, RENDER_GLOW, RENDER_BLUR, RENDER_EFFE, RENDER_BASC },
			{ DISPLAY_WARP }, COLOUR_DEFAULT },
		{ "Nothing Display", { RENDER_BASC }, {}, COLOUR_DEFAULT },
		{ "Heat Gradient Display", { RENDER_BASC }, {}, COLOUR_GRAD },
		{ "Life Gradient Display", { RENDER_BASC }, {}, COLOUR_LIFE },
	};
}

void Renderer::BuildGradientTables()
{
	FillGradient(flameTable, flameStops);
	FillGradient(plasmaTable, plasmaStops);
}

uint32_t Renderer::HeatColour(float temperature)
{
	// One table entry covers nine degrees. Truncating before the multiplication by 3 keeps the
	// offset on a red byte: 300 gives 33.3, then 33, then offset 99, and bytes 99 to 101 are read.
	int offset = int(ClampFloat(temperature, MIN_TEMP, MAX_TEMP) * 0.11111111f) * 3;
	// Holds the offset at the last triplet, so that the two bytes after it still lie inside the
	// table.
	offset = int(ClampFloat(float(offset), 0.0f, float(HEAT_COLOUR_ENTRIES * 3 - 3)));
	return PixelRgb(heatColourTable[offset], heatColourTable[offset + 1], heatColourTable[offset + 2]);
}

// Rebuilds the flags from the whole list because modes share bits: RENDER_BASC and RENDER_FIRE
// both contain 0xF380, so masking out a removed mode would also strip bits that a remaining one
// needs.
void Renderer::RecompileRenderFlags()
{
	uint32_t old = renderFlags;
	renderFlags = 0;
	for (uint32_t mode : renderModeList)
	{
		renderFlags |= mode;
	}
	// Acts only when the last fire bit goes, since fire left in the planes would otherwise linger.
	// The trail image is emptied along with it.
	if ((old & uint32_t(FIREMODE)) && !(renderFlags & uint32_t(FIREMODE)))
	{
		ClearAccumulation();
	}
}

void Renderer::RecompileDisplayFlags()
{
	uint32_t old = displayFlags;
	displayFlags = 0;
	for (uint32_t mode : displayModeList)
	{
		displayFlags |= mode;
	}
	// The same for the trail: leaving DISPLAY_PERS also empties the fire planes.
	if ((old & DISPLAY_PERS) && !(displayFlags & DISPLAY_PERS))
	{
		ClearAccumulation();
	}
}

void Renderer::AddRenderMode(uint32_t mode)
{
	if (std::find(renderModeList.begin(), renderModeList.end(), mode) != renderModeList.end())
	{
		return;
	}
	renderModeList.push_back(mode);
	RecompileRenderFlags();
}

void Renderer::RemoveRenderMode(uint32_t mode)
{
	// Erases every copy, as SetRenderModes may have stored duplicates. Only an entry equal to the
	// whole value goes, not one that merely shares bits.
	std::erase(renderModeList, mode);
	RecompileRenderFlags();
}

void Renderer::SetRenderModes(const std::vector<uint32_t> &modes)
{
	renderModeList = modes;
	RecompileRenderFlags();
}

std::vector<uint32_t> Renderer::GetRenderModes() const
{
	return renderModeList;
}

// Walks the list once, dropping air displays on the way to its end, then appends the mode:
// DISPLAY_AIRC, DISPLAY_PERS with DISPLAY_AIRP added becomes DISPLAY_PERS, DISPLAY_AIRP.
void Renderer::AddDisplayMode(uint32_t mode)
{
	bool changed = false;
	auto entry = displayModeList.begin();
	while (entry != displayModeList.end())
	{
		// Stopping here leaves entry short of the end, which keeps the mode from being appended
		// twice.
		if (*entry == mode)
		{
			break;
		}
		if (*entry & DISPLAY_AIR)
		{
			// erase returns the element after the removed one, so the loop continues without
			// advancing; another step would skip an entry.
			entry = displayModeList.erase(entry);
			changed = true;
			continue;
		}
		++entry;
	}
	if (entry == displayModeList.end())
	{
		displayModeList.push_back(mode);
		changed = true;
	}
	if (changed)
	{
		RecompileDisplayFlags();
	}
}

void Renderer::RemoveDisplayMode(uint32_t mode)
{
	std::erase(displayModeList, mode);
	RecompileDisplayFlags();
}

void Renderer::SetDisplayModes(const std::vector<uint32_t> &modes)
{
	displayModeList = modes;
	RecompileDisplayFlags();
}

std::vector<uint32_t> Renderer::GetDisplayModes() const
{
	return displayModeList;
}

void Renderer::SetColourMode(uint32_t mode)
{
	colourMode = mode;
}

uint32_t Renderer::GetColourMode() const
{
	return colourMode;
}

// Goes through the setters so that the flags follow the lists, and fire or trails are emptied if
// their modes were on. In the constructor the flags are still 0, so nothing is cleared.
void Renderer::ResetModes()
{
	SetRenderModes({ RENDER_BASC, RENDER_FIRE, RENDER_FAINT });
	SetDisplayModes({});
	colourMode = COLOUR_DEFAULT;
}

// Each plane is one contiguous block, so a single fill from its first cell covers all rows.
void Renderer::ClearAccumulation()
{
	std::fill_n(&fireRed[0][0], XCELLS * YCELLS, 0);
	std::fill_n(&fireGreen[0][0], XCELLS * YCELLS, 0);
	std::fill_n(&fireBlue[0][0], XCELLS * YCELLS, 0);
	std::fill_n(persistentBuffer.get(), PERSISTENT_PIXELS, 0);
}
