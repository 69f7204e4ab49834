// The particle pass, first half: which particles are drawn and how each one's colour and pixel mode are reached.
#include "graphics/Renderer.h"

#include "graphics/Pixel.h"
#include "graphics/RendererArithmetic.h"
#include "graphics/RendererBlurredRow.h"
#include "graphics/RendererEffectQuads.h"
#include "graphics/RendererRoutineMemo.h"
#include "graphics/WindowSize.h"
#include "simulation/Simulation.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <emmintrin.h>

namespace
{
constexpr int BLACK_DECORATION_ALPHA = 250;
constexpr int BLACK_DECORATION_CHANNEL = 5;
constexpr int HEAT_GLOW_SPAN = 800;
constexpr int HIGHLIGHT_COLOUR_DIVISOR = 10;
constexpr int HIGHLIGHT_FIRE_DIVISOR = 5;

// Colour modes draw glowing and burning particles as blurred ones instead.
bool FoldFireIntoBlur(int &pixelMode)
{
	if (!(pixelMode & (FIREMODE | PMODE_GLOW)))
	{
		return false;
	}
	pixelMode = (pixelMode & ~(FIREMODE | PMODE_GLOW | PMODE_BLUR)) | PMODE_BLUR;
	return true;
}

// After a colour mode has replaced the colours: blur for fire and glow, a flat pixel for added-and-blended ones.
void FixModeForColour(int &pixelMode)
{
	if (FoldFireIntoBlur(pixelMode))
	{
		return;
	}
	if ((pixelMode & (PMODE_ADD | PMODE_BLEND)) == (PMODE_ADD | PMODE_BLEND))
	{
		pixelMode = (pixelMode & ~(PMODE_ADD | PMODE_BLEND | PMODE_FLAT)) | PMODE_FLAT;
		return;
	}
	if (pixelMode == 0)
	{
		pixelMode = PMODE_FLAT;
	}
}

// An effect that the render flags do not offer falls back to a simpler one before the mask takes it away:
// fire becomes glow or blur, blur a flat pixel, glow a blended pixel.
int ModeUnderRenderFlags(int mode, int flags)
{
	if ((mode & FIRE_ADD) && !(flags & FIRE_ADD))
	{
		mode |= PMODE_GLOW;
	}
	if ((mode & FIRE_BLEND) && !(flags & FIRE_BLEND))
	{
		mode |= PMODE_BLUR;
	}
	if ((mode & PMODE_BLUR) && !(flags & PMODE_BLUR))
	{
		mode |= PMODE_FLAT;
	}
	if ((mode & PMODE_GLOW) && !(flags & PMODE_GLOW))
	{
		mode |= PMODE_BLEND;
	}
	if (flags & PMODE_BLOB)
	{
		mode |= PMODE_BLOB;
	}
	return mode & flags;
}

// The whole degrees that the heat gradient's shift follows.
int GradientDegrees(float temperature)
{
	return renderer::SaturatedInteger(temperature - 40.0f);
}

// The one number of a particle's own, beside its routine's look, that the colour mode's steps read.
int DrawnLookArgument(const Particle &particle, uint32_t colourMode)
{
	if (colourMode == COLOUR_GRAD)
	{
		return GradientDegrees(particle.temp);
	}
	return colourMode == COLOUR_LIFE ? particle.life : 0;
}

int MixDecoration(int k, int decoration, int channel)
{
	return (k * decoration + (256 - k) * channel) >> 8;
}
}

bool Renderer::IsStickFigure(int type)
{
	return type == PT_STKM || type == PT_STKM2 || type == PT_FIGH;
}

