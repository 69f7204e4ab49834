// SOAP: liquid soap that makes bubble films. Film particles form chains by particle index, held together by
// springs, and pop once their time is up where they touch anything but gas, soap or glass.
#include "simulation/elements/SOAP.h"

#include <emmintrin.h>

#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/Simulation.h"

// Registers a liquid that lives in two states, told apart by the FILM bit in ctype. Strong
// pressure turns liquid into film, and film particles then form a doubly linked chain in which tmp
// names the next particle and tmp2 the previous one, each meaningful only while its link bit is
// set. A film update first checks the indices, then unravels, links or touches neighbours, and
// last applies the springs. Whatever removes a particle from a chain must go through detachLinks,
// so that its partners drop their link bits too.
void Element::Element_SOAP()
{
	Identifier = "DEFAULT_PT_SOAP";
	Name = "SOAP";
	Colour = 0xF5F5DC;
	MenuVisible = 1;
	MenuSection = SC_LIQUID;
	Enabled = 1;
	Properties = TYPE_LIQUID | PROP_NEUTPENETRATE | PROP_LIFE_DEC;
	Description = "Soap. Creates bubbles, washes off deco color, and cures virus.";
	Advection = 0.6f;
	AirDrag = 0.01f;
	AirLoss = 0.98f;
	Loss = 0.95f;
	Collision = 0.0f;
	Gravity = 0.1f;
	Diffusion = 0.0f;
	HotAir = 0.0f;
	Falldown = 2;
	Flammable = 0;
	Explosive = 0;
	Meltable = 0;
	Hardness = 20;
	Weight = 35;
	HeatConduct = 29;
	DefaultProperties.temp = 293.15f;
	DefaultProperties.tmp = -1;
	DefaultProperties.tmp2 = -1;
	PhotonReflectWavelengths = 0x3FFFFFFF;
	LowPressure = IPL;
	LowPressureTransition = NT;
	HighPressure = IPH;
	HighPressureTransition = NT;
	LowTemperature = ITL;
	LowTemperatureTransition = NT;
	HighTemperature = ITH;
	HighTemperatureTransition = NT;
	Update = &Element_SOAP::update;
	Graphics = &Element_SOAP::graphics;
	ChangeType = &Element_SOAP::changeType;
}

