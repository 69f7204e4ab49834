// The property window: its layout, the parse of a typed value by the field's kind, and the stored choice.
#include "gui/game/PropertyWindow.h"

#include "client/Client.h"
#include "gui/dialogs/DialogFrame.h"
#include "gui/dialogs/ErrorMessage.h"
#include "gui/game/InterfaceTools.h"
#include "gui/toolkit/Button.h"
#include "gui/toolkit/DropDown.h"
#include "gui/toolkit/Label.h"
#include "gui/toolkit/Textbox.h"
#include "simulation/ElementNumbers.h"
#include "simulation/Particle.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationConfig.h"

#include <cstring>
#include <exception>
#include <optional>

namespace
{
constexpr int WIDTH = 200;
constexpr int HEIGHT = 87;
constexpr int LEFT = 0;
constexpr int TOP = 0;
constexpr int MIDDLE = 1;
constexpr int KEY_DOWN = 0x40000051;
constexpr int KEY_UP = 0x40000052;
const ui::Colour TITLE_COLOUR(140, 140, 255, 255);

const String COULD_NOT_SET = "Could not set property";
const String INVALID_VALUE = "Invalid value provided";
const String INVALID_TYPE = "Invalid particle type";
const String INVALID_PROPERTY = "Invalid property";

// FILT's number with a wavelength above its low element bits.
constexpr long long FILT_TOOL_BASE = PT_FILT;
// A "c" value: the low 29 bits of the number in a Life-style tool value.
constexpr long long CTYPE_VALUE_MASK = 0x1FFFFFFF;
constexpr long long CTYPE_VALUE_FLAG = 0x20000000;
constexpr float FAHRENHEIT_SCALE = 0.5555556f;
constexpr float FAHRENHEIT_ZERO = 32.0f;
constexpr float CELSIUS_ZERO_FLOAT = 273.15f;
constexpr double CELSIUS_ZERO = 273.15;

bool BeginsWith(const String &text, const String &prefix)
{
	return text.compare(0, prefix.size(), prefix) == 0;
}

// A number from the position to the end of the text; nothing when the reader stops before the end.
template<class Number>
std::optional<Number> ReadNumber(const String &text, size_t position, bool hexadecimal = false)
{
	Number value = 0;
	auto split = text.SplitNumber(value, position, hexadecimal ? Format::Hex() : Format::FlagModifier{});
	if (split.posBefore != text.size())
	{
		return std::nullopt;
	}
	return value;
}

// The size checks ask for at least one character after the prefix, so a bare "0x" or "#" gives
// nothing. "#1F" and "0x1F" both give 31.
std::optional<long long> ReadHexadecimalPrefixed(const String &text)
{
	if (text.size() >= 3 && BeginsWith(text, "0x"))
	{
		return ReadNumber<unsigned long long>(text, 2, true);
	}
	if (text.size() >= 2 && BeginsWith(text, "#"))
	{
		return ReadNumber<unsigned long long>(text, 1, true);
	}
	return std::nullopt;
}

// Kinds that may name an element: prefixes first, then the element names, then the Life-style "c" values.
std::optional<long long> ReadWholeNumber(const Simulation &sim, const String &text)
{
	// Once a prefix matches, its result is final: a malformed remainder is refused and not tried
	// as an element name or a plain number.
	if ((text.size() >= 3 && BeginsWith(text, "0x")) || (text.size() >= 2 && BeginsWith(text, "#")))
	{
		return ReadHexadecimalPrefixed(text);
	}
	if (text.size() >= 6 && BeginsWith(text, "filt:"))
	{
		auto wavelength = ReadNumber<unsigned long long>(text, 5);
		if (!wavelength)
		{
			return std::nullopt;
		}
		// The shift leaves the low PMAPBITS bits free for the element number, so "filt:5" gives (5
		// << PMAPBITS) + PT_FILT.
		return (long long)(*wavelength << PMAPBITS) + FILT_TOOL_BASE;
	}
	// Tried before the "c" form, so a text that is an element's name selects that element even
	// when it begins with "c".
	if (int element = sim.ElementIdByName(text.EncodeUtf8()); element >= 0)
	{
		return element;
	}
	if (text.size() >= 2 && BeginsWith(text, "c"))
	{
		// Four characters are the shortest hexadecimal form, "c0x" and one digit; the digits then
		// start at position 3 instead of 1.
		bool hexadecimal = text.size() >= 4 && text.compare(1, 2, String("0x")) == 0;
		auto number = hexadecimal ? std::optional<long long>(ReadNumber<unsigned long long>(text, 3, true))
								  : ReadNumber<long long>(text, 1);
		if (!number)
		{
			return std::nullopt;
		}
		// The mask clears everything from bit 29 up before the flag sets bit 29, so the sum cannot
		// carry: "c31" and "c0x1F" both give 0x2000001F.
		return (*number & CTYPE_VALUE_MASK) + CTYPE_VALUE_FLAG;
	}
	return ReadNumber<long long>(text, 0);
}

// Element names and the "filt:" and "c" forms are not understood here; only a prefixed hexadecimal
// number or a plain one is.
std::optional<long long> ReadUnsignedNumber(const String &text)
{
	if ((text.size() >= 3 && BeginsWith(text, "0x")) || (text.size() >= 2 && BeginsWith(text, "#")))
	{
		return ReadHexadecimalPrefixed(text);
	}
	auto number = ReadNumber<unsigned long long>(text, 0);
	if (!number)
	{
		return std::nullopt;
	}
	return (long long)*number;
}

std::optional<float> ReadFloat(const String &text)
{
	auto number = ReadNumber<double>(text, 0);
	if (!number)
	{
		return std::nullopt;
	}
	return float(*number);
}

// The unit is the last character, upper case only; without one the number is in Celsius.
std::optional<float> ReadTemperature(const String &text)
{
	char32_t unit = text.empty() ? 0 : text.back();
	String number = text.substr(0, text.empty() ? 0 : text.size() - 1);
	if (unit == U'F')
	{
		// "212F" gives (212 - 32) * 0.5555556 + 273.15, about 373.15.
		auto value = ReadFloat(number);
		return value ? std::optional<float>((*value - FAHRENHEIT_ZERO) * FAHRENHEIT_SCALE + CELSIUS_ZERO_FLOAT)
					 : std::nullopt;
	}
	if (unit == U'K')
	{
		return ReadFloat(number);
	}
	// Only a final "C" is cut off; with any other ending the whole text has to be a number. "20C"
	// and "20" both give 293.15.
	auto value = ReadFloat(unit == U'C' ? number : text);
	return value ? std::optional<float>(float(double(*value) + CELSIUS_ZERO)) : std::nullopt;
}

// Copies the representation and does not convert the number: 1.0f becomes 0x3F800000, which the
// tool's byte copy turns back into 1.0f in the particle.
uint32_t FloatBits(float value)
{
	uint32_t bits;
	std::memcpy(&bits, &value, sizeof(bits));
	return bits;
}

bool IsElement(const Simulation &sim, long long value)
{
	// Checked before the table is read: a negative or large value would lie outside it.
	return value >= 0 && value < PT_NUM && sim.elements[value].Enabled;
}

PropertyParse Refused(String message)
{
	return PropertyParse{ 0, std::move(message) };
}

// The field's kind picks the reader, and the field's name adds the special rules for "type" and
// "temp". Exceptions pass through to ParseValue, which turns them into a refusal.
PropertyParse ParseWithoutCatching(const Simulation &sim, const PropertyDescriptor &field, const String &text)
{
	switch (field.Type)
	{
	case PropertyType::ParticleType:
	case PropertyType::Integer: {
		auto value = ReadWholeNumber(sim, text);
		if (!value)
		{
			return Refused(INVALID_VALUE);
		}
		// Only the type itself must be an enabled element. Other fields of these kinds also take
		// combined values, such as those from the "filt:" and "c" forms.
		if (field.Name == "type" && !IsElement(sim, *value))
		{
			return Refused(INVALID_TYPE);
		}
		// Keeps the low 32 bits, so -1 is stored as 0xFFFFFFFF and reads as -1 again in a signed
		// field.
		return PropertyParse{ uint32_t(*value), {} };
	}
	case PropertyType::UInteger: {
		auto value = ReadUnsignedNumber(text);
		return value ? PropertyParse{ uint32_t(*value), {} } : Refused(INVALID_VALUE);
	}
	case PropertyType::Float: {
		// Only "temp" takes a unit and is converted to Kelvin; other float fields keep the number
		// as typed.
		auto value = field.Name == "temp" ? ReadTemperature(text) : ReadFloat(text);
		return value ? PropertyParse{ FloatBits(*value), {} } : Refused(INVALID_VALUE);
	}
	// The kinds accepted above are the same four that PropertyTool agrees to write; a new kind has
	// to be added in both places.
	default:
		return Refused(INVALID_PROPERTY);
	}
}
}

