// Reading the service's JSON answers: one document per body, and a failure that says what is wrong.
#pragma once

#include <json/json.h>

#include "common/String.h"

// Throws std::runtime_error with the parser's description when the body is no JSON document.
Json::Value ReadJsonDocument(const ByteString &body);

// A member read as text and decoded from UTF-8, keeping a stray byte as the code point of its value.
String JsonText(const Json::Value &value);

// Calls the function with each element of an array, in order. Null and plain values hold no elements; an object
// with members throws, as any member read by index does.
template<class Function>
void ForEachElement(const Json::Value &array, Function function)
{
	for (Json::ArrayIndex index = 0; index < array.size(); ++index)
	{
		function(array[index]);
	}
}
