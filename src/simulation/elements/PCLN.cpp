// PCLN: the powered clone. It finds its own sparks and pulls the state of its PCLN neighbours.
#include "simulation/elements/PCLN.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include <emmintrin.h>

#include "simulation/MenuSection.h"
#include "simulation/ParticleOffsets.h"
#include "simulation/Simulation.h"
#include "simulation/elements/CloneEmission.h"
#include "simulation/elements/SaturatedSum.h"
#include "simulation/elements/TypesAround.h"

void Element::Element_PCLN()
{
	Identifier = "DEFAULT_PT_PCLN";
	Name = "PCLN";
	Colour = 0x3B3B0A;
	MenuVisible = 1;
	MenuSection = SC_POWERED;
	Enabled = 1;
	Properties = TYPE_SOLID | PROP_NOCTYPEDRAW;
	Description = "Powered clone. When activated, duplicates any particles it touches.";
	Advection = 0.0f;
	AirDrag = 0.0f;
	AirLoss = 0.9f;
	Loss = 0.0f;
	Collision = 0.0f;
	Gravity = 0.0f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 0;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 1;
	Weight = 100;
	HeatConduct = 251;
	DefaultProperties.temp = 295.15f;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_PCLN::update;
	Graphics = &Element_PCLN::graphics;
	CtypeDraw = &Element_PCLN::ctypeDraw;
}

namespace
{
constexpr int POWER_ON = 10;
constexpr int SWITCHING_OFF = 9;
constexpr int SWITCH_REACH = 2;
constexpr int LAST_FRESH_SPARK_LIFE = 3;
constexpr int GLOW_PER_LIFE = 10;

bool IsSwitchingOff(int life)
{
	return life >= 1 && life < POWER_ON;
}

// Each neighbour sees the life that the neighbours before it left.
void Switch(Particle& self, const Particle& neighbour)
{
	if (neighbour.type == PT_SPRK && neighbour.life >= 1 && neighbour.life <= LAST_FRESH_SPARK_LIFE)
	{
		if (neighbour.ctype == PT_PSCN)
		{
			self.life = POWER_ON;
		}
		else if (neighbour.ctype == PT_NSCN)
		{
			self.life = SWITCHING_OFF;
		}
		return;
	}
	if (neighbour.type != PT_PCLN)
	{
		return;
	}
	if (self.life == POWER_ON && IsSwitchingOff(neighbour.life))
	{
		self.life = SWITCHING_OFF;
	}
	else if (!self.life && neighbour.life == POWER_ON)
	{
		self.life = POWER_ON;
	}
}

void SwitchAround(Particle& self, const Particle* parts, PositionMapRows pmap, int x, int y)
{
	for (int rx = -SWITCH_REACH; rx <= SWITCH_REACH; rx++)
	{
		for (int ry = -SWITCH_REACH; ry <= SWITCH_REACH; ry++)
		{
			uint32_t entry = pmap[y + ry][x + rx];
			if ((rx || ry) && entry)
			{
				Switch(self, parts[PmapIndex(entry)]);
			}
		}
	}
}

// The types and lives of the particles of four position-map entries: the first two words of each, read as one.
struct TypesAndLives
{
	__m128i types;
	__m128i lives;
};

TypesAndLives Gather(const Particle* parts, __m128i entries)
{
	alignas(16) uint32_t offsets[4];
	_mm_store_si128(reinterpret_cast<__m128i*>(offsets), ParticleWordOffsets(entries));
	auto head = [&](int k) {
		return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&ParticleAtWords(parts, offsets[k])));
	};
	__m128 first = _mm_castsi128_ps(_mm_unpacklo_epi64(head(0), head(1)));
	__m128 second = _mm_castsi128_ps(_mm_unpacklo_epi64(head(2), head(3)));
	return {_mm_castps_si128(_mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0))),
		_mm_castps_si128(_mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1)))};
}

