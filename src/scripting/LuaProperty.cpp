/*
 * Moves single values between Lua and a C++ record described only by a PropertyDescriptor. The
 * descriptor's Offset finds the field and its Type selects the C++ type to access it as and the
 * Lua form it takes. Reading and writing use matching switches, so a new property type needs a
 * case in both.
 */
#include "scripting/LuaProperty.h"

#include "scripting/LuaInteger.h"
#include "simulation/PropertyDescriptor.h"

#include <lua.hpp>

#include <cstdint>

namespace
{
// Nothing checks the cast: the record must be of the kind the descriptor was made for, and Value
// must match its Type.
template<class Value>
Value &Field(const PropertyDescriptor &property, void *record)
{
	return *reinterpret_cast<Value *>(static_cast<char *>(record) + property.Offset);
}

int32_t CheckedInteger(lua_State *L, int index)
{
	luaL_checknumber(L, index);
	return LuaToInt32(L, index);
}

void PushBytes(lua_State *L, const ByteString &bytes)
{
	lua_pushlstring(L, bytes.data(), bytes.size());
}

ByteString CheckedBytes(lua_State *L, int index)
{
	size_t length = 0;
	const char *text = luaL_checklstring(L, index, &length);
	return ByteString(text, length);
}
}

void PushPropertyValue(lua_State *L, const PropertyDescriptor &property, void *record)
{
	switch (property.Type)
	{
	case PropertyType::TransitionType:
	case PropertyType::ParticleType:
	case PropertyType::Colour:
	case PropertyType::Integer:
		lua_pushinteger(L, Field<int32_t>(property, record));
		return;
	case PropertyType::UInteger:
		// A Lua number holds every 32-bit unsigned value exactly, so 4294967295 is not turned into
		// -1.
		lua_pushnumber(L, Field<uint32_t>(property, record));
		return;
	case PropertyType::Float:
		lua_pushnumber(L, Field<float>(property, record));
		return;
	case PropertyType::ByteString:
		PushBytes(L, Field<ByteString>(property, record));
		return;
	case PropertyType::String:
		PushBytes(L, Field<String>(property, record).EncodeUtf8());
		return;
	case PropertyType::Char:
		lua_pushinteger(L, Field<int8_t>(property, record));
		return;
	case PropertyType::UChar:
		lua_pushinteger(L, Field<uint8_t>(property, record));
		return;
	case PropertyType::Removed:
		lua_pushnil(L);
		return;
	}
}

// The Lua value is checked before the store, so an argument of the wrong type raises an error and
// leaves the field unchanged.
void SetPropertyValue(lua_State *L, const PropertyDescriptor &property, void *record, int index)
{
	switch (property.Type)
	{
	case PropertyType::TransitionType:
	case PropertyType::ParticleType:
	case PropertyType::Colour:
	case PropertyType::Integer:
		Field<int32_t>(property, record) = CheckedInteger(L, index);
		return;
	case PropertyType::UInteger:
		// The value passes through a signed integer, so -1 is stored as 4294967295 and reads back
		// as that.
		Field<uint32_t>(property, record) = uint32_t(CheckedInteger(L, index));
		return;
	case PropertyType::Float:
		Field<float>(property, record) = float(luaL_checknumber(L, index));
		return;
	case PropertyType::ByteString:
		Field<ByteString>(property, record) = CheckedBytes(L, index);
		return;
	case PropertyType::String:
		Field<String>(property, record) = CheckedBytes(L, index).DecodeUtf8(true);
		return;
	case PropertyType::Char:
		// Only the low eight bits are kept and then taken as signed: 200 becomes -56.
		Field<int8_t>(property, record) = int8_t(uint8_t(CheckedInteger(L, index)));
		return;
	case PropertyType::UChar:
		// Keeps the low eight bits, so 300 becomes 44 and -1 becomes 255.
		Field<uint8_t>(property, record) = uint8_t(CheckedInteger(L, index));
		return;
	// A write is ignored without looking at the value, and a read gives nil, so scripts naming
	// such a property still run.
	case PropertyType::Removed:
		return;
	}
}
