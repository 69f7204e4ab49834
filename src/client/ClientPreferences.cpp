// Preferences: the JSON document of "quarzel.pref", its dotted-key look-ups and stores, and the file itself.
#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <string_view>
#include <sys/stat.h>

#include "client/Client.h"
#include "client/ClientFileAccess.h"

namespace
{
const char preferencesPath[] = "quarzel.pref";
const char damagedPreferencesPath[] = "quarzel.pref.damaged";
// The file holds the session credentials: only its owner may read it.
constexpr mode_t preferencesMode = S_IRUSR | S_IWUSR;

// The value at the dotted path, or the default when a step of the path is missing or no object.
Json::Value LookUpPref(const Json::Value &document, std::string_view key, const Json::Value &defaultValue)
{
	// The walk moves a pointer down the tree, so no subtree is copied until the result is returned
	// by value. For "a.b", the first pass finds "a" and leaves the key "b"; the second pass finds
	// no dot and returns that member.
	const Json::Value *node = &document;
	while (true)
	{
		size_t dot = key.find('.');
		// Without a dot, find gives npos and substr takes the whole remaining key, which makes
		// this the last step.
		std::string_view name = key.substr(0, dot);
		// This test must precede find, which JsonCpp lets run only on an object or null.
		if (!node->isObject())
		{
			return defaultValue;
		}
		// The two-pointer form is needed because a string_view into the key is not
		// zero-terminated. It also never creates a missing member, as the non-const operator[]
		// would.
		const Json::Value *member = node->find(name.data(), name.data() + name.size());
		if (!member)
		{
			return defaultValue;
		}
		if (dot == std::string_view::npos)
		{
			// A stored null counts as present and is returned in place of the default; JsonCpp
			// then converts it to 0, false or empty text.
			return *member;
		}
		node = member;
		key = key.substr(dot + 1);
	}
}

// The base with the value placed at the dotted path; nothing when a value on the path cannot take a member.
std::optional<Json::Value> PlaceAt(Json::Value base, std::string_view key, const Json::Value &value)
{
	// Null is let through because an unset document or a new step of the path starts as null and
	// becomes an object once a member is assigned.
	if (!base.isNull() && !base.isObject())
	{
		return std::nullopt;
	}
	size_t dot = key.find('.');
	std::string name(key.substr(0, dot));
	if (dot == std::string_view::npos)
	{
		// Whatever stood under this name is replaced whole, an object with all its members
		// included.
		base[name] = value;
		return base;
	}
	// A missing step starts as null, so intermediate objects are created on the way down.
	Json::Value member = base.isObject() && base.isMember(name) ? base[name] : Json::Value();
	// Storing 1 at "a.b" in {"a":{"c":2}} recurses with {"c":2} and "b", giving
	// {"a":{"b":1,"c":2}}. In {"a":5} the inner call meets a number and returns nothing, so the
	// whole store is refused.
	std::optional<Json::Value> placed = PlaceAt(std::move(member), key.substr(dot + 1), value);
	if (!placed)
	{
		return std::nullopt;
	}
	base[name] = std::move(*placed);
	return base;
}

// The library's conversions refuse a value of the wrong kind by throwing.
ByteString ToByteString(const Json::Value &value)
{
	return value.asString();
}

// A value of the wrong kind is refused in ToByteString, before any decoding.
String ToString(const Json::Value &value)
{
	return ToByteString(value).DecodeUtf8(false);
}

double ToNumber(const Json::Value &value)
{
	return value.asDouble();
}

// A number outside the 32-bit range throws as a wrong kind does: 3000000000 ends in the caller's
// default. A fraction within range is cut, 2.7 to 2.
int32_t ToInteger(const Json::Value &value)
{
	return value.asInt();
}

// A negative number throws here, so a stored -1 yields the default and does not wrap round.
uint32_t ToUInteger(const Json::Value &value)
{
	return value.asUInt();
}

// Numbers convert too, 0 to false and others to true, while a string such as "true" throws.
bool ToBool(const Json::Value &value)
{
	return value.asBool();
}

// Turns the throwing conversions above into a default. When LookUpPref found nothing, the value is
// already the default and passes through the same conversion.
template<class Result, class Convert>
Result ConvertOr(const Json::Value &value, Result defaultValue, Convert convert)
{
	try
	{
		return convert(value);
	}
	catch (const std::exception &)
	{
		return defaultValue;
	}
}

// The result is all or nothing: [1,"x",3] read as integers gives an empty vector, not 1 and 3. A
// caller cannot tell an empty array from a missing or unsuitable one.
template<class Element, class Convert>
std::vector<Element> ConvertArray(const Json::Value &value, Convert convert)
{
	std::vector<Element> result;
	if (!value.isArray())
	{
		return result;
	}
	try
	{
		for (Json::ArrayIndex i = 0; i < value.size(); i++)
		{
			result.push_back(convert(value[i]));
		}
	}
	catch (const std::exception &)
	{
		return {};
	}
	return result;
}

// The parser's reason on one line, for a message of one line.
ByteString OneLine(const std::string &text)
{
	ByteString line;
	for (char character : text)
	{
		bool blank = character == '\n' || character == '\r' || character == '\t' || character == ' ';
		// Leading blanks and repeats within a run are skipped, so "a\n\t b" becomes "a b".
		if (blank && (line.empty() || line.back() == ' '))
		{
			continue;
		}
		line.push_back(blank ? ' ' : character);
	}
	while (!line.empty() && line.back() == ' ')
	{
		line.pop_back();
	}
	return line;
}

// The damaged file is kept aside for the user; the run goes on from the defaults.
void SetDamagedFileAside(const ByteString &reason)
{
	// On POSIX, rename replaces an existing target, so only the latest damaged file is kept.
	bool kept = std::rename(preferencesPath, damagedPreferencesPath) == 0;
	std::cerr << "Preferences: " << preferencesPath << " is not a JSON object (" << reason << "); "
			  << (kept ? ByteString("it was renamed to ") + damagedPreferencesPath : ByteString("it could not be renamed"))
			  << " and the defaults are used" << std::endl;
}

// Fails by throwing when a member has a kind that cannot be read as asked.
User ReadUserBlock(const Json::Value &block)
{
	User user;
	// WriteUserBlock writes null for a signed-out user, and this is where that null is read back.
	if (block.isNull())
	{
		return user;
	}
	if (!block.isObject())
	{
		throw std::runtime_error("the user block is not an object");
	}
	// The block is const, so a missing member reads as null and gives 0 or empty text. Only a
	// member of an unsuitable kind, or an ID out of range, throws.
	int32_t id = block["ID"].asInt();
	ByteString username = block["Username"].asString();
	ByteString sessionID = block["SessionID"].asString();
	ByteString sessionKey = block["SessionKey"].asString();
	ByteString elevation = block["Elevation"].asString();
	user.UserID = id;
	user.Username = username;
	user.SessionID = sessionID;
	user.SessionKey = sessionKey;
	user.UserElevation = User::ElevationFromString(elevation);
	return user;
}

Json::Value WriteUserBlock(const User &user)
{
	// A UserID of 0 means nobody is signed in. The null returned replaces the stored block, so the
	// previous session's key does not stay in the file after signing out.
	if (!user.UserID)
	{
		return Json::Value();
	}
	Json::Value block(Json::objectValue);
	block["ID"] = user.UserID;
	block["SessionID"] = user.SessionID;
	block["SessionKey"] = user.SessionKey;
	block["Username"] = user.Username;
	block["Elevation"] = User::ElevationToString(user.UserElevation);
	return block;
}
}

