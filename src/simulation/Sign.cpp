// Signs: link recognition, placeholder expansion from the simulation, and the rectangle of the shown text.
#include "simulation/Sign.h"

#include <cassert>
#include <string_view>

#include "common/StringBuilder.h"
#include "simulation/Simulation.h"

namespace
{
constexpr char32_t COLOUR_CODE_ESCAPE = U'\b';
constexpr float CELSIUS_ZERO = 273.15f;
constexpr int RECTANGLE_PADDING = 5;
// Height and offsets go together: counted in rows, a sign above its anchor fills y - 18 to y - 4
// and one below it y + 4 to y + 18, so both keep the same distance from the anchor.
constexpr int RECTANGLE_HEIGHT = 15;
constexpr int ABOVE_ANCHOR = 18;
constexpr int BELOW_ANCHOR = 4;
// Anchors above this row put the sign below them, so that it stays inside the field.
constexpr int LOWEST_ROW_BELOW = 19;
constexpr int TWO_DECIMALS = 2;

enum class Placeholder
{
	Temperature,
	Pressure,
	AmbientHeat,
	Type,
	Ctype,
	Life,
	Tmp,
	Tmp2,
};

struct PlaceholderName
{
	std::u32string_view name;
	Placeholder placeholder;
};

// Short and long spellings share a value. Names must match exactly, case included, so {Temp} is
// not a placeholder and stays as typed.
constexpr PlaceholderName PLACEHOLDER_NAMES[] = {
	{ U"t", Placeholder::Temperature },
	{ U"temp", Placeholder::Temperature },
	{ U"p", Placeholder::Pressure },
	{ U"pres", Placeholder::Pressure },
	{ U"a", Placeholder::AmbientHeat },
	{ U"aheat", Placeholder::AmbientHeat },
	{ U"type", Placeholder::Type },
	{ U"ctype", Placeholder::Ctype },
	{ U"life", Placeholder::Life },
	{ U"tmp", Placeholder::Tmp },
	{ U"tmp2", Placeholder::Tmp2 },
};

// What the placeholders read at the sign's anchor.
struct AnchorValues
{
	const Particle* particle = nullptr;
	float pressure = 0.0f;
	float ambientCelsius = 0.0f;
};

bool IsDecimalDigit(char32_t unit)
{
	return unit >= U'0' && unit <= U'9';
}

// True for an empty range, so a caller that needs at least one digit must see to that itself, as
// SplitLink does.
bool AllDigits(const String& text, size_t from, size_t to)
{
	for (size_t i = from; i < to; i++)
	{
		if (!IsDecimalDigit(text[i]))
		{
			return false;
		}
	}
	return true;
}

// The result points into the constant table and so stays valid; null means the name is unknown.
const Placeholder* FindPlaceholder(std::u32string_view name)
{
	for (const PlaceholderName& entry : PLACEHOLDER_NAMES)
	{
		if (entry.name == name)
		{
			return &entry.placeholder;
		}
	}
	return nullptr;
}

// Energy particles sit in photons, the rest in pmap; a sign names the energy particle first.
AnchorValues ReadAnchor(const Simulation* sim, int x, int y)
{
	// Without a simulation, or with the anchor off the field, these defaults stand: no particle
	// and zero readings. The bounds test must come before the maps are indexed.
	AnchorValues values;
	if (!sim || !Simulation::InBounds(x, y))
	{
		return values;
	}
	uint32_t entry = sim->photons[y][x] ? sim->photons[y][x] : sim->pmap[y][x];
	if (entry)
	{
		values.particle = &sim->parts[PmapIndex(entry)];
	}
	// Air maps hold one value per cell of CELL × CELL pixels, hence the division of both
	// coordinates.
	values.pressure = sim->pressureMap[y / CELL][x / CELL];
	values.ambientCelsius = sim->ambientHeatMap[y / CELL][x / CELL] - CELSIUS_ZERO;
	return values;
}

// The capital is for a text that starts with the word: "{type}" alone gives "Empty", while "Here:
// {type}" gives "Here: empty".
void AppendEmpty(StringBuilder& builder)
{
	builder << (builder.Build().empty() ? "Empty" : "empty");
}

// A ctype that is no enabled element's number is shown as the plain number; the range test also
// guards the index into elements.
void AppendCtype(StringBuilder& builder, const Simulation& sim, int ctype)
{
	if (ctype >= 1 && ctype < PT_NUM && sim.elements[ctype].Enabled)
	{
		builder << sim.ElementName(ctype, -1);
		return;
	}
	builder << ctype;
}

void AppendValue(StringBuilder& builder, const Simulation* sim, const AnchorValues& values, Placeholder placeholder)
{
	const Particle* particle = values.particle;
	switch (placeholder)
	{
	case Placeholder::Temperature:
		builder << Format::Precision(particle ? particle->temp - CELSIUS_ZERO : 0.0f, TWO_DECIMALS);
		return;
	case Placeholder::Pressure:
		builder << Format::Precision(values.pressure, TWO_DECIMALS);
		return;
	case Placeholder::AmbientHeat:
		builder << Format::Precision(values.ambientCelsius, TWO_DECIMALS);
		return;
	case Placeholder::Type:
		if (!particle)
		{
			AppendEmpty(builder);
			return;
		}
		// sim needs no null test here or for Ctype, because ReadAnchor finds a particle only when
		// it was given a simulation.
		builder << sim->DescribeParticle(*particle);
		return;
	case Placeholder::Ctype:
		if (!particle)
		{
			AppendEmpty(builder);
			return;
		}
		AppendCtype(builder, *sim, particle->ctype);
		return;
	case Placeholder::Life:
		builder << (particle ? particle->life : 0);
		return;
	case Placeholder::Tmp:
		builder << (particle ? particle->tmp : 0);
		return;
	case Placeholder::Tmp2:
		builder << (particle ? particle->tmp2 : 0);
		return;
	}
}

String ExpandPlaceholders(const String& text, const Simulation* sim, int x, int y, bool* usesPlaceholders)
{
	// Read once for the whole text, so repeated placeholders agree with each other.
	AnchorValues values = ReadAnchor(sim, x, y);
	StringBuilder builder;
	std::u32string_view rest = text;
	while (!rest.empty())
	{
		size_t open = rest.find(U'{');
		// The closing brace is searched for only after the opening one, so a stray "}" earlier in
		// the text is copied as it is. With no pair left, the remainder is copied and the loop
		// ends.
		size_t close = open == rest.npos ? rest.npos : rest.find(U'}', open + 1);
		if (close == rest.npos)
		{
			builder.AppendRun(rest.data(), rest.size());
			break;
		}
		builder.AppendRun(rest.data(), open);
		// The name runs from the first "{" to the next "}". In "a{b{p}" it is "b{p", which is
		// unknown, so the inner {p} is not expanded.
		std::u32string_view name = rest.substr(open + 1, close - open - 1);
		rest.remove_prefix(close + 1);
		const Placeholder* placeholder = FindPlaceholder(name);
		if (!placeholder)
		{
			builder << U'{';
			builder.AppendRun(name.data(), name.size());
			builder << U'}';
			continue;
		}
		// The value goes to the builder and not back into rest, so braces inside an element name
		// are never expanded in turn.
		AppendValue(builder, sim, values, *placeholder);
		if (usesPlaceholders)
		{
			*usesPlaceholders = true;
		}
	}
	return builder.Build();
}

char32_t LinkColourLetter(SignLink kind)
{
	switch (kind)
	{
	case LinkSave:
		return U't';
	case LinkThread:
		return U'l';
	case LinkButton:
		return U'o';
	default:
		return U'u';
	}
}

// Two's complement arithmetic, as on the original 32-bit platform: a script may anchor a sign anywhere.
int32_t WrappingSubtract(int32_t left, int32_t right)
{
	return int32_t(uint32_t(left) - uint32_t(right));
}
}

