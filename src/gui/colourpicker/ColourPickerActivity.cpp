// The colour picker: its layout, the number boxes, the field, strip and markers, and the mouse and Tab rules.
#include "gui/colourpicker/ColourPickerActivity.h"

#include "common/ColourConversion.h"
#include "common/Maths.h"
#include "common/StringBuilder.h"
#include "graphics/Canvas.h"
#include "gui/toolkit/Button.h"
#include "gui/toolkit/Label.h"
#include "gui/toolkit/Textbox.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace
{
constexpr int WINDOW_WIDTH = 266;
constexpr int WINDOW_HEIGHT = 175;
constexpr int BOX_TOP = WINDOW_HEIGHT - 23;
constexpr int FIELD_LEFT = 5;
constexpr int FIELD_TOP = 5;
constexpr int FIELD_WIDTH = 256;
constexpr int FIELD_ROWS = 128;
constexpr int STRIP_TOP = 137;
constexpr int STRIP_HEIGHT = 10;
// The strip's rows, counted from the field's top.
constexpr int STRIP_OFFSET = STRIP_TOP - FIELD_TOP;
constexpr int MAXIMUM_HUE = 359;
constexpr int MAXIMUM_BYTE = 255;
constexpr int TAB_KEY = 9;
// 359 ÷ 255, in single precision.
constexpr float HUE_PER_COLUMN = 1.4078432f;

// Truncates to a whole degree: column 2 gives 2.8 and so hue 2, column 255 gives 359. The clamp
// serves drags that leave the field, where column −10 gives 0 and column 300 gives 359.
int HueOfColumn(int column)
{
	return std::clamp(int(float(column) * HUE_PER_COLUMN), 0, MAXIMUM_HUE);
}

// Each column's hue: the smallest whose byte scale is the column.
const std::array<int, FIELD_WIDTH> &ColumnHues()
{
	static const std::array<int, FIELD_WIDTH> hues = [] {
		std::array<int, FIELD_WIDTH> table{};
		table.fill(-1);
		for (int hue = 0; hue <= MAXIMUM_HUE; hue++)
		{
			int column = ScaleToByte(float(hue), 0, MAXIMUM_HUE);
			// The 360 hues share 256 columns. They are tried in ascending order and only an entry
			// still at −1 is filled, so the lowest hue of a column stays.
			if (table[size_t(column)] < 0)
			{
				table[size_t(column)] = hue;
			}
		}
		return table;
	}();
	return hues;
}

// A box's text as a whole number; anything else counts as 0.
int BoxNumber(ui::Textbox *box)
{
	return box->GetText().ToNumber<int>(true);
}
}

ColourPickerActivity::ColourPickerActivity(ui::Colour colour, std::function<void(ui::Colour)> onDone)
	: WindowActivity(ui::Point(-1, -1), ui::Point(WINDOW_WIDTH, WINDOW_HEIGHT)), onDone(std::move(onDone))
{
	redBox = AddBox(5);
	greenBox = AddBox(40);
	blueBox = AddBox(75);
	alphaBox = AddBox(110);
	hexLabel = new ui::Label(ui::Point(150, BOX_TOP), ui::Point(53, 17), "0xFFFFFFFF");
	AddComponent(hexLabel);
	auto *done = new ui::Button(ui::Point(WINDOW_WIDTH - 45, BOX_TOP), ui::Point(40, 17), "Done", "");
	done->SetActionCallback({ [this] { ConfirmColour(); }, {}, {} });
	AddComponent(done);
	returnButton = done;
	// The boxes get the given numbers themselves, not a conversion back from hue, saturation and
	// value, so rounding cannot alter a colour that is merely confirmed. The boxes and the label
	// must exist by now, since ShowColour writes to them.
	RgbToHsv(colour.Red, colour.Green, colour.Blue, hue, saturation, value);
	alpha = colour.Alpha;
	ShowColour(colour.Red, colour.Green, colour.Blue, colour.Alpha);
	Show();
}

ui::Textbox *ColourPickerActivity::AddBox(int x)
{
	auto *box = new ui::Textbox(ui::Point(x, BOX_TOP), ui::Point(30, 17), "255", "");
	box->SetLimit(3);
	box->SetInputType(ui::Textbox::Numeric);
	box->SetActionCallback([this] { ApplyBoxes(); });
	AddComponent(box);
	return box;
}