void Renderer::RenderParticles()
{
	if (!simulation)
	{
		return;
	}
	DrawGrid();
	highlightCount = 0;
	const Particle *parts = simulation->parts.get();
	const Element *elements = simulation->elements.data();
	const uint32_t(*photons)[XRES] = simulation->photons.get();
	uint32_t *pixels = TargetPixels();
	int flags = int(renderFlags);
	renderedMode.valid = false;
	glowRunsAllowed = renderer::HasWideIntegerLanes();
	routineMemo->BeginFrame(elements, [this](int type) { return scriptGraphics && scriptGraphics->IsSet(type); });
	// Most particles of most frames are flat pixels in their kept colours. Such a particle is drawn here,
	// with exactly the result of the full steps, which it would pass through unchanged; the field has up to
	// 235,008 of them.
	// drawnFlat and drawnKept take particles whose element keeps its look in graphicsCache, drawnFromMemo the others.
	bool plainFrame = colourMode == COLOUR_DEFAULT && !highlightElement;
	auto drawnFlat = [&](const Particle &particle, int type, int nx, int ny) {
		const GraphicsCacheEntry &entry = graphicsCache[type];
		if ((elements[type].Properties & PROP_HOT_GLOW) ||
			(decorationsShown && (particle.dcolour >> 24)))
		{
			return false;
		}
		if (ModeUnderRenderFlags(entry.pixelMode, flags) != PMODE_FLAT)
		{
			return false;
		}
		// Render flags with blobs make a blob of every mode, so that no blob waits while this draws.
		assert(blobRun.Empty());
		assert(glowRun.Empty());
		pixels[ny * WINDOWW + nx] = PixelRgb(std::clamp(entry.colr, 0, 255), std::clamp(entry.colg, 0, 255),
			std::clamp(entry.colb, 0, 255));
		return true;
	};
	// What DrawParticle draws of a look that DecideLook would have given.
	auto drawLook = [&](int i, int type, int nx, int ny, const ParticleLook &drawn) {
		if (DrawCommonLook(nx, ny, drawn))
		{
			return;
		}
		// A stick figure changes its look as it draws.
		ParticleLook look = drawn;
		DrawEffects(i, type, nx, ny, look);
	};
	// A kept look in any other mode, with no hot glow or decoration to change it, is drawn as DecideLook leaves it:
	// under the flags and clamped, worked out once for a run of particles of its element.
	// A flat, blurred look (liquids in the blurring modes) is drawn for the whole row of particles that follow one
	// another from i at neighbouring pixels: the pass goes on after the last of them, which i and next are left at.
	int lastKeptType = 0;
	ParticleLook lastKeptLook{};
	bool lastKeptBlurred = false;
	const Particle *next = parts;
	auto drawnKept = [&](const Particle &particle, int &i, int type, int nx, int ny) {
		const GraphicsCacheEntry &entry = graphicsCache[type];
		if ((elements[type].Properties & PROP_HOT_GLOW) ||
			(decorationsShown && (particle.dcolour >> 24)))
		{
			return false;
		}
		if (type != lastKeptType)
		{
			lastKeptLook = { RenderedMode(entry.pixelMode), entry.cola, entry.colr, entry.colg, entry.colb,
				entry.firea, entry.firer, entry.fireg, entry.fireb };
			ClampColours(lastKeptLook);
			lastKeptType = type;
			lastKeptBlurred = lastKeptLook.pixelMode == (PMODE_FLAT | PMODE_BLUR);
		}
		if (lastKeptBlurred && renderer::BlurredRowFits(nx, ny, WINDOWW, WINDOWH))
		{
			i = DrawBlurredRow(i, type, nx, ny, lastKeptLook);
			next = parts + i;
			return true;
		}
		drawLook(i, type, nx, ny, lastKeptLook);
		return true;
	};
	// So is a particle whose routine the memo knows, in the default colours and in the heat gradient when neither
	// a hot glow nor a decoration changes its look, and in the life display, which replaces what they change:
	// the full steps then make the same of the routine's look for the same temperature or life.
	bool memoFrame = !highlightElement &&
		(colourMode == COLOUR_DEFAULT || colourMode == COLOUR_GRAD || colourMode == COLOUR_LIFE);
	// What it decides of an element alone, for the first of a run of its particles: whether the memo stands in for
	// its routine under this frame's colour mode and hot glow, whether a decoration may change its look, and its table
	// by life. That holds while runElements.memo names the element: a script's routine, which may change the modes or
	// the element, forgets it.
	runElements = {};
	struct
	{
		bool decorated;
		uint32_t colourMode;
		Memo::LifeSlot *lives;
	} memoDecision{};
	auto drawnFromMemo = [&](const Particle &particle, int i, int type, int nx, int ny) {
		if (type != runElements.memo)
		{
			if (!routineMemo->Knows(type) || (colourMode != COLOUR_LIFE && (elements[type].Properties & PROP_HOT_GLOW)))
			{
				return false;
			}
			runElements.memo = type;
			memoDecision = { colourMode != COLOUR_LIFE && decorationsShown, colourMode, routineMemo->LifeTable(type) };
		}
		if (memoDecision.decorated && (particle.dcolour >> 24))
		{
			return false;
		}
		bool known = false;
		auto *kept = memoDecision.lives ? routineMemo->FindInLifeTable(memoDecision.lives, type, particle, known)
										: routineMemo->Find(type, particle, known);
		if (!known)
		{
			kept->routine = StartingLook(type);
			CallGraphicsRoutine(i, type, nx, ny, kept->routine);
		}
		int argument = DrawnLookArgument(particle, memoDecision.colourMode);
		if (!kept->drawnReady || kept->drawnArgument != argument)
		{
			ParticleLook look = kept->routine;
			look.pixelMode = RenderedMode(look.pixelMode);
			if (colourMode)
			{
				ApplyColourMode(particle, elements[type], look);
			}
			if (colourMode & COLOUR_GRAD)
			{
				ApplyHeatGradient(particle, look);
			}
			ClampColours(look);
			kept->drawn.look = look;
			FillDrawnExtras(kept->drawn);
			kept->drawnArgument = argument;
			kept->drawnReady = true;
		}
		const DrawnLook &drawn = kept->drawn;
		// Flames and glow in the blob display, drawn as DrawPlainPixel would.
		if (drawn.way == DrawnWay::Blob)
		{
			DrawPlainBlob(nx, ny, drawn.look.colr, drawn.look.colg, drawn.look.colb, drawn.blob);
			AddToFirePlanes(nx, ny, drawn.look, drawn.fire);
			return true;
		}
		// Drawn as DrawPlainPixel would; render flags with blobs make a blob of every mode.
		if (drawn.way == DrawnWay::Pixel)
		{
			assert(blobRun.Empty());
			DrawGlowRun();
			pixels[ny * WINDOWW + nx] = drawn.pixel;
			DrawFireModes(nx, ny, drawn);
			return true;
		}
		// Plasma in the glowing modes, drawn as DrawEffects would where it joins the run of glows.
		if (drawn.way == DrawnWay::GlowingPlasma && JoinGlowRun(nx, ny, drawn.glow))
		{
			AddToFirePlanes(nx, ny, drawn.look, drawn.fire);
			return true;
		}
		drawLook(i, type, nx, ny, drawn.look);
		return true;
	};
	// In the heat display a particle with a kept look takes the heat colour at alpha 255, which a flat pixel, a
	// blended one or both draw as the colour itself; its kept colours and hot glow are replaced, and decorations
	// are not shown. So does a particle whose routine the memo knows: the routine draws nothing itself, and the
	// look it gives for the mode stays in the memo for the full steps, should the mode need them.
	bool heatFrame = colourMode == COLOUR_HEAT && !highlightElement;
	// The last pixel mode asked for, and whether it draws as the heat colour itself.
	struct
	{
		int argument;
		bool plain;
		bool valid;
	} heatMode{};
	// The pixel mode of the routine's look for the last key of the element that runElements.heat names, where the
	// memo would hash the key: the memo's look for it, as long as the element's routine is not replaced.
	renderer::RoutineKey heatRoutineKey{};
	int heatRoutineMode = 0;
	struct
	{
		int temperature;
		uint32_t colour;
		bool valid;
	} heat{};
	auto drawnInHeat = [&](const Particle &particle, int i, int type, int nx, int ny) {
		const GraphicsCacheEntry &entry = graphicsCache[type];
		int requested;
		if (entry.ready)
		{
			requested = entry.pixelMode;
		}
		else if (routineMemo->LifeTable(type))
		{
			// By life the memo finds the look at once; lives vary from particle to particle.
			ParticleLook look = StartingLook(type);
			ApplyGraphicsRoutine(i, type, nx, ny, look);
			requested = look.pixelMode;
		}
		else if (routineMemo->Knows(type))
		{
			renderer::RoutineKey key = routineMemo->Key(type, particle);
			if (type != runElements.heat || key != heatRoutineKey)
			{
				ParticleLook look = StartingLook(type);
				ApplyGraphicsRoutine(i, type, nx, ny, look);
				runElements.heat = type;
				heatRoutineKey = key;
				heatRoutineMode = look.pixelMode;
			}
			requested = heatRoutineMode;
		}
		else
		{
			return false;
		}
		if (!heatMode.valid || heatMode.argument != requested)
		{
			int mode = ModeUnderRenderFlags(requested, flags);
			FixModeForColour(mode);
			int drawn = mode & ~OPTIONS;
			heatMode = { requested, drawn == PMODE_FLAT || drawn == PMODE_BLEND || drawn == (PMODE_FLAT | PMODE_BLEND),
				true };
		}
		if (!heatMode.plain)
		{
			return false;
		}
		int temperature = std::bit_cast<int>(particle.temp);
		if (!heat.valid || heat.temperature != temperature)
		{
			heat = { temperature, HeatColour(particle.temp), true };
		}
		DrawPendingRuns();
		pixels[ny * WINDOWW + nx] = heat.colour;
		return true;
	};
	int last = std::min(simulation->lastParticleIndex, MAX_PARTICLES - 1);
	for (int i = 0; i <= last; ++i, ++next)
	{
		const Particle &particle = *next;
		int type = particle.type;
		int nx, ny;
		if (type < 1 || type >= PT_NUM || !renderer::FieldCoordinate(particle.x + 0.5f, XRES, nx) ||
			!renderer::FieldCoordinate(particle.y + 0.5f, YRES, ny))
		{
			continue;
		}
		// An energy particle hides whatever ordinary particle shares its pixel, stick figures excepted.
		if (PmapType(photons[ny][nx]) && !(elements[type].Properties & TYPE_ENERGY) && !IsStickFigure(type))
		{
			continue;
		}
		// drawnFlat leaves particles to drawnKept while glows wait in glowRun: drawnKept draws them first, then the
		// same flat pixel.
		if (graphicsCache[type].ready ? plainFrame && ((glowRun.Empty() && drawnFlat(particle, type, nx, ny)) ||
												 drawnKept(particle, i, type, nx, ny))
									  : memoFrame && drawnFromMemo(particle, i, type, nx, ny))
		{
			continue;
		}
		if (heatFrame && drawnInHeat(particle, i, type, nx, ny))
		{
			continue;
		}
		ParticleLook look = DecideLook(particle, i, type, nx, ny);
		DrawParticle(i, type, nx, ny, look);
	}
	DrawPendingRuns();
}

