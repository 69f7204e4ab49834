// Tests of the menu section, simulation tool, scriptable property and Life tables.
#include <cstring>

#include <gtest/gtest.h>

#include "SimulationTestSupport.h"
#include "simulation/PropertyDescriptor.h"

namespace
{
// Checks the menu, tool, property and Life tables against literal expectations: sizes, chosen rows
// and the fields that rows address. A property row is used through FieldOf, which gives a
// reference into the element or particle passed in, so the tests write through the row and read
// the struct, or compare addresses. Life rules are rebuilt from the notation in the type
// descriptions and compared with the rule table. Table sizes are asserted before rows are indexed,
// so a short table stops the test instead of being read past its end.
TEST(MenuSections, EighteenSectionsWithTheLastTwoHidden)
{
	const std::vector<MenuSection> sections = BuildMenuSectionTable();
	ASSERT_EQ(sections.size(), 18u);
	struct Expected
	{
		int index;
		char32_t icon;
		const char* name;
		int visible;
	};
	// Each row carries its own index, so the list can skip sections. The two hidden ones share an
	// icon, and just the exclamation mark in the name tells them apart.
	for (Expected e : {Expected{SC_WALL, 0xE041, "Walls", 1}, Expected{SC_POWERED, 0xE056, "Powered Materials", 1},
			 Expected{SC_SENSOR, 0xE019, "Sensors", 1}, Expected{SC_VUZIDOS, 0xE050, "Vuzidos", 1},
			 Expected{SC_NUCLEAR, 0xE046, "Radioactive", 1}, Expected{SC_LIFE, 0xE052, "Game Of Life", 1},
			 Expected{14, 0xE067, "Favorites", 1}, Expected{SC_DECO, 0xE064, "Decoration tools", 1},
			 Expected{16, 0xE048, "Mirvane", 0}, Expected{17, 0xE048, "Mirvane!", 0}})
	{
		EXPECT_EQ(sections[e.index].icon, e.icon) << e.index;
		EXPECT_EQ(sections[e.index].name, String::Build(e.name)) << e.index;
		EXPECT_EQ(sections[e.index].visible, e.visible) << e.index;
	}
	EXPECT_EQ(SC_DECO, 15);
	EXPECT_EQ(SC_TOOL, 13);
	EXPECT_EQ(SC_SPECIAL, 11);
}

TEST(SimulationTools, EightToolsInTableOrderEachWithAPerformCallback)
{
	const std::vector<SimulationTool>& tools = GetSimToolTable();
	// Compares addresses, not contents: repeated calls must hand out one and the same table.
	EXPECT_EQ(&tools, &GetSimToolTable());
	const char* names[] = {"HEAT", "COOL", "AIR", "VAC", "PGRV", "NGRV", "MIX", "CYCL"};
	ASSERT_EQ(tools.size(), 8u);
	// Order matters because the TOOL_ constants serve as indices into this table: AIR stands
	// third, which is TOOL_AIR == 2.
	for (size_t i = 0; i < tools.size(); i++)
	{
		EXPECT_EQ(tools[i].Identifier, "DEFAULT_TOOL_" + ByteString(names[i]));
		EXPECT_EQ(tools[i].Name, String::Build(names[i]));
		EXPECT_NE(tools[i].Perform, nullptr) << names[i];
	}
	EXPECT_EQ(TOOL_AIR, 2);
	EXPECT_EQ(TOOL_VAC, 3);
	EXPECT_EQ(tools[TOOL_CYCL].Description, "Cyclone, produces swirling air currents");
	EXPECT_EQ(tools[TOOL_CYCL].Colour, 0x132F5Bu);
}

TEST(SimulationTools, DefaultRecordDoesNothing)
{
	const SimulationTool tool;
	EXPECT_EQ(tool.Identifier, "DEFAULT_TOOL_INVALID");
	EXPECT_TRUE(tool.Name.empty());
	EXPECT_EQ(tool.Colour, 0xFFFFFFu);
	EXPECT_EQ(tool.Description, "NULL Tool, does NOTHING");
	EXPECT_EQ(tool.Perform, nullptr);
}

// Scans from the front for an exact name and returns the first match, or null if there is none.
// The pointer refers into the table passed in, so it is good only as long as that table is.
const PropertyDescriptor* FindProperty(const std::vector<PropertyDescriptor>& table, const char* name)
{
	for (const PropertyDescriptor& row : table)
	{
		if (row.Name == name)
		{
			return &row;
		}
	}
	return nullptr;
}

TEST(PropertyTables, ElementRowsInOrderAddressingTheirFields)
{
	const std::vector<PropertyDescriptor>& rows = Element::GetProperties();
	ASSERT_EQ(rows.size(), 35u);
	EXPECT_EQ(rows[0].Name, "Name");
	EXPECT_EQ(rows[22].Name, "Temperature");
	EXPECT_EQ(rows[25].Name, "State");
	EXPECT_EQ(rows[25].Type, PropertyType::Removed);
	EXPECT_EQ(rows[34].Name, "HighTemperatureTransition");
	EXPECT_EQ(rows[34].Type, PropertyType::TransitionType);

	Element element;
	// Written through row 2 and read through row 1, which shows that the two spellings are aliases
	// and not two fields.
	rows[2].FieldOf<uint32_t>(element) = 0x123456;
	EXPECT_EQ(rows[1].FieldOf<uint32_t>(element), 0x123456u) << "Color and Colour address one field";
	EXPECT_EQ(element.Colour, 0x123456u);

	const PropertyDescriptor* temperature = FindProperty(rows, "Temperature");
	ASSERT_NE(temperature, nullptr);
	// This value lives in the nested DefaultProperties, so the row has to reach inside that member
	// and not just to a direct field of Element.
	temperature->FieldOf<float>(element) = 500.0f;
	EXPECT_EQ(element.DefaultProperties.temp, 500.0f);

	const PropertyDescriptor* heatConduct = FindProperty(rows, "HeatConduct");
	ASSERT_NE(heatConduct, nullptr);
	EXPECT_EQ(heatConduct->Type, PropertyType::UChar);
	// The cast wraps modulo 256 before the write: 300 - 256 = 44.
	heatConduct->FieldOf<uint8_t>(element) = uint8_t(300);
	EXPECT_EQ(element.HeatConduct, 44);

	// Comparing addresses pins a row to its exact member, where equal values could also come from
	// a neighbouring field.
	EXPECT_EQ(&FindProperty(rows, "Name")->FieldOf<String>(element), &element.Name);
	EXPECT_EQ(&FindProperty(rows, "Description")->FieldOf<String>(element), &element.Description);
	EXPECT_EQ(&FindProperty(rows, "Weight")->FieldOf<int32_t>(element), &element.Weight);
	EXPECT_EQ(&FindProperty(rows, "LowPressureTransition")->FieldOf<int32_t>(element),
		&element.LowPressureTransition);
	EXPECT_EQ(&FindProperty(rows, "PhotonReflectWavelengths")->FieldOf<uint32_t>(element),
		&element.PhotonReflectWavelengths);
}

TEST(PropertyTables, ParticleRowsPutTheAveragesLast)
{
	const std::vector<PropertyDescriptor>& rows = Particle::GetProperties();
	const char* names[] = {"type", "life", "ctype", "x", "y", "vx", "vy", "temp", "flags", "tmp", "tmp2", "dcolour",
		"pavg0", "pavg1"};
	ASSERT_EQ(rows.size(), 14u);
	for (size_t i = 0; i < rows.size(); i++)
	{
		EXPECT_EQ(rows[i].Name, names[i]);
	}
	// By the list of names above, row 1 is life and row 11 is dcolour.
	EXPECT_EQ(rows[1].Type, PropertyType::ParticleType);
	EXPECT_EQ(rows[11].Type, PropertyType::UInteger);

	Particle particle{};
	// Converting -1 sets all 32 bits, so the expected 4294967295 also shows that no bit is lost on
	// the way into flags.
	rows[8].FieldOf<uint32_t>(particle) = uint32_t(-1);
	EXPECT_EQ(particle.flags, 4294967295u);
	rows[12].FieldOf<float>(particle) = 1.5f;
	rows[13].FieldOf<float>(particle) = 2.5f;
	EXPECT_EQ(particle.pavg0, 1.5f);
	EXPECT_EQ(particle.pavg1, 2.5f);
	EXPECT_EQ(&rows[7].FieldOf<float>(particle), &particle.temp);
	EXPECT_EQ(&rows[10].FieldOf<int32_t>(particle), &particle.tmp2);
}

TEST(PropertyTables, NamesAreCaseSensitive)
{
	EXPECT_EQ(FindProperty(Particle::GetProperties(), "Type"), nullptr);
	EXPECT_EQ(FindProperty(Element::GetProperties(), "TEMP"), nullptr);
	// The exact spelling is found, so the null for "Type" comes from the difference in case and
	// not from a missing row.
	EXPECT_NE(FindProperty(Particle::GetProperties(), "type"), nullptr);
}

// The neighbour rule of a Life type, read from the B/S notation at the end of its description.
LifeNeighbourRule RuleFromNotation(const String& description)
{
	LifeNeighbourRule rule{};
	// Entry 9 is no neighbour count. It keeps 2 unless the notation has a third section that
	// replaces it.
	rule[9] = 2;
	size_t at = description.find(U'B');
	// Moves on to the last B, as the words before the notation may contain one too. Without any B,
	// at stays npos, the parsing loop below does not run and the rule keeps its starting values.
	while (description.find(U'B', at + 1) != String::npos)
	{
		at = description.find(U'B', at + 1);
	}
	int section = 0;
	for (size_t i = at; i < description.size(); i++)
	{
		char32_t c = description[i];
		if (c == U'B' || c == U'S' || c == U'/')
		{
			// Letters are skipped and just the slash moves to the next section: in B368/S245 the
			// digits 3, 6, 8 fall in section 0 and 2, 4, 5 in section 1.
			section += c == U'/';
			continue;
		}
		int digit = int(c - U'0');
		// Keeps the index within the counts 0 to 8. A 9 is refused as well, since it would write
		// into the entry that holds the third section.
		if (digit < 0 || digit > 8)
		{
			ADD_FAILURE() << "not a neighbour count in " << description.EncodeUtf8();
			break;
		}
		if (section == 0)
		{
			// Birth is bit 2 and staying alive is bit 1, joined with OR because a count can have
			// both: B3/S23 gives rule[3] = 3 and rule[2] = 1.
			rule[digit] |= 2;
		}
		else if (section == 1)
		{
			rule[digit] |= 1;
		}
		else
		{
			rule[9] = digit;
		}
	}
	return rule;
}

TEST(LifeTables, RuleRowsFollowTheNotationOfTheirTypes)
{
	const std::vector<LifeRule> types = BuildLifeTypeTable();
	const std::vector<LifeNeighbourRule> rules = BuildLifeRuleTable();
	ASSERT_EQ(types.size(), 24u);
	ASSERT_EQ(rules.size(), 25u);
	// Row 0 belongs to no type, which is why there is one rule more than there are types and why
	// type n is compared with row n + 1.
	EXPECT_EQ(rules[0], (LifeNeighbourRule{0, 0, 0, 0, 0, 0, 0, 0, 0, 2}));
	EXPECT_EQ(types[0].Description, "Game Of Life: Begin 3/Stay 23");
	EXPECT_EQ(rules[1], RuleFromNotation("B3/S23"));
	// Type 0 is spelled out in words, so its rule is given by hand and the loop starts at 1.
	// Parsing "Begin 3/Stay 23" would fail at the "e" after the B.
	for (size_t type = 1; type < types.size(); type++)
	{
		EXPECT_EQ(rules[type + 1], RuleFromNotation(types[type].Description)) << types[type].Description.EncodeUtf8();
	}
	EXPECT_EQ(types[0].Name, "GOL");
	EXPECT_EQ(types[0].Colour, 0x0CAC00u);
	EXPECT_EQ(types[23].Name, "BRAN");
	EXPECT_EQ(types[6].Description, "'Move' particles. Does not move things.. it is a life type: B368/S245");
}
}
