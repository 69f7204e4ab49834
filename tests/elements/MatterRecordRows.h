// The records of the matter elements as their definition tables give them, checked field by field.
#pragma once

#include <initializer_list>

#include "../simulation/ElementUpdateSupport.h"

namespace test::matter
{
// A definition row with the callbacks and the default particle's fields that these tables give.
struct RecordRow : element::DefinitionRow
{
	UpdateCallback update;
	GraphicsCallback graphics;
	CreateCallback create;
	float temperature;
	int life, ctype, tmp;
};

inline void ExpectRecord(const Element& element, const RecordRow& row)
{
	element::ExpectDefinedFields(element, row);
	EXPECT_EQ(element.Update, row.update);
	EXPECT_EQ(element.Graphics, row.graphics);
	EXPECT_EQ(element.Create, row.create);
	EXPECT_EQ(element.CreateAllowed, nullptr);
	EXPECT_EQ(element.ChangeType, nullptr);
	EXPECT_EQ(element.CtypeDraw, nullptr);
	EXPECT_EQ(element.IconDraw, nullptr);
	EXPECT_EQ(element.DefaultProperties.type, 0);
	EXPECT_EQ(element.DefaultProperties.temp, row.temperature);
	EXPECT_EQ(element.DefaultProperties.life, row.life);
	EXPECT_EQ(element.DefaultProperties.ctype, row.ctype);
	EXPECT_EQ(element.DefaultProperties.tmp, row.tmp);
	EXPECT_EQ(element.DefaultProperties.tmp2, 0);
}

// Each row against a freshly defined record and against the process-wide table.
inline void ExpectRecords(std::initializer_list<RecordRow> rows)
{
	for (const RecordRow& row : rows)
	{
		SCOPED_TRACE(row.identifier);
		Element element;
		(element.*row.define)();
		ExpectRecord(element, row);
		ExpectRecord(GetElementTable()[row.number], row);
	}
}
}