void Renderer::FillDrawnExtras(DrawnLook &drawn) const
{
	const ParticleLook &look = drawn.look;
	int mode = look.pixelMode;
	drawn.way = DrawnWay::General;
	if ((mode & PMODE_BLOB) && !(mode & ~((PLAIN_PIXEL_MODES & ~FIREMODE) | FIRE_ADD)))
	{
		drawn.way = DrawnWay::Blob;
		drawn.blob = blobRun.ProductsOf(look.colr, look.colg, look.colb);
	}
	else if (mode == (PMODE_GLOW | PMODE_ADD | FIRE_ADD))
	{
		drawn.way = DrawnWay::GlowingPlasma;
		drawn.glow = renderer::GlowRun::GlowOf(look.colr, look.colg, look.colb, look.cola, true);
	}
	else if ((mode & PMODE_FLAT) && !(mode & ~SELF_CONTAINED_PIXEL_MODES))
	{
		drawn.way = DrawnWay::Pixel;
		// The steps of DrawPlainPixel on the pixel, which the flat pixel has made the look's own.
		uint32_t pixel = PixelRgb(look.colr, look.colg, look.colb);
		if (mode & PMODE_BLEND)
		{
			pixel = BlendedPixel(pixel, look.colr, look.colg, look.colb, look.cola);
		}
		if (mode & PMODE_ADD)
		{
			renderer::AddInLanes(pixel, look.colr, look.colg, look.colb, look.cola);
		}
		drawn.pixel = pixel;
	}
	// Nothing to add without FIRE_ADD: a blob then adds 0 to the fire planes.
	drawn.fire = (mode & FIREMODE) == FIRE_ADD ? FirePlaneAddsOf(look) : FirePlaneAdds{};
}

