/*
 * Lays environment variables over a set of client settings. SettingsWithEnvironment changes its
 * own copy and reads variables only through the look-up function it is given, so it can run
 * without the real environment. Server addresses and the key file are checked first, while the
 * other two values are taken as they stand. ApplyEnvironmentSettings passes it the settings in
 * force and std::getenv, prints the problems, and then puts the result in force even if some
 * values were refused.
 */
#include "client/ClientSettingsEnvironment.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace
{
// A key file is a few hundred bytes; anything far larger is not one.
constexpr std::streamsize LARGEST_KEY_FILE = 64 * 1024;

bool IsHostCharacter(char character)
{
	return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
		(character >= '0' && character <= '9') || character == '.' || character == '-' || character == ':' ||
		character == '[' || character == ']';
}

// "localhost:8443" and "[::1]:443" pass; "host/path" fails at the slash and "user@host" at the at
// sign.
bool IsServerAddress(const ByteString &value)
{
	if (value.empty())
	{
		return false;
	}
	for (char character : value)
	{
		if (!IsHostCharacter(character))
		{
			return false;
		}
	}
	return true;
}

bool ReadKeyFile(const char *path, ByteString &key)
{
	std::ifstream file(path, std::ios::binary);
	if (!file)
	{
		return false;
	}
	std::ostringstream text;
	text << file.rdbuf();
	std::string whole = text.str();
	// A file of exactly 65536 bytes is still accepted. The key is assigned only after this test,
	// so a refused file leaves the earlier key in place.
	if (file.bad() || whole.empty() || std::streamsize(whole.size()) > LARGEST_KEY_FILE)
	{
		return false;
	}
	key = whole;
	return true;
}
}

ClientSettings SettingsWithEnvironment(ClientSettings settings, const std::function<const char *(const char *)> &lookUp,
	std::vector<ByteString> &problems)
{
	struct Server
	{
		const char *variable;
		// A pointer to member lets one loop check and set all three addresses.
		ByteString ClientSettings::*setting;
	};
	const Server servers[] = {
		{ "QUARZEL_MAIN_SERVER", &ClientSettings::mainServer },
		{ "QUARZEL_STATIC_SERVER", &ClientSettings::staticServer },
		{ "QUARZEL_ALTERNATIVE_SERVER", &ClientSettings::alternativeServer },
	};
	for (const Server &server : servers)
	{
		const char *value = lookUp(server.variable);
		if (!value)
		{
			continue;
		}
		if (!IsServerAddress(value))
		{
			problems.push_back(ByteString::Build(server.variable, " is not a host name with an optional port"));
			continue;
		}
		settings.*server.setting = value;
	}
	if (const char *path = lookUp("QUARZEL_CERTIFICATE_AUTHORITY_FILE"))
	{
		settings.certificateAuthorityFile = path;
	}
	if (const char *path = lookUp("QUARZEL_UPDATE_PUBLIC_KEY_FILE"); path && !ReadKeyFile(path, settings.updatePublicKey))
	{
		problems.push_back(ByteString::Build("QUARZEL_UPDATE_PUBLIC_KEY_FILE names no readable key file: ", path));
	}
	if (const char *reader = lookUp("QUARZEL_AUTHORSHIP_READER"))
	{
		settings.authorshipReader = reader;
	}
	return settings;
}

void ApplyEnvironmentSettings()
{
	std::vector<ByteString> problems;
	ClientSettings settings = SettingsWithEnvironment(ClientSettings::Current(), std::getenv, problems);
	for (const ByteString &problem : problems)
	{
		std::cerr << problem << std::endl;
	}
	ClientSettings::Apply(settings);
}
