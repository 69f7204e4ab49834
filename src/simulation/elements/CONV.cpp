// CONV: the converter. Its "ctype" holds the target element and, above the element's bits, the creation value.
#include "simulation/elements/CONV.h"

#include <cstdint>

#include "simulation/MenuSection.h"
#include "simulation/Simulation.h"

// Registers the converter and runs its frame. Its state is the packed ctype: the element in the
// low PMAPBITS bits, the creation value above them. With a valid target, update converts the 3 × 3
// square and never relearns; otherwise it learns from the same square and starts converting in its
// next update at the earliest.
void Element::Element_CONV()
{
	Identifier = "DEFAULT_PT_CONV";
	Name = "CONV";
	Colour = 0x0AAB0A;
	MenuVisible = 1;
	MenuSection = SC_SPECIAL;
	Enabled = 1;
	Properties = TYPE_SOLID | PROP_NOCTYPEDRAW;
	Description = "Converter. Converts everything into whatever it first touches.";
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
	Update = &Element_CONV::update;
	CtypeDraw = &Element::ctypeDrawVariantInCtype;
}

namespace
{
constexpr int LIFE_VARIANT_COUNT = 24;

bool IsValidTarget(const Simulation* sim, int ctype)
{
	// Masking comes first, because ctype also carries the creation value and would not be a usable
	// table index as it stands.
	int t = ctype & PMAPMASK;
	int value = ctype >> PMAPBITS;
	if (!t || !sim->elements[t].Enabled || t == PT_CONV)
	{
		return false;
	}
	// For LIFE the value picks the variant: 23 passes, while 24 sends the converter back to
	// learning.
	return t != PT_LIFE || value < LIFE_VARIANT_COUNT;
}

// Elements that carry an element of their own and so are never what a converter learns.
bool IsUnlearnable(int t)
{
	switch (t)
	{
	case PT_CLNE:
	case PT_PCLN:
	case PT_STKM:
	case PT_STKM2:
	case PT_PBCN:
	case PT_CONV:
	case PT_BCLN:
		return true;
	default:
		return false;
	}
}

// The range is checked before the table is indexed, as tmp may hold any number. The result 0 means
// no restriction, so a bad or disabled tmp lets everything be converted.
int Restriction(const Simulation* sim, int tmp)
{
	return tmp >= 0 && tmp < PT_NUM && sim->elements[tmp].Enabled ? tmp : 0;
}

bool PassesRestriction(uint32_t entry, int restriction)
{
	return entry && (!restriction || int(PmapType(entry)) == restriction);
}

void Convert(Simulation* sim, int x, int y, int ctype, int restriction)
{
	int t = ctype & PMAPMASK;
	int value = ctype >> PMAPBITS;
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			int nx = x + dx;
			int ny = y + dy;
			if (!Simulation::InBounds(nx, ny))
			{
				continue;
			}
			uint32_t entry = sim->photons[ny][nx];
			// A photon that fails the restriction gives way to the particle under it; one that
			// passes hides that particle for this frame.
			if (!PassesRestriction(entry, restriction))
			{
				entry = sim->pmap[ny][nx];
			}
			if (!PassesRestriction(entry, restriction))
			{
				continue;
			}
			int found = PmapType(entry);
			// Skipping what is already t avoids making the same particle anew in every frame. For
			// LIFE the variant is not compared, so cells of another variant stay as they are.
			if (found != PT_CONV && found != PT_DMND && found != t)
			{
				sim->CreatePart(PmapIndex(entry), nx, ny, t, value);
			}
		}
	}
}

void Learn(Simulation* sim, Particle& self, int x, int y)
{
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			uint32_t entry = sim->photons[y + dy][x + dx];
			if (!entry)
			{
				entry = sim->pmap[y + dy][x + dx];
			}
			int found = PmapType(entry);
			if (!entry || IsUnlearnable(found))
			{
				continue;
			}
			self.ctype = found;
			if (found == PT_LIFE)
			{
				// The variant goes above the element's bits, where IsValidTarget and Convert look
				// for it. The unsigned shift drops high bits instead of overflowing a signed int.
				self.ctype = int(uint32_t(found) | (uint32_t(sim->parts[PmapIndex(entry)].ctype) << PMAPBITS));
			}
		}
	}
}
}

int Element_CONV::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows)
{
	Particle& self = parts[i];
	if (IsValidTarget(sim, self.ctype))
	{
		Convert(sim, x, y, self.ctype, Restriction(sim, self.tmp));
		return 0;
	}
	Learn(sim, self, x, y);
	return 0;
}
