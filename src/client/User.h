// User: the signed-in user as the client keeps it and the preferences file stores it.
#pragma once

#include <cstdint>
#include <utility>

#include "common/String.h"

class User
{
public:
	enum Elevation
	{
		ElevationAdmin,
		ElevationModerator,
		ElevationNone
	};

	// 0 means that nobody is signed in.
	int32_t UserID = 0;
	ByteString Username;
	ByteString SessionID;
	ByteString SessionKey;
	Elevation UserElevation = ElevationNone;

	User() = default;
	User(int32_t id, ByteString username) : UserID(id), Username(std::move(username))
	{
	}

	// "Admin", "Mod" or "None": the form of the preferences file and of the service's replies.
	static ByteString ElevationToString(Elevation elevation)
	{
		switch (elevation)
		{
		case ElevationAdmin:
			return "Admin";
		case ElevationModerator:
			return "Mod";
		default:
			return "None";
		}
	}

	// "Admin" and "Mod" name their ranks; any other text is no rank.
	static Elevation ElevationFromString(const ByteString &text)
	{
		if (text == "Admin")
		{
			return ElevationAdmin;
		}
		if (text == "Mod")
		{
			return ElevationModerator;
		}
		return ElevationNone;
	}
};
