// Applying simulation tools at a pixel, over a brush, a line or a box; sampling a pixel; the midpoint test,
// the byte-quad packing and the wavelength narrowing that element code uses.
#include <bit>
#include <cassert>

#include "common/RandomGenerator.h"
#include "simulation/DrawingGeometry.h"
#include "simulation/Gravity.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationSample.h"

namespace
{
constexpr uint32_t WAVELENGTH_BITS = 0x3FFFFFFF;
// Bands up to this wide (highest minus lowest bit index) are kept whole.
constexpr int NARROW_BAND_SPAN = 4;
constexpr uint32_t FIVE_WAVELENGTHS = 0x1F;
constexpr uint32_t FOUR_WAVELENGTHS = 0xF;

int32_t ConductionAt(const Simulation& sim, int x, int y)
{
	int e = Simulation::InBounds(x, y) ? PmapType(sim.pmap[y][x]) : 0;
	int32_t value = 0;
	if (e == PT_SPRK || e == PT_INST || (sim.elements[e].Properties & PROP_CONDUCTS))
	{
		value |= SAMPLE_CONDUCTS;
	}
	if (e == PT_FILT)
	{
		value |= SAMPLE_FILTER;
	}
	return value;
}

void SampleStack(const Simulation& sim, int x, int y, SimulationSample& sample)
{
	for (int i = 0; i <= sim.lastParticleIndex; i++)
	{
		const Particle& particle = sim.parts[i];
		if (!particle.type || PixelOf(particle.x) != x || PixelOf(particle.y) != y)
		{
			continue;
		}
		if (sample.stackSize < SAMPLE_STACK_COPIES)
		{
			sample.stackParticles[sample.stackSize] = particle;
			sample.stackIndices[sample.stackSize] = i;
		}
		sample.stackSize++;
	}
}

void SampleCell(const Simulation& sim, int x, int y, SimulationSample& sample)
{
	int cellX = x / CELL;
	int cellY = y / CELL;
	sample.wallType = sim.wallMap[cellY][cellX];
	sample.airPressure = sim.pressureMap[cellY][cellX];
	sample.airTemperature = sim.ambientHeatMap[cellY][cellX];
	sample.airVelocityX = sim.velocityXMap[cellY][cellX];
	sample.airVelocityY = sim.velocityYMap[cellY][cellX];
	if (sim.gravity->IsEnabled())
	{
		sample.gravityValue = sim.gravityValueMap[cellY][cellX];
		sample.gravityX = sim.gravityFieldX[cellY][cellX];
		sample.gravityY = sim.gravityFieldY[cellY][cellX];
	}
}
}

int Simulation::ApplyTool(int x, int y, int tool, int relX, int relY, float strength)
{
	assert(tool >= 0 && size_t(tool) < tools.size());
	uint32_t entry = pmap[y][x] ? pmap[y][x] : photons[y][x];
	Particle* particle = entry ? &parts[PmapIndex(entry)] : nullptr;
	particleOrderDirty = 1;
	return tools[tool].Perform(this, particle, x, y, relX, relY, strength);
}

int Simulation::ApplyToolBrush(int x, int y, int tool, Brush* brush, float strength)
{
	if (!brush)
	{
		return 0;
	}
	drawing::ForEachBrushPixel(*brush, x, y, drawing::RowOrder::TopFirst,
		[&](int px, int py) { ApplyTool(px, py, tool, x, y, strength); });
	return 0;
}

void Simulation::ApplyToolLine(int x1, int y1, int x2, int y2, int tool, Brush* brush, float strength)
{
	if (!brush)
	{
		return;
	}
	drawing::WalkLine(x1, y1, x2, y2, drawing::ThinLineRule(*brush, drawing::LineExtraPoints::UpToEnd),
		[&](int x, int y) { ApplyToolBrush(x, y, tool, brush, strength); });
}

// The centre is taken from the corners as given, summed in 64 bits so that raw script corners cannot overflow.
void Simulation::ApplyToolBox(int x1, int y1, int x2, int y2, int tool, float strength)
{
	int centreX = int((int64_t(x1) + x2) / 2);
	int centreY = int((int64_t(y1) + y2) / 2);
	drawing::ForEachBoxPixel(x1, y1, x2, y2, drawing::RowOrder::TopFirst,
		[&](int x, int y) { ApplyTool(x, y, tool, centreX, centreY, strength); });
}

SimulationSample Simulation::GetSample(int x, int y) const
{
	SimulationSample sample;
	sample.positionX = x;
	sample.positionY = y;
	sample.particleCount = particleCount;
	if (!InBounds(x, y))
	{
		sample.insideField = false;
		return sample;
	}
	SampleStack(*this, x, y, sample);
	uint32_t entry = photons[y][x] ? photons[y][x] : pmap[y][x];
	if (entry)
	{
		sample.particle = parts[PmapIndex(entry)];
		sample.particleIndex = PmapIndex(entry);
	}
	SampleCell(*this, x, y, sample);
	int k = 0;
	for (int dy = -1; dy <= 1; dy++)
	{
		for (int dx = -1; dx <= 1; dx++)
		{
			sample.conduction[k++] = ConductionAt(*this, x + dx, y + dy);
		}
	}
	return sample;
}

// INSL is tested on the rounded pixels' midpoint and its caller compares the type; any other element on
// the midpoint of the raw positions.
int Simulation::TypeBetween(int i, int j, int t) const
{
	const Particle& first = parts[i];
	const Particle& second = parts[j];
	if (t == PT_INSL)
	{
		int x = (PixelOf(first.x) + PixelOf(second.x)) / 2;
		int y = (PixelOf(first.y) + PixelOf(second.y)) / 2;
		return PmapType(pmap[y][x]);
	}
	int x = int((first.x + second.x + 1.0f) * 0.5f);
	int y = int((first.y + second.y + 1.0f) * 0.5f);
	return PmapType(pmap[y][x]) == t ? t : 0;
}

void Simulation::UnpackByteQuads(uint32_t a, uint32_t b, int outA[4], int outB[4])
{
	for (int k = 0; k < 4; k++)
	{
		outA[k] = int((a >> (8 * k)) & 0xFF);
		outB[k] = int((b >> (8 * k)) & 0xFF);
	}
}

void Simulation::PackByteQuads(uint32_t* a, uint32_t* b, const int inA[4], const int inB[4])
{
	*a = 0;
	*b = 0;
	for (int k = 0; k < 4; k++)
	{
		*a |= uint32_t(inA[k] & 0xFF) << (8 * k);
		*b |= uint32_t(inB[k] & 0xFF) << (8 * k);
	}
}

// A wide band is cut to four or five adjacent wavelengths at a random place inside it.
int Simulation::NarrowWavelengthBand(int* wavelengths)
{
	uint32_t set = uint32_t(*wavelengths) & WAVELENGTH_BITS;
	if (!set)
	{
		return -1;
	}
	int lowest = std::countr_zero(set);
	int highest = std::bit_width(set) - 1;
	if (highest - lowest <= NARROW_BAND_SPAN)
	{
		return highest + lowest;
	}
	int r = RandomGenerator::Instance()();
	int start = lowest + (r >> 1) % (highest - lowest - NARROW_BAND_SPAN);
	if (r & 1)
	{
		*wavelengths &= int(FIVE_WAVELENGTHS << start);
		return 2 * start + 4;
	}
	*wavelengths &= int(FOUR_WAVELENGTHS << start);
	return 2 * start + 3;
}