void ColourPickerActivity::ShowColour(int red, int green, int blue, int newAlpha)
{
	redBox->SetText(String::Build(red));
	greenBox->SetText(String::Build(green));
	blueBox->SetText(String::Build(blue));
	alphaBox->SetText(String::Build(newAlpha));
	// Room for eight digits and the terminating zero. The masks keep each part to two digits, so
	// nothing is cut off; alpha 255, red 16, green 0 and blue 32 give FF100020.
	char hex[9];
	std::snprintf(hex, sizeof(hex), "%02X%02X%02X%02X", unsigned(newAlpha) & 0xFF, unsigned(red) & 0xFF,
		unsigned(green) & 0xFF, unsigned(blue) & 0xFF);
	hexLabel->SetText(ByteString(hex).WidenToString());
}

void ColourPickerActivity::ShowHsv()
{
	int red = 0;
	int green = 0;
	int blue = 0;
	HsvToRgb(hue, saturation, value, red, green, blue);
	ShowColour(red, green, blue, alpha);
}

// The boxes keep what was typed (limited); they are not recomputed from hue, saturation and value.
void ColourPickerActivity::ApplyBoxes()
{
	int red = std::min(BoxNumber(redBox), MAXIMUM_BYTE);
	int green = std::min(BoxNumber(greenBox), MAXIMUM_BYTE);
	int blue = std::min(BoxNumber(blueBox), MAXIMUM_BYTE);
	// Alpha goes into the member as well, because OnDraw and ConfirmColour read it from there.
	alpha = std::min(BoxNumber(alphaBox), MAXIMUM_BYTE);
	RgbToHsv(red, green, blue, hue, saturation, value);
	ShowColour(red, green, blue, alpha);
}

void ColourPickerActivity::ConfirmColour()
{
	// The casts keep only the low eight bits, so 256 would become 0; they count on ApplyBoxes
	// having limited the boxes.
	ui::Colour colour(uint8_t(BoxNumber(redBox)), uint8_t(BoxNumber(greenBox)), uint8_t(BoxNumber(blueBox)),
		uint8_t(alpha));
	if (onDone)
	{
		onDone(colour);
	}
	// Comes last, because the window deletes itself when it closes.
	Exit();
}

void ColourPickerActivity::OnDraw()
{
	Canvas *canvas = GetCanvas();
	int x = position.X;
	int y = position.Y;
	canvas->FillRect(x - 2, y - 2, size.X + 3, size.Y + 3, 0, 0, 0, alpha);
	canvas->DrawRect(x, y, size.X, size.Y, 255, 255, 255, 255);
	// Each outline lies one pixel outside its area: 258 × 130 around the 256 × 128 field, 258 × 12
	// around the 256 × 10 strip.
	canvas->DrawRect(x + 4, y + 4, 258, 130, 180, 180, 180, 255);
	canvas->DrawRect(x + 4, y + 136, 258, 12, 180, 180, 180, 255);
	const std::array<int, FIELD_WIDTH> &hues = ColumnHues();
	for (int row = 0; row < FIELD_ROWS; row++)
	{
		// Each row stands for two steps of saturation, from 255 on row 0 down to 1 on row 127.
		int rowSaturation = MAXIMUM_BYTE - 2 * row;
		for (int column = 0; column < FIELD_WIDTH; column++)
		{
			int red = 0;
			int green = 0;
			int blue = 0;
			// The field is shaded with the current value and the strip with the current hue and
			// saturation, so a change in one shows in the other.
			HsvToRgb(hues[size_t(column)], rowSaturation, value, red, green, blue);
			canvas->BlendPixel(x + FIELD_LEFT + column, y + FIELD_TOP + row, red, green, blue, alpha);
		}
	}
	for (int column = 0; column < FIELD_WIDTH; column++)
	{
		int red = 0;
		int green = 0;
		int blue = 0;
		HsvToRgb(hue, saturation, column, red, green, blue);
		for (int row = 0; row < STRIP_HEIGHT; row++)
		{
			canvas->BlendPixel(x + FIELD_LEFT + column, y + STRIP_TOP + row, red, green, blue, alpha);
		}
	}
	// ScaleToByte also placed the hues in ColumnHues, so the cross stands on the column painted
	// for this hue. Saturation 255 puts it on row 0 and saturation 0 on row 127; its middle pixel
	// stays uncovered.
	int cx = x + FIELD_LEFT + ScaleToByte(float(hue), 0, MAXIMUM_HUE);
	int cy = y + FIELD_TOP + (MAXIMUM_BYTE - saturation) / 2;
	canvas->ContrastLine(cx, cy - 5, cx, cy - 1);
	canvas->ContrastLine(cx, cy + 1, cx, cy + 5);
	canvas->ContrastLine(cx - 5, cy, cx - 1, cy);
	canvas->ContrastLine(cx + 1, cy, cx + 5, cy);
	// The marker is two columns wide; the limit of 254 keeps its second column within the strip
	// when the value is 255.
	int vx = x + FIELD_LEFT + int(ClampFloat(float(value), 0, 254));
	canvas->ContrastLine(vx, y + STRIP_TOP, vx, y + STRIP_TOP + 9);
	canvas->ContrastLine(vx + 1, y + STRIP_TOP, vx + 1, y + STRIP_TOP + 9);
}

