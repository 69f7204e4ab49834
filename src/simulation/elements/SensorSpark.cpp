// The sensors' spark: a plain spark into each ready conductor around the sensor.
#include "simulation/elements/SensorSpark.h"

#include "simulation/Simulation.h"
#include "simulation/elements/SPRK.h"

namespace
{
constexpr int SCAN_RADIUS = 2;
constexpr int RANGE_MAX = 25;
}

// Water takes sparks only from other sparks, and the semiconductors and INWR only by the spark's pair rules.
bool RefusesSensorSpark(int t)
{
	switch (t)
	{
	case PT_WATR:
	case PT_SLTW:
	case PT_NTCT:
	case PT_PTCT:
	case PT_INWR:
		return true;
	default:
		return false;
	}
}

void SparkConductorsAround(Simulation* sim, int i, int x, int y)
{
	for (int dx = -SCAN_RADIUS; dx <= SCAN_RADIUS; dx++)
	{
		for (int dy = -SCAN_RADIUS; dy <= SCAN_RADIUS; dy++)
		{
			uint32_t entry = sim->pmap[y + dy][x + dx];
			if ((!dx && !dy) || !entry)
			{
				continue;
			}
			int n = PmapIndex(entry);
			int t = PmapType(entry);
			if (sim->TypeBetween(i, n, PT_INSL) == PT_INSL || !(sim->elements[t].Properties & PROP_CONDUCTS) ||
				RefusesSensorSpark(t) || sim->parts[n].life != 0)
			{
				continue;
			}
			Element_SPRK::sparkPlain(sim, n, x + dx, y + dy);
		}
	}
}

int BeginSensorFrame(Simulation* sim, int i, int x, int y, Particle& self)
{
	if (self.tmp2 > RANGE_MAX)
	{
		self.tmp2 = RANGE_MAX;
	}
	int range = self.tmp2;
	if (self.life)
	{
		self.life = 0;
		SparkConductorsAround(sim, i, x, y);
	}
	return range;
}