int Renderer::DrawBlurredRow(int i, int type, int nx, int ny, const ParticleLook &look)
{
	int end = BlurredRowEnd(i, std::min(simulation->lastParticleIndex, MAX_PARTICLES - 1), type, nx, ny);
	DrawPendingRuns();
	renderer::DrawBlurredRow(TargetPixels() + ny * WINDOWW + nx, end - i + 1, look.colr, look.colg, look.colb,
		renderer::HasWideIntegerLanes());
	return end;
}

int Renderer::BlurredRowEnd(int i, int last, int type, int nx, int ny) const
{
	const Particle *parts = simulation->parts.get();
	const uint32_t(*photons)[XRES] = simulation->photons.get();
	bool hideable = !(simulation->elements[type].Properties & TYPE_ENERGY) && !IsStickFigure(type);
	int end = i;
	for (int j = i + 1, x = nx + 1; j <= last; ++j, ++x)
	{
		const Particle &particle = parts[j];
		int px, py;
		if (particle.type != type || !renderer::FieldCoordinate(particle.x + 0.5f, XRES, px) || px != x ||
			!renderer::FieldCoordinate(particle.y + 0.5f, YRES, py) || py != ny ||
			!renderer::BlurredRowFits(x, ny, WINDOWW, WINDOWH) || (hideable && PmapType(photons[ny][x])) ||
			(decorationsShown && (particle.dcolour >> 24)))
		{
			break;
		}
		end = j;
	}
	return end;
}