Sign::Sign(String text, int x, int y, Justification justification)
	: x(x), y(y), justification(justification), text(std::move(text))
{
}

// Recognises {b|caption}, {s:words|caption}, {c:digits|caption} and {t:digits|caption}. For
// "{c:123|Go}" the bar is at index 6 and the result is (6, LinkSave).
std::pair<int, SignLink> Sign::SplitLink() const
{
	constexpr std::pair<int, SignLink> noLink = { 0, LinkNone };
	// More than three units guarantee that text[2] exists and is not the closing brace.
	if (text.size() <= 3 || text.front() != U'{' || text.back() != U'}')
	{
		return noLink;
	}
	char32_t kind = text[1];
	if (kind == U'b')
	{
		return text[2] == U'|' ? std::pair<int, SignLink>{ 2, LinkButton } : noLink;
	}
	if (text[2] != U':')
	{
		return noLink;
	}
	if (kind == U's')
	{
		// A search may have an empty target: "{s:|x}" is a link with its bar at 3.
		size_t bar = text.find(U'|', 3);
		return bar == text.npos ? noLink : std::pair<int, SignLink>{ int(bar), LinkSearch };
	}
	if (kind != U'c' && kind != U't')
	{
		return noLink;
	}
	// Starting at 4 demands at least one digit. In "{c:|x}" the bar at 3 is passed over, and if
	// another bar follows, AllDigits meets the first one and refuses the text.
	size_t bar = text.find(U'|', 4);
	if (bar == text.npos || !AllDigits(text, 3, bar))
	{
		return noLink;
	}
	return { int(bar), kind == U'c' ? LinkSave : LinkThread };
}

