// Reading the service's JSON answers: one document per body, and a failure that says what is wrong.
#pragma once

#include <json/json.h>

#include "common/String.h"

// Throws std::runtime_error with the parser's description when the body is no JSON document.
Json::Value ReadJsonDocument(const ByteString &body);

// A member read as text and decoded from UTF-8, keeping a stray byte as the code point of its value.
String JsonText(const Json::Value &value);