// Each step runs only when its setting or the particle asks for it: most particles take only the first
// two, and the pass visits up to every pixel of the field.
Renderer::ParticleLook Renderer::DecideLook(const Particle &particle, int i, int type, int nx, int ny)
{
	const Element &element = simulation->elements[type];
	const GraphicsCacheEntry &entry = graphicsCache[type];
	ParticleLook look;
	if (entry.ready)
	{
		look = { entry.pixelMode, entry.cola, entry.colr, entry.colg, entry.colb, entry.firea, entry.firer,
			entry.fireg, entry.fireb };
	}
	else
	{
		look = StartingLook(type);
		ApplyGraphicsRoutine(i, type, nx, ny, look);
	}
	if (element.Properties & PROP_HOT_GLOW)
	{
		ApplyHeatGlow(particle, element, look);
	}
	look.pixelMode = RenderedMode(look.pixelMode);
	if (colourMode)
	{
		ApplyColourMode(particle, element, look);
	}
	if (decorationsShown && !(colourMode & ~COLOUR_GRAD) && (particle.dcolour >> 24))
	{
		ApplyDecoration(particle, look);
	}
	if (highlightElement)
	{
		ApplyHighlight(particle, type, look);
	}
	if (colourMode & COLOUR_GRAD)
	{
		ApplyHeatGradient(particle, look);
	}
	ClampColours(look);
	return look;
}