String Sign::GetDisplayText(Simulation* sim, bool colourLinks, bool* usesPlaceholders) const
{
	// Without an opening brace there is neither link nor placeholder, so the simulation is not
	// read.
	if (text.find(U'{') == text.npos)
	{
		return text;
	}
	auto [bar, kind] = SplitLink();
	if (kind == LinkNone)
	{
		return ExpandPlaceholders(text, sim, x, y, usesPlaceholders);
	}
	// A link ends with its closing brace, so the caption runs from after the bar to the last unit but one.
	String caption = text.substr(bar + 1, text.size() - 2 - bar);
	if (!colourLinks)
	{
		return caption;
	}
	// Placeholders in a caption are not expanded: "{b|{p}}" shows "{p}". The escape and its letter
	// are added after the caption is cut, so they do not shift its indices.
	return String{ COLOUR_CODE_ESCAPE, LinkColourLetter(kind) } + caption;
}

String Sign::GetDisplayText(Simulation* sim, int& x0, int& y0, int& width, int& height, bool colourLinks,
	bool* usesPlaceholders, TextWidthFunction textWidth) const
{
	// The function is called unconditionally, so it must not be null even where assertions are
	// compiled out.
	assert(textWidth);
	String shown = GetDisplayText(sim, colourLinks, usesPlaceholders);
	width = textWidth(shown) + RECTANGLE_PADDING;
	height = RECTANGLE_HEIGHT;
	switch (justification)
	{
	case Left:
		x0 = x;
		break;
	case Right:
		x0 = WrappingSubtract(x, width);
		break;
	default:
		// For a text 40 pixels wide the width is 45, and halving drops the fraction: an anchor at
		// x = 100 gives x0 = 78 here, 55 for Right and 100 for Left.
		x0 = WrappingSubtract(x, width / 2);
		break;
	}
	// Row 18 puts the top at 22, row 19 at 1, so the top edge never lands above row 0 for an
	// anchor inside the field.
	y0 = y < LOWEST_ROW_BELOW ? y + BELOW_ANCHOR : y - ABOVE_ANCHOR;
	return shown;
}