// Runs in the constructor, before any other thread can know the client.
void Client::ReadPreferencesFile()
{
	std::optional<std::vector<unsigned char>> bytes = ReadRegularFile(preferencesPath);
	if (!bytes)
	{
		firstRun = true;
		return;
	}
	// Cleared before parsing: a damaged file still shows that the program ran before.
	firstRun = false;
	Json::CharReaderBuilder builder;
	std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
	const char *text = reinterpret_cast<const char *>(bytes->data());
	Json::Value document;
	std::string errors;
	if (!reader->parse(text, text + bytes->size(), &document, &errors))
	{
		SetDamagedFileAside(OneLine(errors));
		return;
	}
	// Texts such as [1,2] or 5 parse without error but have no members for look-ups and stores to
	// work on.
	if (!document.isObject())
	{
		SetDamagedFileAside("its top level is no object");
		return;
	}
	// Assigned only after both checks, so a damaged file leaves the preferences untouched.
	preferences = std::move(document);
	try
	{
		authUser = ReadUserBlock(preferences.get("User", Json::Value()));
	}
	catch (const std::exception &)
	{
		// An unreadable user block costs only the session; the other preferences just read are
		// kept.
		authUser = User();
	}
}

void Client::SavePreferences()
{
	Json::Value document;
	{
		// The lock covers only the refresh and the copy. Formatting and writing happen on the
		// copy, so threads using the preferences do not wait for the disk.
		std::lock_guard lock(clientMutex);
		// The block is rebuilt from authUser at every save, so anything stored under "User" by
		// StorePref is overwritten here.
		preferences["User"] = WriteUserBlock(authUser);
		document = preferences;
	}
	Json::StreamWriterBuilder builder;
	std::string text = Json::writeString(builder, document);
	ReplaceFileWhole(preferencesPath, text.data(), text.size(), preferencesMode);
}

