// Reading the service's JSON answers.
#include "client/ClientJson.h"

#include <memory>
#include <stdexcept>

// Parses a body into one JSON value, turning parser errors into an exception, and reads single
// values as decoded text.
Json::Value ReadJsonDocument(const ByteString &body)
{
	Json::CharReaderBuilder builder;
	std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
	Json::Value value;
	std::string errors;
	if (!reader->parse(body.data(), body.data() + body.size(), &value, &errors))
	{
		while (!errors.empty() && (errors.back() == '\n' || errors.back() == ' '))
		{
			errors.pop_back();
		}
		throw std::runtime_error(errors);
	}
	return value;
}

// Null becomes empty text, while an array or object makes asString throw.
String JsonText(const Json::Value &value)
{
	return ByteString(value.asString()).DecodeUtf8(true);
}