namespace
{
constexpr int REACH = 2;
constexpr int BOTH_LINKS = Element_SOAP::LINKS_NEXT | Element_SOAP::LINKS_PREVIOUS;
constexpr int LINKED_FILM = Element_SOAP::FILM | BOTH_LINKS;
constexpr int FILM_WITH_NEXT = Element_SOAP::FILM | Element_SOAP::LINKS_NEXT;
constexpr int FILM_LIFE = 10;
constexpr float FILM_PRESSURE = 0.5f;
constexpr float POPPING_TEMPERATURE = 248.15f;
constexpr float FILM_LIFT = 0.1f;
constexpr float FILM_DAMPING = 0.5f;
constexpr float OIL_STIRRING = 0.5f;
constexpr float WASH_FACTOR = 0.85f;
constexpr double LINK_REST_SQUARED = 9.0;
constexpr double FOLD_REST_SQUARED = 81.0;
constexpr double SPRING_OFFSET = 0.5;
constexpr double FOLD_SHARE = 0.5;

bool IsValidIndex(int index)
{
	// The cast turns negative numbers into huge ones, so a single comparison also rejects the -1
	// that new soap starts with.
	return unsigned(index) < unsigned(MAX_PARTICLES);
}

bool IsSoap(const Simulation& sim, int index)
{
	// A link is a bare index and its slot may hold another element by now, so the type is checked
	// as well.
	return IsValidIndex(index) && sim.parts[index].type == PT_SOAP;
}

// Visits the 5 x 5 square around (x, y) without its centre, columns outermost.
template <typename Visit>
void ForEachAround(int x, int y, Visit visit)
{
	for (int rx = -REACH; rx <= REACH; rx++)
	{
		for (int ry = -REACH; ry <= REACH; ry++)
		{
			if (rx || ry)
			{
				visit(x + rx, y + ry);
			}
		}
	}
}

void ForgetLink(Simulation& sim, int index, int link)
{
	if (!IsSoap(sim, index))
	{
		return;
	}
	// Only the given bit goes: a ctype of 7 that loses LINKS_PREVIOUS becomes 3, still film with a
	// next.
	sim.parts[index].ctype &= ~link;
}

void StirOil(Simulation& sim, Particle& soap, int x, int y)
{
	ForEachAround(x, y, [&](int cx, int cy) {
		uint32_t r = sim.pmap[cy][cx];
		if (PmapType(r) != PT_OIL)
		{
			return;
		}
		Particle& oil = sim.parts[PmapIndex(r)];
		// The soap's own velocity is overwritten at each oil pixel, so the next one is stirred
		// with the result. Soap moving at 1 beside oil at rest leaves both at 0.25.
		float a = (soap.vx * OIL_STIRRING + oil.vx) * OIL_STIRRING;
		float b = ((soap.vy - FILM_LIFT) * OIL_STIRRING + oil.vy) * OIL_STIRRING;
		oil.vx = soap.vx = a;
		oil.vy = soap.vy = b;
	});
}

uint32_t Washed(uint32_t colour)
{
	uint32_t result = 0;
	for (int shift = 0; shift < 32; shift += 8)
	{
		uint32_t byte = (colour >> shift) & 0xFF;
		// The fraction is cut off, so 255 becomes 216, then 183, and repeated washing brings all
		// four bytes down to 0.
		result |= uint32_t(float(byte) * WASH_FACTOR) << shift;
	}
	return result;
}

// Whether the square holds anything but soap: stirring finds only oil and washing leaves soap alone, so soap among
// soap does neither. The own pixel is looked at too, which only ever sends a doubtful square to the full scans.
bool AnythingButSoapAround(const Simulation& sim, int x, int y)
{
	const __m128i typeMask = _mm_set1_epi32(PMAPMASK);
	__m128i inert = _mm_set1_epi32(-1);
	for (int ry = -REACH; ry <= REACH; ry++)
	{
		const uint32_t* row = sim.pmap[y + ry];
		// Two overlapping runs of four entries cover the square's five columns.
		for (int first : {x - REACH, x - REACH + 1})
		{
			__m128i entries = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + first));
			__m128i types = _mm_and_si128(entries, typeMask);
			__m128i empty = _mm_cmpeq_epi32(entries, _mm_setzero_si128());
			inert = _mm_and_si128(inert, _mm_or_si128(empty, _mm_cmpeq_epi32(types, _mm_set1_epi32(PT_SOAP))));
		}
	}
	// Each failing entry clears four bits of the mask, so only a square of nothing but soap and
	// empty pixels gives 0xFFFF.
	return _mm_movemask_epi8(inert) != 0xFFFF;
}

void WashDecoration(Simulation& sim, int x, int y)
{
	ForEachAround(x, y, [&](int cx, int cy) {
		uint32_t r = sim.pmap[cy][cx];
		if (!r || PmapType(r) == PT_SOAP)
		{
			return;
		}
		Particle& particle = sim.parts[PmapIndex(r)];
		particle.dcolour = Washed(particle.dcolour);
	});
}

// Film whose time is up lets its chain ends unravel and a loop of two open; above freezing only.
void Unravel(Simulation& sim, int i)
{
	Particle& soap = sim.parts[i];
	int links = soap.ctype & BOTH_LINKS;
	if (soap.life <= 0)
	{
		if (links == Element_SOAP::LINKS_NEXT || links == Element_SOAP::LINKS_PREVIOUS)
		{
			int neighbour = links == Element_SOAP::LINKS_NEXT ? soap.tmp : soap.tmp2;
			if (IsSoap(sim, neighbour))
			{
				// Detaching the neighbour takes two particles off the chain at once. In A, B, C, D
				// with A expired, B is cut loose from both sides, A is cleared below, and C
				// becomes the new end.
				Element_SOAP::detachLinks(&sim, neighbour);
			}
			soap.ctype = 0;
		}
		else if (!links)
		{
			soap.ctype = 0;
		}
		else
		{
			const Particle& next = sim.parts[soap.tmp];
			// Both particles are fully linked and the next one's next is this one, so the two form
			// a closed ring with no end from which it could unravel.
			if ((next.ctype & BOTH_LINKS) == BOTH_LINKS && next.tmp == i)
			{
				Element_SOAP::detachLinks(&sim, i);
			}
		}
	}
	soap.vy = (soap.vy - FILM_LIFT) * FILM_DAMPING;
	soap.vx = soap.vx * FILM_DAMPING;
}