ByteString Client::LookUpPrefByteString(ByteString key, ByteString defaultValue) const
{
	std::lock_guard lock(clientMutex);
	return ConvertOr(LookUpPref(preferences, key, Json::Value(defaultValue)), defaultValue, ToByteString);
}

String Client::LookUpPrefString(ByteString key, String defaultValue) const
{
	try
	{
		// Encoding the default can itself throw, which is why the outer try exists: the caller
		// then gets the default back unencoded.
		Json::Value fallback(defaultValue.EncodeUtf8());
		std::lock_guard lock(clientMutex);
		return ConvertOr(LookUpPref(preferences, key, fallback), defaultValue, ToString);
	}
	catch (const std::exception &)
	{
		return defaultValue;
	}
}

double Client::LookUpPrefNumber(ByteString key, double defaultValue) const
{
	std::lock_guard lock(clientMutex);
	return ConvertOr(LookUpPref(preferences, key, Json::Value(defaultValue)), defaultValue, ToNumber);
}

int32_t Client::LookUpPrefInteger(ByteString key, int32_t defaultValue) const
{
	std::lock_guard lock(clientMutex);
	return ConvertOr(LookUpPref(preferences, key, Json::Value(defaultValue)), defaultValue, ToInteger);
}

uint32_t Client::LookUpPrefUInteger(ByteString key, uint32_t defaultValue) const
{
	std::lock_guard lock(clientMutex);
	return ConvertOr(LookUpPref(preferences, key, Json::Value(defaultValue)), defaultValue, ToUInteger);
}

bool Client::LookUpPrefBool(ByteString key, bool defaultValue) const
{
	std::lock_guard lock(clientMutex);
	return ConvertOr(LookUpPref(preferences, key, Json::Value(defaultValue)), defaultValue, ToBool);
}

std::vector<ByteString> Client::LookUpPrefByteStringArray(ByteString key) const
{
	std::lock_guard lock(clientMutex);
	// The null default is no array, so a missing key gives an empty vector; the other array
	// look-ups rely on the same.
	return ConvertArray<ByteString>(LookUpPref(preferences, key, Json::Value()), ToByteString);
}

std::vector<String> Client::LookUpPrefStringArray(ByteString key) const
{
	std::lock_guard lock(clientMutex);
	return ConvertArray<String>(LookUpPref(preferences, key, Json::Value()), ToString);
}

std::vector<double> Client::LookUpPrefNumberArray(ByteString key) const
{
	std::lock_guard lock(clientMutex);
	return ConvertArray<double>(LookUpPref(preferences, key, Json::Value()), ToNumber);
}

std::vector<int32_t> Client::LookUpPrefIntegerArray(ByteString key) const
{
	std::lock_guard lock(clientMutex);
	return ConvertArray<int32_t>(LookUpPref(preferences, key, Json::Value()), ToInteger);
}

std::vector<uint32_t> Client::LookUpPrefUIntegerArray(ByteString key) const
{
	std::lock_guard lock(clientMutex);
	return ConvertArray<uint32_t>(LookUpPref(preferences, key, Json::Value()), ToUInteger);
}

std::vector<bool> Client::LookUpPrefBoolArray(ByteString key) const
{
	std::lock_guard lock(clientMutex);
	return ConvertArray<bool>(LookUpPref(preferences, key, Json::Value()), ToBool);
}

// Changes only the document in memory; SavePreferences writes it out.
void Client::StorePref(ByteString key, Json::Value value)
{
	std::lock_guard lock(clientMutex);
	// PlaceAt works on a copy, so a path blocked by a plain value leaves the preferences as they
	// were, and the caller is not told.
	std::optional<Json::Value> placed = PlaceAt(preferences, key, value);
	if (placed)
	{
		preferences = std::move(*placed);
	}
}

void Client::StorePrefArray(ByteString key, std::vector<Json::Value> values)
{
	// Created as an array so that an empty list is stored as [] and not as null.
	Json::Value array(Json::arrayValue);
	for (Json::Value &value : values)
	{
		array.append(std::move(value));
	}
	StorePref(std::move(key), std::move(array));
}

void Client::StorePrefString(ByteString key, String value)
{
	StorePref(std::move(key), Json::Value(value.EncodeUtf8()));
}
