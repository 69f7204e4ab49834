// The particle pass, second half: the grid under the particles and what each pixel-mode bit draws.
#include "graphics/Renderer.h"

#include "common/GlobalRandom.h"
#include "graphics/Pixel.h"
#include "graphics/RendererArithmetic.h"
#include "graphics/RendererEffectQuads.h"
#include "graphics/WindowSize.h"
#include "simulation/Simulation.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

using renderer::BLUR_REACH;
using renderer::GLOW_RING_REACH;
using renderer::QUAD_OVERHANG;

namespace
{
constexpr int GRID_GREY = 100;
constexpr int GRID_ALPHA = 80;
constexpr uint32_t FLICKER_RANGE = 20;
constexpr float SPARK_DECAY = 0.6666667f;
constexpr float FLARE_DECAY = 0.8333333f;
constexpr float LONG_FLARE_DECAY = 0.990099f;
constexpr double ORBIT_ANGLE_SCALE = 0.024609141870553557;
constexpr float ORBIT_DISTANCE_SCALE = 0.0625f;
constexpr int ORBIT_SLOTS = 4;
// From this alpha on, adding any nonzero channel saturates it, so larger alphas change nothing and the
// arithmetic stays inside int.
constexpr float SATURATING_ALPHA = 65536.0f;

int AddAlpha(float value)
{
	return int(std::min(value, SATURATING_ALPHA));
}

// (int)min(value, 255); a NaN value counts as large.
int CappedAlpha(float value)
{
	return value < 255.0f ? int(value) : 255;
}

int FlickerDraw()
{
	return int(GlobalRandom.Next32() % FLICKER_RANGE);
}

// The channel number of a portal from its temperature; false when the temperature has no integer band.
bool PortalBand(float temperature, int &band)
{
	return renderer::NearInteger((temperature - 73.15f) * 0.01f + 1.0f, band);
}

// Mixes a fire colour into a plane byte at alpha.
uint8_t BlendPlane(int alpha, int colour, int plane)
{
	return uint8_t((alpha * colour + (255 - alpha) * plane) >> 8);
}
}

void Renderer::DrawGrid()
{
	if (!gridSize)
	{
		return;
	}
	int64_t spacing = int64_t(CELL) * gridSize;
	for (int y = 0; y < YRES; ++y)
	{
		bool gridRow = y % spacing == 0;
		for (int x = 0; x < XRES; ++x)
		{
			if (gridRow || x % spacing == 0)
			{
				BlendPixelUnchecked(x, y, GRID_GREY, GRID_GREY, GRID_GREY, GRID_ALPHA);
			}
		}
	}
}

void Renderer::DrawParticle(int i, int type, int nx, int ny, ParticleLook &look)
{
	if (!DrawCommonLook(nx, ny, look))
	{
		DrawEffects(i, type, nx, ny, look);
	}
}

void Renderer::DrawEffects(int i, int type, int nx, int ny, ParticleLook &look)
{
	int mode = look.pixelMode;
	// Full fields of plasma in the glowing modes: a glow after an added pixel, and the fire planes.
	if (!(mode & ~GLOW_RUN_MODES) && (mode & PMODE_GLOW) && JoinGlowRun(nx, ny, look))
	{
		return;
	}
	DrawPendingRuns();
	uint32_t *pixels = TargetPixels();
	const Particle &particle = simulation->parts[i];
	if ((mode & EFFECT_LINES) && type == PT_SOAP)
	{
		DrawSoapLink(particle, nx, ny, look);
	}
	if ((mode & PSPEC_STICKMAN) && IsStickFigure(type) &&
		!DrawStickFigure(particle, type, nx, ny, look))
	{
		return;
	}
	int r = look.colr, g = look.colg, b = look.colb, a = look.cola;
	if (mode & PMODE_FLAT)
	{
		pixels[ny * WINDOWW + nx] = PixelRgb(r, g, b);
	}
	if (mode & PMODE_BLEND)
	{
		BlendPixelUnchecked(nx, ny, r, g, b, a);
	}
	if (mode & PMODE_ADD)
	{
		renderer::AddInLanes(pixels[ny * WINDOWW + nx], r, g, b, a);
	}
	if (mode & PMODE_BLOB)
	{
		pixels[ny * WINDOWW + nx] = PixelRgb(r, g, b);
		BlendNeighbours(nx, ny, r, g, b, PARTICLE_BLOB_SIDE_ALPHA, PARTICLE_BLOB_CORNER_ALPHA);
	}
	if (mode & PMODE_GLOW)
	{
		DrawGlow(nx, ny, look);
	}
	if (mode & PMODE_BLUR)
	{
		DrawBlur(nx, ny, look);
	}
	if (mode & PMODE_SPARK)
	{
		DrawSpark(particle, nx, ny, look);
	}
	if (mode & PMODE_FLARE)
	{
		DrawFlare(particle, nx, ny, look, FLARE_DECAY);
	}
	if (mode & PMODE_LFLARE)
	{
		DrawFlare(particle, nx, ny, look, LONG_FLARE_DECAY);
	}
	if (mode & EFFECT_GRAVIN)
	{
		DrawPortalOrbit(particle, nx, ny, look, PT_PRTI);
	}
	if (mode & EFFECT_GRAVOUT)
	{
		DrawPortalOrbit(particle, nx, ny, look, PT_PRTO);
	}
	if (mode & EFFECT_DBGLINES)
	{
		DrawPortalChannelLines(i, type, nx, ny);
	}
	DrawFireModes(nx, ny, look);
}

