// WIFI: the wireless transmitter; every WIFI on a channel sparks its silicon neighbours in the frame after one sent.
#include "simulation/elements/WIFI.h"

#include <algorithm>
#include <cmath>

#include "common/Truncation.h"
#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"
#include "simulation/elements/SPRK.h"

// Silicon and sparks next to a WIFI are linked through the shared table sim->wireless, indexed by
// a channel that follows from temperature. In one pass over the eight neighbours, update sparks
// idle receivers if slot 0 of its channel is set and sets slot 1 if a neighbour is sending.
// Reading one slot and writing the other keeps the order in which WIFI particles are updated from
// mattering within a frame.
void Element::Element_WIFI()
{
	Identifier = "DEFAULT_PT_WIFI";
	Name = "WIFI";
	Description = "Wireless transmitter, transfers spark to any other wifi on the same temperature channel.";
	Colour = 0x40A060;
	MenuSection = SC_ELEC;
	MenuVisible = 1;
	Enabled = 1;
	Properties = TYPE_SOLID;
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
	Hardness = 2;
	Weight = 100;
	HeatConduct = 0;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = 15.0f;
	HighPressureTransition = PT_BRMT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_WIFI::update;
	Graphics = &Element_WIFI::graphics;
}

namespace
{
constexpr float CHANNEL_BASE = 73.15f;
constexpr float CHANNEL_WIDTH = 0.01f;
constexpr int LAST_CHANNEL = CHANNELS - 1;
constexpr int SENDING_LIFE = 3;
constexpr int WIRELESS_FRAMES = 2;
constexpr float HUE_STEP = 0.0628f;

// The channel before clamping; saves and scripts may hold any temperature.
int UnclampedChannel(float temperature)
{
	// Each channel spans 100 K: 295.15 K gives 222 * 0.01 + 1 = 3.22, so channel 3.
	return TruncateToInt((temperature - CHANNEL_BASE) * CHANNEL_WIDTH + 1.0f);
}

bool Receives(int t)
{
	return t == PT_PSCN || t == PT_NSCN || t == PT_INWR;
}

int ColourPart(float hue, double offset)
{
	// The sine keeps the result within 1 to 255 for any hue.
	return int(128.0 + std::sin(double(hue + float(offset))) * 127.0);
}
}

int Element_WIFI::channelOf(float temperature)
{
	// The clamp keeps the result a valid index into sim->wireless.
	return std::clamp(UnclampedChannel(temperature), 0, LAST_CHANNEL);
}

int Element_WIFI::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows pmap)
{
	int channel = channelOf(parts[i].temp);
	parts[i].tmp = channel;
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			uint32_t entry = pmap[y + dy][x + dx];
			if ((!dx && !dy) || !entry)
			{
				continue;
			}
			int n = PmapIndex(entry);
			int nt = PmapType(entry);
			Particle& other = parts[n];
			if (sim->wireless[channel][0] && Receives(nt) && other.life == 0)
			{
				Element_SPRK::sparkPlain(sim, n, x + dx, y + dy);
			}
			// nt was read before any sparking above, so a neighbour sparked in this pass does not
			// count as a sender. Sparks in NSCN never send.
			if (nt == PT_SPRK && other.ctype != PT_NSCN && other.life >= SENDING_LIFE)
			{
				sim->wireless[channel][1] = 1;
				sim->wirelessCountdown = WIRELESS_FRAMES;
			}
		}
	}
	return 0;
}

int Element_WIFI::graphics(Renderer*, Particle* particle, int, int, int& pixelMode, int&, int& colr, int& colg,
	int& colb, int&, int&, int&, int&)
{
	// A hundred channels at 0.0628 each make about one full turn of the sine.
	float hue = float(UnclampedChannel(particle->temp)) * HUE_STEP;
	colr = ColourPart(hue, 0.0);
	colg = ColourPart(hue, 2.0);
	colb = ColourPart(hue, 4.0);
	pixelMode |= EFFECT_DBGLINES;
	return 0;
}