PropertyWindow::PropertyWindow(PropertyTool *propertyTool, Simulation *simulation)
	: ui::Window(ui::Point(-1, -1), ui::Point(WIDTH, HEIGHT)), tool(propertyTool), sim(simulation),
	  properties(Particle::GetProperties())
{
	ui::Label *title = DialogFrame::AddTitle(*this, ui::Point(4, 5), ui::Point(WIDTH - 8, 14), "Edit property",
		TITLE_COLOUR);
	title->style.verticalAlign = TOP;

	Client &client = Client::Instance();
	property = new ui::DropDown(ui::Point(8, 25), ui::Point(WIDTH - 16, 16));
	for (size_t row = 0; row < properties.size(); row++)
	{
		property->AddOption({ properties[row].Name.WidenToString(), int(row) });
	}
	// Together with the text below, this brings back the pair that SetProperty last stored. With
	// nothing stored, the first row and an empty text are used.
	property->SetOption(client.LookUpPrefInteger("Prop.Type", 0));
	AddComponent(property);

	textField = new ui::Textbox(ui::Point(8, 46), ui::Point(WIDTH - 16, 16), client.LookUpPrefString("Prop.Value", ""),
		"[value]");
	textField->style.horizontalAlign = LEFT;
	textField->style.verticalAlign = MIDDLE;
	textField->LayoutText(textField->GetText());
	AddComponent(textField);
	SetFocusedComponent(textField);
	// Choosing a field gives the focus back to the text box, so that the value can be typed
	// without another click.
	property->SetActionCallback([this] { SetFocusedComponent(textField); });

	returnButton = DialogFrame::AddButton(*this, ui::Point(0, 70), ui::Point(WIDTH, 17), "OK", [this] {
		if (!textField->GetText().empty())
		{
			SetProperty();
		}
	});
	MakeActiveWindow();
}

