// The scriptable property rows: a name, a value kind and the byte position of the field in its record.
#pragma once

#include <cstdint>

#include "common/String.h"

// The kind of a property's value: fixes the stored width and signedness and how scripts exchange it.
enum class PropertyType : int32_t
{
	TransitionType = 0,
	ParticleType = 1,
	Colour = 2,
	Integer = 3,
	UInteger = 4,
	Float = 5,
	ByteString = 6,
	String = 7,
	Char = 8,
	UChar = 9,
	Removed = 10,
};

struct PropertyDescriptor
{
	ByteString Name;    // exact case
	PropertyType Type;
	intptr_t Offset;    // byte position of the field inside the record; unused for Removed

	// The addressed field of a record of the table's kind.
	template<class Value, class Record>
	Value& FieldOf(Record& record) const
	{
		return *reinterpret_cast<Value*>(reinterpret_cast<char*>(&record) + Offset);
	}
};
