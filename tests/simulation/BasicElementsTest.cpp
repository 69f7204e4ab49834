// Tests of the element records that have no callbacks of their own: every field against its definition block.
#include "ElementUpdateSupport.h"
#include "simulation/Element.h"

#include <gtest/gtest.h>

namespace
{
// Checks element records without callbacks against one table of expected values, which all three
// tests loop over. A row holds the element's number, its definition function and the values that
// function should set; the struct adds the graphics choice and the starting temperature to the
// fields of the shared row type. The first test runs the function on a new Element and the second
// looks the record up by number, and both hand it to ExpectRecord, so the two ways must lead to
// the same fields. The third covers particle defaults and the icon callback, which the rows do not
// list.
struct ElementRow : test::element::DefinitionRow
{
	bool defaultGraphics;
	float temperature;
};

// The values are matched by position: the shared row type's fields come first, and the last two of
// each row are defaultGraphics and temperature. A field added to the shared type shifts both, so
// each row has to change with it. The identifier and the name are separate values and may differ,
// as in DEFAULT_PT_WHOL and VENT.
const ElementRow ROWS[] = {
	{ 111, &Element::Element_PSTE, "DEFAULT_PT_PSTE", "PSTE", "Colloid, Hardens under pressure.", 0xAA99AA, 7, 1, 1, TYPE_LIQUID, 0.6f, 0.01f, 0.98f, 0.95f, 0.0f, 0.1f, 1.0f, 0.0f, 0.0f, 2, 0, 0, 0, 20, 0x3FFFFFFF, 31, 29, -257.0f, NT, 0.5f, PT_PSTS, -1.0f, NT, 747.0f, PT_BRCK, true, 293.15f },
	{ 112, &Element::Element_PSTS, "DEFAULT_PT_PSTS", "PSTS", "Solid form of PSTE.", 0x776677, 16, 0, 1, TYPE_SOLID, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 0, 0, 0, 20, 0x3FFFFFFF, 100, 29, 0.5f, PT_PSTE, 257.0f, NT, -1.0f, NT, 10000.0f, NT, true, 293.15f },
	{ 41, &Element::Element_RBDM, "DEFAULT_PT_RBDM", "RBDM", "Rubidium. Explosive, especially on contact with water. Low melting point.", 0xCCCCCC, 5, 1, 1, TYPE_SOLID | PROP_CONDUCTS | PROP_LIFE_DEC, 0.0f, 0.0f, 0.9f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 1000, 1, 50, 1, 0x3FFFFFFF, 100, 240, -257.0f, NT, 257.0f, NT, -1.0f, NT, 312.0f, PT_LRBD, true, 295.15f },
	{ 26, &Element::Element_SALT, "DEFAULT_PT_SALT", "SALT", "Salt, dissolves in water.", 0xFFFFFF, 8, 1, 1, TYPE_PART, 0.4f, 0.04f, 0.94f, 0.95f, -0.1f, 0.3f, 1.0f, 0.0f, 0.0f, 1, 0, 0, 5, 1, 0x3FFFFFFF, 75, 110, -257.0f, NT, 257.0f, NT, -1.0f, NT, 1173.0f, PT_LAVA, true, 295.15f },
	{ 44, &Element::Element_SAND, "DEFAULT_PT_SAND", "SAND", "Sand, Heavy particles. Melts into glass.", 0xFFD090, 8, 1, 1, TYPE_PART, 0.4f, 0.04f, 0.94f, 0.95f, -0.1f, 0.3f, 1.0f, 0.0f, 0.0f, 1, 0, 0, 5, 1, 0x3FFFFFFF, 90, 150, -257.0f, NT, 257.0f, NT, -1.0f, NT, 1973.0f, PT_LAVA, true, 295.15f },
	{ 181, &Element::Element_SAWD, "DEFAULT_PT_SAWD", "SAWD", "Sawdust. Floats on water.", 0xF0F0A0, 8, 1, 1, TYPE_PART | PROP_NEUTPASS, 0.7f, 0.02f, 0.96f, 0.8f, 0.0f, 0.1f, 1.0f, 0.0f, 0.0f, 1, 10, 0, 0, 30, 0x3FFFFFFF, 18, 70, -257.0f, NT, 257.0f, NT, -1.0f, NT, 10000.0f, NT, false, 295.15f },
	{ 5, &Element::Element_STNE, "DEFAULT_PT_STNE", "STNE", "Heavy particles. Meltable.", 0xA0A0A0, 8, 1, 1, TYPE_PART, 0.4f, 0.04f, 0.94f, 0.95f, -0.1f, 0.3f, 1.0f, 0.0f, 0.0f, 1, 0, 0, 5, 1, 0x3FFFFFFF, 90, 150, -257.0f, NT, 257.0f, NT, -1.0f, NT, 983.0f, PT_LAVA, true, 295.15f },
	{ 65, &Element::Element_THRM, "DEFAULT_PT_THRM", "THRM", "Thermite. Burns at extremely high temperature.", 0xA08090, 5, 1, 1, TYPE_PART, 0.4f, 0.04f, 0.94f, 0.95f, -0.1f, 0.3f, 1.0f, 0.0f, 0.0f, 1, 0, 0, 2, 2, 0x3FFFFFFF, 90, 211, -257.0f, NT, 257.0f, NT, -1.0f, NT, 10000.0f, NT, true, 295.15f },
	{ 22, &Element::Element_VOID, "DEFAULT_PT_VOID", "VOID", "Hole, will drain away any particles.", 0x790B0B, 11, 1, 1, TYPE_SOLID, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, -0.0003f, 0, 0, 0, 0, 0, 0x3FFFFFFF, 100, 251, -257.0f, NT, 257.0f, NT, -1.0f, NT, 10000.0f, NT, true, 295.15f },
	{ 33, &Element::Element_WAX, "DEFAULT_PT_WAX", "WAX", "Wax. Melts at moderately high temperatures.", 0xF0F0BB, 9, 1, 1, TYPE_SOLID, 0.0f, 0.0f, 0.9f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 0, 0, 0, 10, 0x3FFFFFFF, 100, 44, -257.0f, NT, 257.0f, NT, -1.0f, NT, 319.0f, PT_MWAX, true, 295.15f },
	{ 40, &Element::Element_WHOL, "DEFAULT_PT_WHOL", "VENT", "Air vent, creates pressure and pushes other particles away.", 0xEFEFEF, 11, 1, 1, TYPE_SOLID, 0.0f, 0.0f, 0.95f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.01f, 0, 0, 0, 0, 0, 0x3FFFFFFF, 100, 255, -257.0f, NT, 257.0f, NT, -1.0f, NT, 10000.0f, NT, true, 279.15f },
};

void ExpectRecord(const Element& element, const ElementRow& row)
{
	test::element::ExpectDefinedFields(element, row);
	// A row with false, such as SAWD, demands a null pointer here, not merely some other function.
	EXPECT_EQ(element.Graphics, row.defaultGraphics ? &Element::defaultGraphics : nullptr);
	EXPECT_EQ(element.DefaultProperties.temp, row.temperature);
	// An element that gains one of these callbacks no longer fits this table, and its row fails
	// here.
	EXPECT_EQ(element.Update, nullptr);
	EXPECT_EQ(element.Create, nullptr);
	EXPECT_EQ(element.CreateAllowed, nullptr);
	EXPECT_EQ(element.ChangeType, nullptr);
	EXPECT_EQ(element.CtypeDraw, nullptr);
}

TEST(BasicElements, DefinitionFunctionsFillTheRecord)
{
	for (const ElementRow& row : ROWS)
	{
		SCOPED_TRACE(row.identifier);
		// Made anew for each row, so a field the function forgets shows its default and not the
		// previous element's value.
		Element element;
		(element.*row.define)();
		ExpectRecord(element, row);
	}
}

TEST(BasicElements, ElementTableHoldsEachRecordAtItsNumber)
{
	for (const ElementRow& row : ROWS)
	{
		SCOPED_TRACE(row.identifier);
		// The row's number is the index, so a record stored under another element's number fails
		// on its fields.
		ExpectRecord(GetElementTable()[row.number], row);
	}
}

TEST(BasicElements, DefinitionsKeepTheOtherDefaultsOfTheParticle)
{
	// An Element no definition function has touched, as the reference for IconDraw. That one is
	// compared with the default and not with null, so the test holds whatever the default is.
	const Element defaults;
	for (const ElementRow& row : ROWS)
	{
		Element element;
		(element.*row.define)();
		EXPECT_EQ(element.DefaultProperties.life, 0) << row.identifier;
		EXPECT_EQ(element.DefaultProperties.ctype, 0) << row.identifier;
		EXPECT_EQ(element.DefaultProperties.tmp, 0) << row.identifier;
		EXPECT_EQ(element.IconDraw, defaults.IconDraw) << row.identifier;
	}
}
}