PropertyParse PropertyWindow::ParseValue(const Simulation &sim, const PropertyDescriptor &field, const String &text)
{
	try
	{
		// Checked first so that the stored preference can always be written.
		text.EncodeUtf8();
		return ParseWithoutCatching(sim, field, text);
	}
	catch (const std::exception &)
	{
		return Refused(INVALID_VALUE);
	}
}

void PropertyWindow::SetProperty()
{
	int row = property->GetOption().second;
	String text = textField->GetText();
	// This method is public, so it checks the row and the text itself and does not count on the
	// check made by the OK button.
	if (row < 0 || row >= int(properties.size()) || text.empty())
	{
		return;
	}
	const PropertyDescriptor &field = properties[row];
	PropertyParse parsed = ParseValue(*sim, field, text);
	// A refusal leaves the tool and the preferences untouched, so the last accepted property stays
	// in use.
	if (!parsed.error.empty())
	{
		new ErrorMessage(COULD_NOT_SET, parsed.error, {});
		return;
	}
	// These members belong together: the kind and offset say how the 32 bits are written, and
	// changeType sends the write through ChangePartType instead of the byte copy. The tool ignores
	// them until hasProperty is set.
	tool->propValue = parsed.value;
	tool->propOffset = int(field.Offset);
	tool->propType = int(field.Type);
	tool->changeType = field.Name == "type";
	tool->hasProperty = true;
	Client &client = Client::Instance();
	// What is stored is the row number, so a change in the order of Particle::GetProperties would
	// make an older preference select a different field.
	client.StorePref("Prop.Type", row);
	client.StorePrefString("Prop.Value", text);
}

void PropertyWindow::OnDraw()
{
	DialogFrame::Draw(*this);
}

void PropertyWindow::OnTryExit(int)
{
	CloseActiveWindow();
	MarkForDeletion();
}

void PropertyWindow::OnKeyPress(int key, int, bool, bool, bool, bool)
{
	if (key != KEY_UP && key != KEY_DOWN)
	{
		return;
	}
	int selected = property->GetOption().second;
	if (selected < 0)
	{
		return;
	}
	// Stepping by one works because the constructor numbers the options by row: from row 3, Up
	// asks for 2 and Down for 4.
	property->SetOption(selected + (key == KEY_UP ? -1 : 1));
}