void Renderer::DrawPlainPixel(int nx, int ny, const ParticleLook &look)
{
	int mode = look.pixelMode;
	int r = look.colr, g = look.colg, b = look.colb, a = look.cola;
	// A blob's flat pixel replaces whatever the flat, blended and added pixel made of its pixel.
	if (mode & PMODE_BLOB)
	{
		DrawPlainBlob(nx, ny, r, g, b);
	}
	else
	{
		// Render flags with blobs make a blob of every mode, so that no blob waits while this draws; glows may.
		assert(blobRun.Empty());
		DrawGlowRun();
		if (mode & PMODE_FLAT)
		{
			TargetPixels()[ny * WINDOWW + nx] = PixelRgb(r, g, b);
		}
		if (mode & PMODE_BLEND)
		{
			BlendPixelUnchecked(nx, ny, r, g, b, a);
		}
		if (mode & PMODE_ADD)
		{
			renderer::AddInLanes(TargetPixels()[ny * WINDOWW + nx], r, g, b, a);
		}
	}
	// The fire planes are apart from the pixels: a blob not drawn yet changes nothing of them.
	DrawFireModes(nx, ny, look);
}

void Renderer::StartPlainBlob(int nx, int ny, int r, int g, int b)
{
	// The look is clamped, so that only the alphas decide whether the run's packed blends are exact.
	static_assert(PackedBlend::Exact(255, 255, 255, PARTICLE_BLOB_SIDE_ALPHA) &&
		PackedBlend::Exact(255, 255, 255, PARTICLE_BLOB_CORNER_ALPHA));
	assert(PackedBlend::Exact(r, g, b, 0));
	DrawPendingRuns();
	bool inside = nx >= 1 && ny >= 1 && nx + 1 + QUAD_OVERHANG < WINDOWW && ny + 1 < WINDOWH;
	if (!inside)
	{
		TargetPixels()[ny * WINDOWW + nx] = PixelRgb(r, g, b);
		BlendNeighbours(nx, ny, r, g, b, PARTICLE_BLOB_SIDE_ALPHA, PARTICLE_BLOB_CORNER_ALPHA);
		return;
	}
	blobRun.Start(nx, ny);
	blobRun.Append(r, g, b);
}

void Renderer::DrawPendingBlobs()
{
	blobRun.Draw(TargetPixels(), renderer::HasWideIntegerLanes());
}

void Renderer::DrawWaitingGlows()
{
	glowRun.Draw(TargetPixels());
}

bool Renderer::JoinGlowRun(int nx, int ny, const ParticleLook &look)
{
	if (!JoinGlowRun(nx, ny,
			renderer::GlowRun::GlowOf(look.colr, look.colg, look.colb, look.cola, look.pixelMode & PMODE_ADD)))
	{
		return false;
	}
	DrawFireModes(nx, ny, look);
	return true;
}

void Renderer::StartGlowRun(int nx, int ny)
{
	DrawPendingRuns();
	glowRun.Start(nx, ny);
}

void Renderer::DrawSoapLink(const Particle &particle, int nx, int ny, const ParticleLook &look)
{
	int partner = particle.tmp;
	if ((particle.ctype & 3) != 3 || partner < 0 || partner >= MAX_PARTICLES)
	{
		return;
	}
	const Particle &other = simulation->parts[partner];
	int x, y;
	if (renderer::NearPixel(other.x, x) && renderer::NearPixel(other.y, y))
	{
		DrawLine(nx, ny, x, y, look.colr, look.colg, look.colb, look.cola);
	}
}