// The field's bottom outline row counts as the field; there the saturation of −1 becomes 0.
void ColourPickerActivity::OnMouseDown(int x, int y, int)
{
	int lx = x - (position.X + FIELD_LEFT);
	int ly = y - (position.Y + FIELD_TOP);
	bool inColumns = lx >= 0 && lx <= MAXIMUM_BYTE;
	if (inColumns && ly >= 0 && ly <= FIELD_ROWS)
	{
		draggingField = true;
		saturation = std::max(0, MAXIMUM_BYTE - 2 * ly);
		hue = HueOfColumn(lx);
		ShowHsv();
		return;
	}
	// Offsets 0 to 10 cover the strip's ten rows and its lower outline row.
	if (inColumns && ly - STRIP_OFFSET >= 0 && ly - STRIP_OFFSET <= STRIP_HEIGHT)
	{
		draggingStrip = true;
		value = lx;
	}
	if (draggingField || draggingStrip)
	{
		ShowHsv();
	}
}

// A drag may leave the area it began in: 300 columns right of the field's corner and 20 rows above
// it give hue 359 and saturation 255.
void ColourPickerActivity::ApplyDrag(int x, int y)
{
	int lx = x - (position.X + FIELD_LEFT);
	int ly = y - (position.Y + FIELD_TOP);
	if (draggingField)
	{
		hue = HueOfColumn(lx);
		saturation = std::clamp(MAXIMUM_BYTE - 2 * ly, 0, MAXIMUM_BYTE);
	}
	if (draggingStrip)
	{
		value = std::clamp(lx, 0, MAXIMUM_BYTE);
	}
}

void ColourPickerActivity::OnMouseMove(int x, int y, int, int)
{
	// Without this test, mere mouse movement would replace typed numbers with ones recomputed from
	// hue, saturation and value.
	if (!draggingField && !draggingStrip)
	{
		return;
	}
	ApplyDrag(x, y);
	ShowHsv();
}

void ColourPickerActivity::OnMouseUp(int x, int y, int)
{
	if (!draggingField && !draggingStrip)
	{
		return;
	}
	// The flags are cleared only afterwards, as ApplyDrag uses them to choose what to change.
	ApplyDrag(x, y);
	draggingField = false;
	draggingStrip = false;
	ShowHsv();
}

void ColourPickerActivity::OnKeyPress(int key, int, bool repeat, bool, bool, bool)
{
	if (key != TAB_KEY || repeat)
	{
		return;
	}
	std::array<ui::Textbox *, 4> boxes = { redBox, greenBox, blueBox, alphaBox };
	for (size_t index = 0; index < boxes.size(); index++)
	{
		if (IsFocused(boxes[index]))
		{
			// Alpha wraps round to red: (3 + 1) % 4 is 0.
			ui::Textbox *next = boxes[(index + 1) % boxes.size()];
			next->FocusAndSelectAll();
			return;
		}
	}
}

void ColourPickerActivity::OnTryExit(int)
{
	// The callback is not called here, so only "Done" hands over a colour.
	Exit();
}