int Renderer::RenderedMode(int requested)
{
	if (!renderedMode.valid || renderedMode.argument != requested)
	{
		renderedMode = { requested, ModeUnderRenderFlags(requested, int(renderFlags)), true };
	}
	return renderedMode.mode;
}

Renderer::ParticleLook Renderer::StartingLook(int type) const
{
	uint32_t colour = simulation->elements[type].Colour;
	return { PMODE_FLAT, 255, PixelRed(colour), PixelGreen(colour), PixelBlue(colour), 0, 0, 0, 0 };
}

// Two saturating packs clamp any int to 0..255 exactly.
void Renderer::ClampColours(ParticleLook &look)
{
	const __m128i zero = _mm_setzero_si128();
	__m128i colours = _mm_setr_epi32(look.cola, look.colr, look.colg, look.colb);
	__m128i fire = _mm_setr_epi32(look.firea, look.firer, look.fireg, look.fireb);
	__m128i words = _mm_unpacklo_epi8(_mm_packus_epi16(_mm_packs_epi32(colours, fire), zero), zero);
	alignas(16) int32_t values[8];
	_mm_store_si128(reinterpret_cast<__m128i *>(values), _mm_unpacklo_epi16(words, zero));
	_mm_store_si128(reinterpret_cast<__m128i *>(values + 4), _mm_unpackhi_epi16(words, zero));
	look = { look.pixelMode, values[0], values[1], values[2], values[3], values[4], values[5], values[6],
		values[7] };
}

void Renderer::ApplyGraphicsRoutine(int i, int type, int nx, int ny, ParticleLook &look)
{
	if (colourMode & COLOUR_BASC)
	{
		return;
	}
	bool known = false;
	auto *kept = routineMemo->Find(type, simulation->parts[i], known);
	if (known)
	{
		look = kept->routine;
		return;
	}
	CallGraphicsRoutine(i, type, nx, ny, look);
	if (kept)
	{
		kept->routine = look;
	}
}

void Renderer::CallGraphicsRoutine(int i, int type, int nx, int ny, ParticleLook &look)
{
	// A script's routine may draw.
	DrawPendingRuns();
	GraphicsCallback routine = simulation->elements[type].Graphics;
	Particle *particle = &simulation->parts[i];
	int keep = 1;
	if (scriptGraphics && scriptGraphics->IsSet(type))
	{
		runElements = {};
		keep = scriptGraphics->LuaElementGraphics(this, particle, nx, ny, look.pixelMode, look.cola, look.colr,
			look.colg, look.colb, look.firea, look.firer, look.fireg, look.fireb, i);
	}
	else if (routine)
	{
		keep = routine(this, particle, nx, ny, look.pixelMode, look.cola, look.colr, look.colg, look.colb,
			look.firea, look.firer, look.fireg, look.fireb);
	}
	if (keep)
	{
		graphicsCache[type] = { 1, look.pixelMode, look.cola, look.colr, look.colg, look.colb, look.firea,
			look.firer, look.fireg, look.fireb };
	}
}

void Renderer::ApplyHeatGlow(const Particle &particle, const Element &element, ParticleLook &look) const
{
	float high = element.HighTemperature, temperature = particle.temp;
	if (!(temperature > high - float(HEAT_GLOW_SPAN)))
	{
		return;
	}
	float scale = float(3.1415 / double(high + float(HEAT_GLOW_SPAN)));
	float phase = temperature > high ? float(HEAT_GLOW_SPAN)
									 : float(renderer::SaturatedInteger(float(HEAT_GLOW_SPAN) + temperature - high));
	double angle = double(phase * scale);
	look.colr = int(look.colr + std::sin(angle) * 226);
	look.colg = int(look.colg + std::sin(angle * 4.55 + 3.14) * 34);
	look.colb = int(look.colb + std::sin(angle * 2.22 + 3.14) * 64);
}