// Which of four neighbours may change a clone of the given life: any spark, and the clones whose life switches it.
__m128i MaySwitch(const Particle* parts, __m128i entries, int life)
{
	TypesAndLives neighbours = Gather(parts, entries);
	__m128i switching = _mm_setzero_si128();
	if (life == POWER_ON)
	{
		switching = _mm_and_si128(_mm_cmpgt_epi32(neighbours.lives, _mm_setzero_si128()),
			_mm_cmplt_epi32(neighbours.lives, _mm_set1_epi32(POWER_ON)));
	}
	else if (!life)
	{
		switching = _mm_cmpeq_epi32(neighbours.lives, _mm_set1_epi32(POWER_ON));
	}
	__m128i spark = _mm_cmpeq_epi32(neighbours.types, _mm_set1_epi32(PT_SPRK));
	__m128i clone = _mm_cmpeq_epi32(neighbours.types, _mm_set1_epi32(PT_PCLN));
	return _mm_or_si128(spark, _mm_and_si128(clone, switching));
}

// False only when the switching scan would change nothing: no spark around and no clone whose life switches this
// one. While nothing changes, every neighbour sees the same life, so the one it has now decides. The own pixel is
// looked at too, and an empty entry looks at slot 0: either only ever makes a needless yes.
bool AnyNeighbourMaySwitch(const Particle* parts, PositionMapRows pmap, int x, int y, int life)
{
	static_assert(SWITCH_REACH == 2);
	return neighbourhood::AnyLaneOfTheSquareOfTwo(
		pmap, x, y, [&](__m128i entries) { return MaySwitch(parts, entries, life); });
}

// Whether the element a learning clone takes from the 3 × 3 square around it, its own pixel included, might change:
// the scan that learns it changes nothing where each pixel's energy particle, or with none there its particle, is
// empty or refused. The refusals are the learning scan's own, looked up for every type at once.
std::array<bool, PMAPMASK + 1> RefusedTypes()
{
	std::array<bool, PMAPMASK + 1> refused{};
	for (int t = 0; t <= PMAPMASK; t++)
	{
		refused[size_t(t)] = !t || cloning::RefusedByPoweredClone(t);
	}
	return refused;
}

const std::array<bool, PMAPMASK + 1> REFUSED_TYPES = RefusedTypes();

bool AnyLearnableAround(const Simulation* sim, int x, int y)
{
	bool any = false;
	for (int ry = -1; ry <= 1; ry++)
	{
		for (int rx = -1; rx <= 1; rx++)
		{
			uint32_t photon = sim->photons[y + ry][x + rx];
			uint32_t entry = photon ? photon : sim->pmap[y + ry][x + rx];
			any |= !REFUSED_TYPES[size_t(PmapType(entry))];
		}
	}
	return any;
}
}

int Element_PCLN::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	Particle& self = parts[i];
	if (self.life > 0 && self.life != POWER_ON)
	{
		self.life--;
	}
	if (AnyNeighbourMaySwitch(parts, pmap, x, y, self.life))
	{
		SwitchAround(self, parts, pmap, x, y);
	}
	if (cloning::PoweredCloneLearns(sim, self))
	{
		if (AnyLearnableAround(sim, x, y))
		{
			cloning::LearnElement(sim, self, x, y, &cloning::RefusedByPoweredClone);
		}
		if (!cloning::IsCloneable(sim, self.ctype))
		{
			return 0;
		}
	}
	if (self.life == POWER_ON)
	{
		cloning::PoweredCopy(sim, i, x, y);
	}
	return 0;
}

int Element_PCLN::graphics(Renderer*, Particle* particle, int, int, int&, int&, int& colr, int& colg, int&, int&,
	int&, int&, int&)
{
	int64_t glow = int64_t(GLOW_PER_LIFE) * std::min(particle->life, POWER_ON);
	colr = SaturatedSum(colr, glow);
	colg = SaturatedSum(colg, glow);
	return 0;
}

bool Element_PCLN::ctypeDraw(Simulation* sim, int i, int t, int v)
{
	if (t == PT_PSCN || t == PT_NSCN || t == PT_SPRK)
	{
		return false;
	}
	return Element::ctypeDrawVariantInTmp(sim, i, t, v);
}
