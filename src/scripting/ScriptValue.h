// ScriptValue: the typed value of one word or one command of the console's command language, with the
// conversions between its kinds.
#pragma once

#include "common/Point.h"
#include "common/String.h"

#include <cstdint>

// The kinds of values, numbered as the language's word classes.
struct ValueKind
{
	enum : int32_t
	{
		Number = 0,
		Float = 1,
		Point = 2,
		String = 3,
		Null = 4,
		// No value is ever of this kind: it is the class of command words.
		Function = 5,
	};
};

class ScriptValue
{
public:
	explicit ScriptValue(int32_t number);
	explicit ScriptValue(float number);
	explicit ScriptValue(ui::Point point);
	ScriptValue(int32_t x, int32_t y);
	explicit ScriptValue(const String &text);
	// The value that a command finds when the line has no word left for its argument.
	static ScriptValue Null();
	ScriptValue(const ScriptValue &other);
	ScriptValue &operator=(const ScriptValue &other);
	~ScriptValue();

	int32_t GetKind() const
	{
		return kind;
	}
	// The payload of a value that is of that kind already; callers convert first.
	int32_t GetNumber() const
	{
		return payload.number;
	}
	float GetFloat() const
	{
		return payload.real;
	}
	ui::Point GetPoint() const
	{
		return *payload.point;
	}
	String GetString() const
	{
		return *payload.text;
	}

	// Each gives a new value of the target kind, or throws InvalidConversionException.
	ScriptValue ToNumber() const;
	ScriptValue ToFloat() const;
	ScriptValue ToPoint() const;
	ScriptValue ToString() const;

	// "Number", "Float", "Point", "String", "Null", "Function"; "Unknown" for any other kind.
	static String KindName(int32_t kind);

private:
	ScriptValue() = default;
	void Release();
	void CopyFrom(const ScriptValue &other);

	int32_t kind = ValueKind::Null;
	// Point and String values own what their pointer holds.
	union Payload
	{
		int32_t number;
		float real;
		ui::Point *point;
		String *text;
	} payload = { 0 };
};