void Renderer::DrawGlow(int nx, int ny, const ParticleLook &look)
{
	int r = look.colr, g = look.colg, b = look.colb;
	renderer::GlowAlphas alphas = renderer::SplitGlowAlpha(look.cola);
	// Plasma fills whole fields: away from the screen's edges the pixels need no test.
	if (nx >= GLOW_RING_REACH && ny >= GLOW_RING_REACH && nx + GLOW_RING_REACH + QUAD_OVERHANG < WINDOWW &&
		ny + GLOW_RING_REACH < WINDOWH)
	{
		renderer::AddGlow(TargetPixels() + ny * WINDOWW + nx, r, g, b, alphas);
		return;
	}
	DrawGlowOverEdge(nx, ny, r, g, b, alphas);
}

void Renderer::DrawGlowOverEdge(int nx, int ny, int r, int g, int b, renderer::GlowAlphas alphas)
{
	// The lanes read and write back QUAD_OVERHANG pixels beyond the glow's right reach; pixels off the screen enter
	// the copy as 0 and never leave it, so that each pixel on the screen takes exactly the adds of AddPixel.
	constexpr int REACH = GLOW_RING_REACH;
	constexpr int READ_WIDTH = 2 * REACH + 1 + QUAD_OVERHANG;
	constexpr int WRITTEN_WIDTH = 2 * REACH + 1;
	uint32_t *pixels = TargetPixels();
	uint32_t *square = glowSquare.get();
	// The square's columns from first to before last lie on the screen, on every row.
	int left = nx - REACH;
	int first = std::max(0, -left), last = std::min(READ_WIDTH, WINDOWW - left);
	auto onScreen = [](int y) { return unsigned(y) < unsigned(WINDOWH); };
	for (int dy = -REACH; dy <= REACH; ++dy)
	{
		uint32_t *row = square + (dy + REACH) * WINDOWW;
		std::fill_n(row, READ_WIDTH, 0u);
		if (onScreen(ny + dy) && first < last)
		{
			std::copy(pixels + (ny + dy) * WINDOWW + left + first, pixels + (ny + dy) * WINDOWW + left + last,
				row + first);
		}
	}
	renderer::AddGlow(square + REACH * WINDOWW + REACH, r, g, b, alphas);
	int lastWritten = std::min(last, WRITTEN_WIDTH);
	for (int dy = -REACH; dy <= REACH; ++dy)
	{
		if (onScreen(ny + dy) && first < lastWritten)
		{
			const uint32_t *row = square + (dy + REACH) * WINDOWW;
			std::copy(row + first, row + lastWritten, pixels + (ny + dy) * WINDOWW + left + first);
		}
	}
}

void Renderer::DrawBlur(int nx, int ny, const ParticleLook &look)
{
	int r = look.colr, g = look.colg, b = look.colb;
	// Whole fields of liquid are blurred: away from the screen's edges the pixels need no test.
	if (nx >= BLUR_REACH && ny >= BLUR_REACH && nx + BLUR_REACH + QUAD_OVERHANG < WINDOWW &&
		ny + BLUR_REACH < WINDOWH)
	{
		renderer::BlurInLanes(TargetPixels() + ny * WINDOWW + nx, r, g, b);
		return;
	}
	for (const renderer::BlurStep &step : renderer::blurSteps)
	{
		BlendPixel(nx + step.dx, ny + step.dy, r, g, b, step.alpha);
	}
}

void Renderer::DrawSpark(const Particle &particle, int nx, int ny, const ParticleLook &look)
{
	int r = look.colr, g = look.colg, b = look.colb;
	// life × 4 wraps as the 32-bit product would.
	float glow = float(int32_t(uint32_t(particle.life) * 4u)) + float(FlickerDraw());
	// Arm 0 is the centre, so the spark adds it four times.
	AddFadingCross(nx, ny, r, g, b, 0, glow, SPARK_DECAY);
}

void Renderer::DrawFlare(const Particle &particle, int nx, int ny, const ParticleLook &look, float decay)
{
	int r = look.colr, g = look.colg, b = look.colb;
	double speed = std::fabs(double(particle.vy)) + std::fabs(double(particle.vx));
	float glow = float(speed * 17.0 + FlickerDraw());
	BlendPixel(nx, ny, r, g, b, CappedAlpha(4 * glow));
	BlendNeighbours(nx, ny, r, g, b, CappedAlpha(2 * glow), CappedAlpha(glow));
	// Capped at 255, the glow is its own alpha in the cross.
	AddFadingCross(nx, ny, r, g, b, 1, std::min(glow, 255.0f), decay);
}