// Every unlinked-behind film particle around becomes a next of s; the last one found stays its next.
void LinkNeighbours(Simulation& sim, int i, int x, int y)
{
	Particle& soap = sim.parts[i];
	ForEachAround(x, y, [&](int cx, int cy) {
		uint32_t r = sim.pmap[cy][cx];
		if (PmapType(r) != PT_SOAP)
		{
			return;
		}
		int n = PmapIndex(r);
		Particle& neighbour = sim.parts[n];
		// Film that already has a previous particle is passed over, so its tmp2 is not
		// overwritten.
		if (!(neighbour.ctype & Element_SOAP::FILM) || (neighbour.ctype & Element_SOAP::LINKS_PREVIOUS))
		{
			return;
		}
		soap.tmp = n;
		soap.ctype |= Element_SOAP::LINKS_NEXT;
		neighbour.ctype |= Element_SOAP::LINKS_PREVIOUS;
		neighbour.tmp2 = i;
	});
}

void InsertAfter(Simulation& sim, int i, int n)
{
	Particle& soap = sim.parts[i];
	Particle& inserted = sim.parts[n];
	// The old next must be saved before tmp is replaced. With i = 4, its next 9 and n = 6, the
	// chain 4, 9 becomes 4, 6, 9.
	int old = soap.tmp;
	soap.tmp = n;
	if (IsSoap(sim, old))
	{
		sim.parts[old].tmp2 = n;
	}
	inserted.ctype = LINKED_FILM;
	inserted.tmp2 = i;
	inserted.tmp = old;
}

// Joins two chains, or splits one, crosswise at s and n.
void SwapPartners(Simulation& sim, int i, int n)
{
	Particle& soap = sim.parts[i];
	Particle& other = sim.parts[n];
	// The links i to old and previous to n become i to n and previous to old. With chains 1, 2 and
	// 7, 8, swapping at 1 and 8 gives 1, 8 and 7, 2. No link bits change, since each particle
	// keeps as many partners as before.
	int old = soap.tmp;
	int previous = other.tmp2;
	if (IsSoap(sim, old))
	{
		sim.parts[old].tmp2 = previous;
	}
	if (IsSoap(sim, previous))
	{
		sim.parts[previous].tmp = old;
	}
	other.tmp2 = i;
	soap.tmp = n;
}

bool KeepsFilmWhole(const Simulation& sim, int t)
{
	return (sim.elements[t].Properties & TYPE_GAS) || t == PT_SOAP || t == PT_GLAS;
}

// Film with a next link and no time left pops on walls and foreign neighbours and merges with other film.
void TouchNeighbours(Simulation& sim, int i, int x, int y)
{
	Particle& soap = sim.parts[i];
	// Film at or below this temperature does not pop here, but it still merges with other film.
	bool canPop = soap.temp > POPPING_TEMPERATURE;
	ForEachAround(x, y, [&](int cx, int cy) {
		uint32_t r = sim.pmap[cy][cx];
		bool wall = sim.wallMap[cy / CELL][cx / CELL] != 0;
		if (!r)
		{
			if (wall && canPop)
			{
				Element_SOAP::detachLinks(&sim, i);
			}
			return;
		}
		int t = PmapType(r);
		if (canPop && (wall || !KeepsFilmWhole(sim, t)))
		{
			Element_SOAP::detachLinks(&sim, i);
			return;
		}
		if (t != PT_SOAP)
		{
			return;
		}
		int n = PmapIndex(r);
		const Particle& neighbour = sim.parts[n];
		if (neighbour.ctype == Element_SOAP::FILM)
		{
			InsertAfter(sim, i, n);
		}
		else if (neighbour.ctype == LINKED_FILM && n != soap.tmp && n != soap.tmp2 && IsValidIndex(neighbour.tmp2))
		{
			// Direct chain partners are excluded because they are already joined. The neighbour's
			// tmp2 has to be valid since it is copied into the old next, and UpdateFilm dissolves
			// film that holds an invalid index.
			SwapPartners(sim, i, n);
		}
	});
}

void Pull(Particle& a, Particle& b, double dx, double dy, double k)
{
	// The two get equal and opposite pushes. With (dx, dy) running from a to b, a positive k
	// drives them apart and a negative one draws them together.
	a.vx = float(a.vx - dx * k);
	a.vy = float(a.vy - dy * k);
	b.vx = float(b.vx + dx * k);
	b.vy = float(b.vy + dy * k);
}

