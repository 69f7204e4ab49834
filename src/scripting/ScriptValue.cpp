/*
 * A value is a kind tag plus a union, and the tag alone decides which union member is read and
 * whether a heap object has to be freed. Point and String values each own a separate allocation,
 * so copying duplicates it and destruction deletes it. The conversions leave their source
 * untouched and return a new value, or throw an exception that names both kinds.
 */
#include "scripting/ScriptValue.h"

#include "common/StringBuilder.h"
#include "scripting/GeneralException.h"

#include <cmath>
#include <limits>

InvalidConversionException::InvalidConversionException(int32_t sourceKind, int32_t targetKind)
	: GeneralException("Invalid conversion from " + ScriptValue::KindName(sourceKind) + " to " +
		  ScriptValue::KindName(targetKind))
{
}

ScriptValue::ScriptValue(int32_t number) : kind(ValueKind::Number)
{
	payload.number = number;
}

ScriptValue::ScriptValue(float number) : kind(ValueKind::Float)
{
	payload.real = number;
}

ScriptValue::ScriptValue(ui::Point point) : kind(ValueKind::Point)
{
	payload.point = new ui::Point(point);
}

ScriptValue::ScriptValue(int32_t x, int32_t y) : ScriptValue(ui::Point(x, y))
{
}

ScriptValue::ScriptValue(const String &text) : kind(ValueKind::String)
{
	payload.text = new String(text);
}

ScriptValue ScriptValue::Null()
{
	return ScriptValue();
}

// No Release is needed first: the kind starts as Null, so nothing is owned yet.
ScriptValue::ScriptValue(const ScriptValue &other)
{
	CopyFrom(other);
}

ScriptValue &ScriptValue::operator=(const ScriptValue &other)
{
	// Without this test, self-assignment would free the text or point and then copy from it.
	if (this != &other)
	{
		Release();
		CopyFrom(other);
	}
	return *this;
}

ScriptValue::~ScriptValue()
{
	Release();
}

void ScriptValue::Release()
{
	if (kind == ValueKind::Point)
	{
		delete payload.point;
	}
	if (kind == ValueKind::String)
	{
		delete payload.text;
	}
	// Null owns nothing, so a later Release cannot delete the same pointer again.
	kind = ValueKind::Null;
	payload.number = 0;
}

void ScriptValue::CopyFrom(const ScriptValue &other)
{
	// This carries over Number and Float completely; for Point and String it briefly shares the
	// other value's pointer, until the copy below replaces it.
	payload = other.payload;
	if (other.kind == ValueKind::Point)
	{
		payload.point = new ui::Point(*other.payload.point);
	}
	if (other.kind == ValueKind::String)
	{
		payload.text = new String(*other.payload.text);
	}
	// The kind is set last: if an allocation above throws during assignment, this value is still
	// Null and its destructor leaves the other value's object alone.
	kind = other.kind;
}

// A Float beyond the int range saturates; NaN gives 0.
ScriptValue ScriptValue::ToNumber() const
{
	if (kind == ValueKind::Number)
	{
		return *this;
	}
	if (kind != ValueKind::Float)
	{
		throw InvalidConversionException(kind, ValueKind::Number);
	}
	float real = payload.real;
	if (std::isnan(real))
	{
		return ScriptValue(int32_t(0));
	}
	// The bound is 2^31, which a float holds exactly, unlike 2147483647. Anything that passes both
	// tests fits the cast, which truncates toward zero: -2.7 gives -2.
	if (real >= 2147483648.0f)
	{
		return ScriptValue(std::numeric_limits<int32_t>::max());
	}
	if (real <= -2147483648.0f)
	{
		return ScriptValue(std::numeric_limits<int32_t>::min());
	}
	return ScriptValue(int32_t(real));
}

ScriptValue ScriptValue::ToFloat() const
{
	if (kind == ValueKind::Float)
	{
		return *this;
	}
	if (kind != ValueKind::Number)
	{
		throw InvalidConversionException(kind, ValueKind::Float);
	}
	// Integers beyond 2^24 may be rounded: 16777217 becomes 16777216.
	return ScriptValue(float(payload.number));
}

// "X,Y": two signed decimal integers of up to 64 bits each, of which the low 32 bits count.
ScriptValue ScriptValue::ToPoint() const
{
	if (kind == ValueKind::Point)
	{
		return *this;
	}
	if (kind != ValueKind::String)
	{
		throw InvalidConversionException(kind, ValueKind::Point);
	}
	const String &text = *payload.text;
	long long x = 0, y = 0;
	auto first = text.SplitNumber(x);
	if (!first || first.posBefore >= text.size() || text[first.posBefore] != ',')
	{
		throw InvalidConversionException(kind, ValueKind::Point);
	}
	auto second = text.SplitNumber(y, first.posBefore + 1);
	// The second number must end the text: "3,-4" gives (3, -4), while "3,4z" throws.
	if (!second || second.posBefore != text.size())
	{
		throw InvalidConversionException(kind, ValueKind::Point);
	}
	return ScriptValue(int32_t(uint32_t(x)), int32_t(uint32_t(y)));
}

ScriptValue ScriptValue::ToString() const
{
	switch (kind)
	{
	case ValueKind::String:
		return *this;
	case ValueKind::Number:
		return ScriptValue(String::Build(payload.number));
	case ValueKind::Point:
		return ScriptValue(String::Build(payload.point->X, ",", payload.point->Y));
	// Float and Null have no text form here, so a line whose first value is 1.5 makes Command
	// return -1.
	default:
		throw InvalidConversionException(kind, ValueKind::String);
	}
}

String ScriptValue::KindName(int32_t kind)
{
	switch (kind)
	{
	case ValueKind::Number:
		return "Number";
	case ValueKind::Float:
		return "Float";
	case ValueKind::Point:
		return "Point";
	case ValueKind::String:
		return "String";
	case ValueKind::Null:
		return "Null";
	case ValueKind::Function:
		return "Function";
	default:
		return "Unknown";
	}
}