void Renderer::AddFadingCross(int nx, int ny, int r, int g, int b, int firstArm, float glow, float decay)
{
	for (int arm = firstArm; glow > 0.5f; ++arm)
	{
		int alpha = AddAlpha(glow);
		AddPixel(nx + arm, ny, r, g, b, alpha);
		AddPixel(nx - arm, ny, r, g, b, alpha);
		AddPixel(nx, ny + arm, r, g, b, alpha);
		AddPixel(nx, ny - arm, r, g, b, alpha);
		glow *= decay;
	}
}

void Renderer::DrawPortalOrbit(const Particle &particle, int nx, int ny, const ParticleLook &look, int excludedType)
{
	// The portal elements keep their four orbit slots in the bytes of "life" (distances) and "ctype" (angles).
	int distances[ORBIT_SLOTS], angles[ORBIT_SLOTS];
	Simulation::UnpackByteQuads(uint32_t(particle.life), uint32_t(particle.ctype), distances, angles);
	for (int slot = 0; slot < ORBIT_SLOTS; ++slot)
	{
		float distance = float(distances[slot]) * ORBIT_DISTANCE_SCALE;
		float angle = float(angles[slot] * ORBIT_ANGLE_SCALE);
		int py = ny + int(distance * std::sin(double(angle)));
		int px = nx + int(distance * std::cos(double(angle)));
		if (py < 1 || py >= YRES || px < 1 || px >= XRES || PmapType(simulation->pmap[py][px]) == excludedType)
		{
			continue;
		}
		AddPixelUnchecked(px, py, look.colr, look.colg, look.colb, 255 - distances[slot]);
	}
}

void Renderer::DrawPortalChannelLines(int i, int type, int nx, int ny)
{
	if ((displayFlags & DISPLAY_PERS) || nx != pointerX || ny != pointerY ||
		PmapIndex(simulation->pmap[ny][nx]) != i || !debugMode)
	{
		return;
	}
	const Particle *parts = simulation->parts.get();
	int band;
	if (!PortalBand(parts[i].temp, band))
	{
		return;
	}
	int partner = type == PT_PRTI ? PT_PRTO : type == PT_PRTO ? PT_PRTI : type;
	int last = std::min(simulation->lastParticleIndex, MAX_PARTICLES - 1);
	for (int j = 0; j <= last; ++j)
	{
		const Particle &other = parts[j];
		int otherBand, x, y;
		if (other.type != partner || !PortalBand(other.temp, otherBand) || otherBand != band ||
			!renderer::NearPixel(other.x, x) || !renderer::NearPixel(other.y, y))
		{
			continue;
		}
		ContrastLine(nx, ny, x, y);
	}
}

void Renderer::FeedFirePlanes(int nx, int ny, const ParticleLook &look)
{
	int alpha = look.firea;
	if (!alpha)
	{
		return;
	}
	int mode = look.pixelMode;
	if ((mode & FIREMODE) == FIRE_ADD)
	{
		AddToFirePlanes(nx, ny, look);
		return;
	}
	int cx = nx / CELL, cy = ny / CELL;
	uint8_t &red = fireRed[cy][cx], &green = fireGreen[cy][cx], &blue = fireBlue[cy][cx];
	int r = look.firer, g = look.fireg, b = look.fireb;
	if (mode & FIRE_BLEND)
	{
		alpha /= 2;
		red = BlendPlane(alpha, r, red);
		green = BlendPlane(alpha, g, green);
		blue = BlendPlane(alpha, b, blue);
		if (!alpha)
		{
			return;
		}
	}
	if (mode & FIRE_ADD)
	{
		alpha /= 8;
		r = std::min(255, red + ((r * alpha) >> 8));
		g = std::min(255, green + ((g * alpha) >> 8));
		b = std::min(255, blue + ((b * alpha) >> 8));
		red = uint8_t(r);
		green = uint8_t(g);
		blue = uint8_t(b);
		if (!alpha)
		{
			return;
		}
	}
	if (mode & FIRE_FAINT)
	{
		alpha /= 4;
		red = BlendPlane(alpha, r, red);
		green = BlendPlane(alpha, g, green);
		blue = BlendPlane(alpha, b, blue);
	}
}