// The spring to the next particle, then the one over three links that keeps the film from folding.
void Springs(Simulation& sim, Particle& soap)
{
	Particle& next = sim.parts[soap.tmp];
	double dx = double(soap.x) - double(next.x);
	double dy = double(soap.y) - double(next.y);
	// The force vanishes at distance 3. At distance 6, k is 9/45 - 0.5 = -0.3 and pulls; at
	// distance 1 it is 0.4 and pushes. The constant in the divisor keeps it above zero even when
	// both share a position.
	double k = LINK_REST_SQUARED / (dx * dx + dy * dy + LINK_REST_SQUARED) - SPRING_OFFSET;
	Pull(next, soap, dx, dy, k);
	if ((next.ctype & FILM_WITH_NEXT) != FILM_WITH_NEXT || !IsValidIndex(next.tmp))
	{
		return;
	}
	const Particle& middle = sim.parts[next.tmp];
	if ((middle.ctype & FILM_WITH_NEXT) != FILM_WITH_NEXT || !IsValidIndex(middle.tmp))
	{
		return;
	}
	Particle& far = sim.parts[middle.tmp];
	double ex = double(far.x) - double(next.x);
	double ey = double(far.y) - double(next.y);
	// This spring rests at distance 9, but two links at their rest length span at most 6, so it
	// normally pushes next and far apart and straightens the film.
	double k2 = FOLD_REST_SQUARED / (ex * ex + ey * ey + FOLD_REST_SQUARED) - SPRING_OFFSET;
	Pull(next, far, FOLD_SHARE * ex, FOLD_SHARE * ey, k2);
}

void UpdateLiquid(Simulation& sim, Particle& soap, int x, int y)
{
	float pressure = sim.pressureMap[y / CELL][x / CELL];
	if (pressure > FILM_PRESSURE || pressure < -FILM_PRESSURE)
	{
		soap.ctype = Element_SOAP::FILM;
		// While this time runs the film can gain a next link, but it neither unravels nor touches
		// its surroundings.
		soap.life = FILM_LIFE;
	}
	if (AnythingButSoapAround(sim, x, y))
	{
		StirOil(sim, soap, x, y);
		WashDecoration(sim, x, y);
	}
}

void UpdateFilm(Simulation& sim, int i, int x, int y)
{
	Particle& soap = sim.parts[i];
	// The functions below index the particle array with tmp directly, so both indices must be in
	// range even when a link bit is unset. Film still holding the initial -1 goes back to liquid
	// here, with both indices at 0.
	if (!IsValidIndex(soap.tmp) || !IsValidIndex(soap.tmp2))
	{
		soap.ctype = 0;
		soap.tmp = 0;
		soap.tmp2 = 0;
		return;
	}
	if (soap.temp > POPPING_TEMPERATURE)
	{
		Unravel(sim, i);
	}
	if (!(soap.ctype & Element_SOAP::LINKS_NEXT))
	{
		LinkNeighbours(sim, i, x, y);
	}
	else if (soap.life <= 0)
	{
		TouchNeighbours(sim, i, x, y);
	}
	// Tested afresh, because the step above may have added the next link or removed it.
	if (soap.ctype & Element_SOAP::LINKS_NEXT)
	{
		Springs(sim, soap);
	}
	if (AnythingButSoapAround(sim, x, y))
	{
		WashDecoration(sim, x, y);
	}
}
}

int Element_SOAP::update(Simulation* sim, int i, int x, int y, int, int, Particle* parts, PositionMapRows)
{
	if (parts[i].ctype & FILM)
	{
		UpdateFilm(*sim, i, x, y);
		return 0;
	}
	UpdateLiquid(*sim, parts[i], x, y);
	return 0;
}

int Element_SOAP::graphics(Renderer*, Particle*, int, int, int& pixelMode, int&, int&, int&, int&, int&, int&,
	int&, int&)
{
	pixelMode |= EFFECT_LINES | PMODE_BLUR;
	return 1;
}

void Element_SOAP::changeType(Simulation* sim, int i, int, int, int from, int to)
{
	if (from == PT_SOAP && to != PT_SOAP)
	{
		detachLinks(sim, i);
	}
}

void Element_SOAP::detachLinks(Simulation* sim, int i)
{
	Particle& soap = sim->parts[i];
	if (soap.ctype & LINKS_NEXT)
	{
		ForgetLink(*sim, soap.tmp, LINKS_PREVIOUS);
	}
	if (soap.ctype & LINKS_PREVIOUS)
	{
		ForgetLink(*sim, soap.tmp2, LINKS_NEXT);
	}
	// Cleared last, since the bits tell which indices are real links. The former partners are not
	// joined to each other, so taking 4 out of 3, 4, 5 leaves two separate ends.
	soap.ctype = 0;
}