void Renderer::ApplyColourMode(const Particle &particle, const Element &element, ParticleLook &look) const
{
	if (colourMode & COLOUR_HEAT)
	{
		uint32_t heat = HeatColour(particle.temp);
		look.colr = look.firer = PixelRed(heat);
		look.colg = look.fireg = PixelGreen(heat);
		look.colb = look.fireb = PixelBlue(heat);
		look.cola = look.firea = 255;
		FixModeForColour(look.pixelMode);
		return;
	}
	if (colourMode & COLOUR_LIFE)
	{
		int life = particle.life;
		if (!lifeGrey.valid || lifeGrey.argument != life)
		{
			int value = life > 4 ? int(std::sqrt(double(life))) : life;
			lifeGrey = { life, double(int(std::sin(double(float(value) * 0.4f)) * 100 + 128)), true };
		}
		int grey = int(lifeGrey.value);
		look.colr = look.colg = look.colb = grey;
		look.cola = 255;
		FixModeForColour(look.pixelMode);
		return;
	}
	if (colourMode & COLOUR_BASC)
	{
		look.colr = PixelRed(element.Colour);
		look.colg = PixelGreen(element.Colour);
		look.colb = PixelBlue(element.Colour);
		look.pixelMode = PMODE_FLAT;
	}
}

void Renderer::ApplyDecoration(const Particle &particle, ParticleLook &look) const
{
	uint32_t decoration = particle.dcolour;
	int alpha = int(decoration >> 24);
	int red = PixelRed(decoration), green = PixelGreen(decoration), blue = PixelBlue(decoration);
	if (blackDecorationsOnly)
	{
		bool black = alpha >= BLACK_DECORATION_ALPHA && red <= BLACK_DECORATION_CHANNEL &&
			green <= BLACK_DECORATION_CHANNEL && blue <= BLACK_DECORATION_CHANNEL;
		alpha = black ? 255 : 0;
		red = green = blue = 0;
	}
	if (!alpha)
	{
		return;
	}
	int k = alpha + 1;
	if (!(look.pixelMode & NO_DECO))
	{
		look.colr = MixDecoration(k, red, look.colr);
		look.colg = MixDecoration(k, green, look.colg);
		look.colb = MixDecoration(k, blue, look.colb);
	}
	if (look.pixelMode & DECO_FIRE)
	{
		look.firer = MixDecoration(k, red, look.firer);
		look.fireg = MixDecoration(k, green, look.fireg);
		look.fireb = MixDecoration(k, blue, look.fireb);
	}
}

void Renderer::ApplyHighlight(const Particle &particle, int type, ParticleLook &look)
{
	bool match = type == (highlightElement & PMAPMASK) &&
		(type != PT_LIFE || particle.ctype == (highlightElement >> PMAPBITS));
	if (match)
	{
		look.colr = look.firer = 255;
		look.colg = look.colb = look.fireg = look.fireb = 0;
		++highlightCount;
		return;
	}
	look.colr /= HIGHLIGHT_COLOUR_DIVISOR;
	look.colg /= HIGHLIGHT_COLOUR_DIVISOR;
	look.colb /= HIGHLIGHT_COLOUR_DIVISOR;
	look.firer /= HIGHLIGHT_FIRE_DIVISOR;
	look.fireg /= HIGHLIGHT_FIRE_DIVISOR;
	look.fireb /= HIGHLIGHT_FIRE_DIVISOR;
}

void Renderer::ApplyHeatGradient(const Particle &particle, ParticleLook &look) const
{
	int degrees = GradientDegrees(particle.temp);
	if (!gradientShift.valid || gradientShift.argument != degrees)
	{
		gradientShift = { degrees, std::sin(double(float(degrees) * 0.05f)) * 16, true };
	}
	double shift = gradientShift.value;
	look.colr = int(look.colr + shift);
	look.colg = int(look.colg + shift);
	look.colb = int(look.colb + shift);
	FoldFireIntoBlur(look.pixelMode);
}
